// The command table: each command names the function that runs it (cli/operation_commands.cpp).
#include "cli/commands.h"

#include "cli/operation_commands.h"

namespace kelvara::cli {

namespace {

using R = ArgumentRole;
// Shared by union, intersect and not-intersect, so that the three offer it under one name and one
// help text. The null valueName makes it a flag, which the help prints without a value.
constexpr CommandOption kKeepSmallerP{"--keep-smaller-p", nullptr,
                                      "Keep the header with the smaller p (default: the larger)."};

}  // namespace

// The table is built on the first call and lives until the program ends, so references to its
// entries stay valid. Its order is the order of the program's help. In each entry the designated
// initialisers must follow the order of the fields in Command, and fields left out keep their
// defaults: subtract has no options and a repeated of -1.
const std::vector<Command>& Commands() {
  // roles must match argumentNames position by position, because ArgumentRoles looks up the one
  // and the help prints the other. repeated is an index into both: union's 1 lets IN2 recur while
  // OUT stays last. The OUT of split is a Value, since it is the beginning of several names and
  // not a file, so a "-" there does not send the log to stderr.
  static const std::vector<Command> commands = {
      {.name = "union",
       .summary = "Merge input files: every k of all of them once, in ascending order (two inputs or "
                  "many, in one pass).",
       .argumentNames = {"IN1", "IN2", "OUT"},
       .repeated = 1,
       .options = {kKeepSmallerP},
       .roles = {R::Input, R::Input, R::Output},
       .run = &RunUnionCommand,
       .example = "kelvara-cli union a.txt b.txt c.txt all.txt"},
      {.name = "intersect",
       .summary = "Keep the k's found in both inputs (normalised 64-bit k, order and range checks); "
                  "list the dropped k's in LOGFILE.",
       .argumentNames = {"IN1", "IN2", "OUT", "LOGFILE"},
       .options = {kKeepSmallerP},
       .roles = {R::Input, R::Input, R::Output, R::Output},
       .run = &RunIntersectCommand,
       .example = "kelvara-cli intersect a.txt b.txt both.txt dropped.txt"},
      {.name = "not-intersect",
       .summary = "Keep the k's found in both inputs (plain 32-bit k); copy the dropped lines to "
                  "LOGFILE.",
       .argumentNames = {"IN1", "IN2", "OUT", "LOGFILE"},
       .options = {kKeepSmallerP},
       .roles = {R::Input, R::Input, R::Output, R::Output},
       .run = &RunNotIntersectCommand,
       .example = "kelvara-cli not-intersect a.txt b.txt both.txt dropped.txt"},
      {.name = "subtract",
       .summary = "Copy the k lines of IN1 whose normalised k is not in IN2 (both ascending), in IN1's "
                  "order, under IN1's header.",
       .argumentNames = {"IN1", "IN2", "OUT"},
       .roles = {R::Input, R::Input, R::Output},
       .run = &RunSubtractCommand,
       .example = "kelvara-cli subtract all.txt done.txt rest.txt"},
      {.name = "set-p",
       .summary = "Copy IN to OUT with the p of its header line replaced by NEWP.",
       .argumentNames = {"IN", "OUT", "NEWP"},
       .roles = {R::Input, R::Output, R::Value},
       .run = &RunSetPCommand,
       .example = "kelvara-cli set-p in.txt out.txt 9"},
      {.name = "extract-k",
       .summary = "Copy the header line and the k lines whose normalised k lies in [LOWER, UPPER].",
       .argumentNames = {"IN", "OUT", "LOWER", "UPPER"},
       .roles = {R::Input, R::Output, R::Value, R::Value},
       .run = &RunExtractKCommand,
       .example = "kelvara-cli extract-k in.txt part.txt 1000 2000"},
      {.name = "split",
       .summary = "Cut IN's k lines into consecutive shares, each an input file under IN's header, named "
                  "OUT00, OUT01, ... as split -d names them.",
       .argumentNames = {"IN", "OUT"},
       .options = {{"--parts", "N", "N shares of nearly equal line counts (IN must be a file)."},
                   {"--lines", "M", "Shares of M k lines each, the last one the rest."}},
       .roles = {R::Input, R::Value},
       .run = &RunSplitCommand,
       .oneOptionRequired = true,
       .details = "Exactly one of --parts and --lines is given: --parts 4 writes OUT00 to OUT03.",
       .example = "kelvara-cli split in.txt share --parts 4"},
      {.name = "info",
       .summary = "Describe each file, text or compressed: kind, header, p, k lines, first and last k, "
                  "base n, order, unparsed lines, size.",
       .argumentNames = {"FILE"},
       .repeated = 0,
       .options = {{"--json", nullptr, "One JSON object per file, one per line."}},
       .roles = {R::Input},
       .run = &RunInfoCommand,
       .example = "kelvara-cli info --json a.txt in.compressed"},
      {.name = "compress",
       .summary = "Compress an input file into a compressed Vantrel file. Ctrl-C aborts (exit 130) and "
                  "leaves a valid file of the lines before.",
       .argumentNames = {"IN", "OUT"},
       .roles = {R::Input, R::Output},
       .run = &RunCompressCommand,
       .example = "kelvara-cli compress in.txt in.compressed"},
      {.name = "expand",
       .summary = "Expand a compressed Vantrel file into an input file, k lines in normalised form.",
       .argumentNames = {"IN", "OUT"},
       .options = {{"--no-normalize", nullptr, "Write every rebuilt k line at the base n."}},
       .roles = {R::Input, R::Output},
       .run = &RunExpandCommand,
       .example = "kelvara-cli expand in.compressed back.txt"},
  };
  return commands;
}

// Returns exactly `count` roles, so a caller such as SettingsFor can index the result and the
// arguments together. It does not check that the number of arguments suits the command.
std::vector<ArgumentRole> ArgumentRoles(const Command& command, size_t count) {
  std::vector<ArgumentRole> roles;
  const size_t named = command.roles.size();
  for (size_t i = 0; i < count; ++i) {
    size_t at = i;
    // Positions shift only when there are more arguments than names; otherwise each argument takes
    // the role of its own index. The test for -1 must come before the cast below, which would turn
    // it into a huge index.
    if (command.repeated >= 0 && count > named) {
      const auto repeated = static_cast<size_t>(command.repeated);
      const size_t extra = count - named;
      // The repeated argument absorbs the surplus and those after it move back by `extra`. For
      // union with four inputs and an output, count is 5, named 3 and extra 2: index 0 maps to 0,
      // indexes 1 to 3 map to 1, and index 4 maps to 2, the Output.
      at = i <= repeated ? i : (i <= repeated + extra ? repeated : i - extra);
    }
    // Surplus arguments of a command that repeats none fall past the table. They count as plain
    // values, so a "-" among them is not taken for a standard stream.
    roles.push_back(at < named ? command.roles[at] : ArgumentRole::Value);
  }
  return roles;
}

}  // namespace kelvara::cli
