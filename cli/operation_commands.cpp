// The commands: each maps its arguments straight to its operation's request. A number argument reads
// as the form reads its fields, the leading number of the text.
#include "cli/operation_commands.h"

#include <cstdio>
#include <functional>
#include <string>

#include "cli/command_run.h"
#include "cli/interrupt.h"
#include "cli/shown_path.h"
#include "compress/jobs.h"
#include "inputfile/vantrel_format.h"
#include "merge/merge.h"
#include "merge/subtract.h"
#include "merge/union_many.h"
#include "operation/extract_k.h"
#include "operation/file_info.h"
#include "operation/file_info_format.h"
#include "operation/set_new_p.h"
#include "operation/split.h"

namespace kelvara::cli {

namespace {

// Joins a command's lambda to RunOperation, whose result becomes the exit status. The callers'
// lambdas capture their request by reference, and that request is a local of the caller, so the
// operation must not be kept or run after this call returns.
int Run(const Command& command, const CommandLine& line,
        const std::function<RunOutcome(Reporter&)>& operation) {
  return RunOperation(SettingsFor(command, line), operation);
}

// Intersect and !Intersect: the dropped k's go to the log file.
int RunMergeCommand(MergeMode mode, const Command& command, const CommandLine& line) {
  MergeRequest request;
  request.mode = mode;
  // The indexes rest on the command table: main sizes the arguments to the command's declared
  // names and requires each, so a command sent here must declare four, in this order.
  request.inPath1 = line.arguments[0];
  request.inPath2 = line.arguments[1];
  request.outPath = line.arguments[2];
  request.logPath = line.arguments[3];
  // The larger p is the default; the option only turns it off.
  request.keepLargerP = !line.Has("--keep-smaller-p");
  return Run(command, line, [&](Reporter& reporter) { return RunMerge(request, reporter); });
}

// Compress and Expand say what the desktop's jobs say.
int RunJob(const Command& command, const CommandLine& line, bool abortable,
           const std::function<RunOutcome(Reporter&)>& job) {
  RunSettings settings = SettingsFor(command, line);
  settings.job = true;
  settings.abortable = abortable;
  return RunOperation(settings, job);
}

// Returns the status instead of ending the program, so a command can return it before its
// operation starts and opens a file.
int UsageError(const std::string& text) {
  std::fprintf(stderr, "kelvara-cli: %s\nRun 'kelvara-cli --help' for usage.\n", text.c_str());
  return kExitUsage;
}

// A count given to an option: digits only, more than 0.
bool ParseCount(const std::string& text, uint64_t& count) {
  // Eighteen digits at most, leading zeros included: the largest, 999999999999999999, is well
  // below 2^64, so the sum below cannot overflow.
  if (text.empty() || text.size() > 18) return false;
  count = 0;
  for (const char c : text) {
    // Signs, spaces and decimal points fail here too. `count` then holds the digits read so far
    // ("12x" leaves 12), so callers must not use it after false.
    if (c < '0' || c > '9') return false;
    count = count * 10 + static_cast<uint64_t>(c - '0');
  }
  return count > 0;
}

// Says what stops info on one file, on stderr; everything else is left unsaid.
class InfoReporter : public Reporter {
 public:
  // Keeps a reference, so the ShownPaths must outlive the reporter.
  explicit InfoReporter(const ShownPaths& shown) : shown_(shown) {}
  void Log(std::string_view line) override { Say(line); }
  void LogError(std::string_view line) override {
    // Lets the caller reject a file whose read logged an error yet came back as Completed. Log
    // leaves it alone.
    failed = true;
    Say(line);
  }
  const StopToken& Stop() const override { return stop_; }
  bool failed = false;

 private:
  void Say(std::string_view line) {
    // Puts the texts of earlier files ahead of this message when both streams go to one terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "kelvara-cli: %s\n", shown_.Apply(line).c_str());
  }
  const ShownPaths& shown_;
  const StopToken stop_;
};

}  // namespace

int RunUnionCommand(const Command& command, const CommandLine& line) {
  UnionManyRequest request;
  // The last argument is the output and all before it are inputs: "a b c out" reads a, b and c.
  // The end() - 1 needs a non-empty list, which main's minimum count has to guarantee.
  request.inPaths.assign(line.arguments.begin(), line.arguments.end() - 1);
  request.outPath = line.arguments.back();
  request.keepLargerP = !line.Has("--keep-smaller-p");
  return Run(command, line, [&](Reporter& reporter) { return RunUnionMany(request, reporter); });
}

int RunIntersectCommand(const Command& command, const CommandLine& line) {
  return RunMergeCommand(MergeMode::Intersect, command, line);
}

int RunNotIntersectCommand(const Command& command, const CommandLine& line) {
  return RunMergeCommand(MergeMode::NotIntersect, command, line);
}

int RunSubtractCommand(const Command& command, const CommandLine& line) {
  const SubtractRequest request{line.arguments[0], line.arguments[1], line.arguments[2]};
  return Run(command, line, [&](Reporter& reporter) { return RunSubtract(request, reporter); });
}

int RunSetPCommand(const Command& command, const CommandLine& line) {
  SetNewPRequest request;
  request.inPath = line.arguments[0];
  request.outPath = line.arguments[1];
  request.newP = LeadingNumber(line.arguments[2]);
  return Run(command, line, [&](Reporter& reporter) { return RunSetNewP(request, reporter); });
}

int RunExtractKCommand(const Command& command, const CommandLine& line) {
  ExtractKRequest request;
  request.inPath = line.arguments[0];
  request.outPath = line.arguments[1];
  request.lowerK = LeadingNumber(line.arguments[2]);
  request.upperK = LeadingNumber(line.arguments[3]);
  return Run(command, line, [&](Reporter& reporter) { return RunExtractK(request, reporter); });
}

int RunSplitCommand(const Command& command, const CommandLine& line) {
  SplitRequest request;
  request.inPath = line.arguments[0];
  request.outPath = line.arguments[1];
  const bool parts = line.Has("--parts");
  // Equal answers mean both options or neither were given, so past this line exactly one is
  // present and the at() below finds it.
  if (parts == line.Has("--lines")) return UsageError("split takes one of --parts N and --lines M");
  const std::string& count = line.options.at(parts ? "--parts" : "--lines");
  // The conditional picks the request's field itself, so ParseCount writes straight into it and
  // the other field keeps its initial value.
  if (!ParseCount(count, parts ? request.parts : request.linesPerPart)) {
    return UsageError(std::string(parts ? "--parts" : "--lines") + " takes a whole number above 0, not '" +
                      count + "'");
  }
  return Run(command, line, [&](Reporter& reporter) { return RunSplit(request, reporter); });
}

// Works without RunOperation: each file is read and printed in turn, and a failed one does not
// stop the rest. With the second of three files unreadable, the first and third are still printed
// and the status is kExitFailed.
int RunInfoCommand(const Command&, const CommandLine& line) {
  const ShownPaths shown(line.arguments);
  const bool json = line.Has("--json");
  int status = kExitDone;
  bool first = true;
  for (const std::string& path : line.arguments) {
    // A new reporter for each file, so that one file's failure does not count against the next.
    InfoReporter reporter(shown);
    FileInfo info;
    if (ReadFileInfo(path, info, reporter) != RunOutcome::Completed || reporter.failed) {
      status = kExitFailed;
      continue;
    }
    // The text's path and header are shown as paths are everywhere; JSON escapes them its own way.
    std::string text = json ? FormatInfoJson(info) : FormatInfoText(info, ShownPath);
    // The empty test must come first, as back() on an empty string is undefined.
    if (text.empty() || text.back() != '\n') text += '\n';
    // Lines of text are separated by a blank line; JSON objects come one per line.
    if (!json && !first) WriteStdout("\n");
    // A failed write does not change this status; CloseStdout turns it into 1 at the end.
    WriteStdout(text);
    // Set only after a text was printed, so failed files at the start leave no blank line before
    // the first one.
    first = false;
  }
  return status;
}

int RunCompressCommand(const Command& command, const CommandLine& line) {
  const CompressionRequest request{line.arguments[0], line.arguments[1]};
  return RunJob(command, line, /*abortable=*/true,
                [&](Reporter& reporter) { return RunCompression(request, reporter); });
}

int RunExpandCommand(const Command& command, const CommandLine& line) {
  // Normalizing is on unless the option turns it off.
  const ExpansionRequest request{line.arguments[0], line.arguments[1], !line.Has("--no-normalize")};
  return RunJob(command, line, /*abortable=*/false,
                [&](Reporter& reporter) { return RunExpansion(request, reporter); });
}

}  // namespace kelvara::cli
