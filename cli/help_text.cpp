// The help texts, wrapped at word boundaries so that no line passes 80 columns.
#include "cli/help_text.h"

#include <algorithm>
#include <string_view>

namespace kelvara::cli {

namespace {

// A line may fill all 80 columns. Widths are counted in chars, so they equal columns only while
// the help texts stay ASCII.
constexpr size_t kWidth = 80;

// `text` as lines of at most kWidth columns: the first begins with `lead` (and a space unless it ends
// in one), the others with `indent` spaces. A word longer than a line stands alone on its line.
std::string Wrapped(std::string_view lead, std::string_view text, size_t indent) {
  // The lead is copied whole and never broken, but it counts towards the width of the first line.
  std::string out(lead);
  size_t column = out.size();
  bool lineEmpty = lead.empty() || lead.back() == ' ';
  size_t at = 0;
  while (at < text.size()) {
    // find gives npos for the last word. Without the min, end + 1 would wrap round to 0 and the
    // loop would start the text again without end.
    const size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    at = end + 1;
    // Runs of spaces shrink to one, so a text cannot align anything by padding.
    if (word.empty()) continue;
    // The 1 is the space before the word: at column 74 a word of 5 still fits, ending at 80, and
    // one of 6 moves down. On an empty line nothing is broken, so an overlong word does not leave
    // a blank line before it.
    if (!lineEmpty && column + 1 + word.size() > kWidth) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    lineEmpty = false;
  }
  // The line end is added even for an empty text, so callers add a "\n" only where they want a
  // blank line.
  return out + "\n";
}

// An option's line of a help text: its name in a column of `nameWidth`, its help beside it.
std::string OptionLine(const std::string& name, std::string_view help, size_t nameWidth) {
  std::string lead = "  " + name;
  // Two spaces of margin, the name column, then a gap of two: with a nameWidth of 12 the help
  // starts after 16 characters. A name longer than the column pushes its own help to the right
  // instead of being cut. Since the lead ends in spaces, Wrapped adds none, and its size as the
  // indent keeps further lines under the first.
  lead.resize(std::max(lead.size(), 2 + nameWidth) + 2, ' ');
  return Wrapped(lead, help, lead.size());
}

// Gives "--parts N" for an option with a value and "--json" for a flag. CommandHelp measures the
// same text to set its column width.
std::string OptionName(const CommandOption& option) {
  return option.valueName == nullptr ? option.name : std::string(option.name) + " " + option.valueName;
}

constexpr const char* kYesHelp = "Answer Yes to every overwrite query.";

}  // namespace

// Builds the argument part of a usage line for both help texts, unwrapped; the callers pass it to
// Wrapped, which may break it at any space, also inside brackets.
std::string ArgumentsText(const Command& command) {
  std::string text;
  for (size_t a = 0; a < command.argumentNames.size(); ++a) {
    const std::string name = command.argumentNames[a];
    text += name + " ";
    // The comparison is made in int so that a repeated of -1 matches no argument.
    if (static_cast<int>(a) != command.repeated) continue;
    // A repeated argument is followed by its further occurrences in brackets ("IN1 IN2 [IN3 ...] OUT",
    // "FILE [FILE ...]").
    std::string next = name;
    // IN2 becomes IN3, while FILE has no final digit and is repeated as it is. A 9 is left alone,
    // because the next character is not a digit.
    if (!next.empty() && next.back() >= '0' && next.back() <= '8')
      next.back() = static_cast<char>(next.back() + 1);
    text += "[" + next + " ...] ";
  }
  if (command.oneOptionRequired) {
    std::string choice;
    // The empty string marks the first option, which opens the brace: split gives "{--parts N |
    // --lines M}". A command with oneOptionRequired therefore needs at least one option, or the
    // closing brace would stand alone.
    for (const auto& option : command.options) choice += (choice.empty() ? "{" : " | ") + OptionName(option);
    text += choice + "} ";
  } else {
    for (const auto& option : command.options) text += "[" + OptionName(option) + "] ";
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string ProgramHelp() {
  std::string text = Wrapped("",
                             "Maintains Vantrel input files: merge, subtract, split, rewrite, describe, "
                             "compress and expand them.",
                             0);
  text +=
      "\nUsage: kelvara-cli [OPTIONS] COMMAND ARGUMENTS ...\n"
      "\nOptions:\n";
  text += OptionLine("-h,--help", "Print this help and exit; after a command, that command's help.", 12);
  text += OptionLine("-y,--yes", kYesHelp, 12);
  text += OptionLine("--version", "Print the version and exit.", 12);
  text += "\nCommands and arguments:\n";
  for (const Command& command : Commands()) {
    std::string lead = "  " + std::string(command.name);
    // resize also cuts: a command name of more than 14 characters would lose its end here. The
    // longest now, not-intersect, leaves one space before its arguments.
    lead.resize(16, ' ');
    // Continuation lines are indented by 18, two more than the arguments' column, to set them off
    // from the first line.
    text += Wrapped(lead, ArgumentsText(command), 18);
  }
  text += "\n";
  text +=
      Wrapped("", "Run 'kelvara-cli COMMAND --help' for what a command does, its options and an example.", 0);
  // Adjacent literals join into one paragraph and only a comma starts the next, so a lost comma
  // would merge two paragraphs.
  for (const char* paragraph : {
           "Each argument is the text of the form field it stands for, verbatim: a number that does not "
           "parse "
           "reads as 0. Options may stand anywhere, up to a \"--\" that ends them; any other argument that "
           "begins with '-' is a value (a file named like an option is reached as ./--yes or after \"--\"). "
           "An "
           "existing output is overwritten only after a Yes: --yes gives it, a terminal is asked, anything "
           "else answers No.",
           "An input of \"-\" is standard input (one input at most), an output of \"-\" standard output. "
           "Inputs may be compressed Vantrel files: they are recognised by their content and read as their "
           "expansion.",
           "The activity log goes to stdout (to stderr when an output goes to stdout), progress and messages "
           "to stderr.",
           "SIGINT (Ctrl-C), SIGTERM or SIGHUP stops a run and removes the files it was writing; compress "
           "instead ends its output early as a valid file and logs \"Compression aborted\".",
           "Exit status: 0 done; 1 ended early, logged an error (also after a signal) or could not write the "
           "log; 2 usage error; 128 + the signal's number when a signal stopped the run (130 SIGINT, 143 "
           "SIGTERM, 129 SIGHUP).",
       }) {
    text += "\n" + Wrapped("", paragraph, 0);
  }
  return text;
}

std::string CommandHelp(const Command& command) {
  std::string text = Wrapped("", command.summary, 0);
  if (command.details != nullptr) text += Wrapped("", command.details, 0);
  text += "\n" + Wrapped("Usage: kelvara-cli [-y] " + std::string(command.name), ArgumentsText(command), 4);
  // The column grows with the command's longest option: for expand, "--no-normalize" makes it 14,
  // so every help on that page starts after 18 characters.
  size_t nameWidth = 9;  // "-h,--help"
  for (const auto& option : command.options) nameWidth = std::max(nameWidth, OptionName(option).size());
  text += "\nOptions:\n";
  for (const auto& option : command.options) text += OptionLine(OptionName(option), option.help, nameWidth);
  text += OptionLine("-y,--yes", kYesHelp, nameWidth);
  text += OptionLine("-h,--help", "Print this help and exit.", nameWidth);
  text += "\nExample:\n";
  text += Wrapped("  ", command.example, 4);
  text += "\n";
  text +=
      Wrapped("",
              "Each argument is the text of its form field, verbatim. Options may stand anywhere, up to a "
              "\"--\" that ends them. Run 'kelvara-cli --help' for \"-\" (the standard streams), compressed "
              "inputs, signals and exit statuses.",
              0);
  return text;
}

}  // namespace kelvara::cli
