// kelvara-cli: the operations from the command line, each called with the terminal as its reporter,
// with compressed inputs and "-" for the standard streams. Exit status: 0 done, 1 ended early or logged an
// error, 2 usage error, 128 + the signal's number when SIGINT, SIGTERM or SIGHUP stopped the run.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_run.h"
#include "cli/commands.h"
#include "cli/help_text.h"
#include "cli/interrupt.h"
#include "cli/shown_path.h"
#include "compress/compressed_input.h"
#include "fileio/input_source.h"
#include "fileio/standard_streams.h"
#include "kelvara_version.h"
#include "os/console.h"

namespace {

using kelvara::cli::ArgumentRole;
using kelvara::cli::Command;
using kelvara::cli::CommandLine;
using kelvara::cli::kExitDone;
using kelvara::cli::kExitUsage;

const Command* FindCommand(const std::string& name) {
  for (const Command& command : kelvara::cli::Commands()) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

const kelvara::cli::CommandOption* FindOption(const Command& command, const std::string& name) {
  for (const auto& option : command.options) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// The program's own options are options wherever they stand, up to a "--" that ends them: -y/--yes, -h/--help
// and the options of every command (one that this command does not take is a usage error). Any other
// argument is a field text, verbatim, even when it begins with '-' (a negative number, "-" for a stream).
// The result puts the global options first, the command's options next and its positionals behind
// "--", for the parser. An unknown command or a surplus argument is reported here, in the tool's own words.
struct NormalizedArguments {
  std::vector<std::string> args;
  std::string error;
};

bool IsOwnOption(const std::string& name) {
  if (name == "-y" || name == "--yes" || name == "-h" || name == "--help") return true;
  for (const Command& command : kelvara::cli::Commands()) {
    if (FindOption(command, name) != nullptr) return true;
  }
  return false;
}

NormalizedArguments NormalizeArguments(const std::vector<std::string>& args) {
  NormalizedArguments result;
  std::vector<std::string>& out = result.args;
  size_t i = 0;
  while (i < args.size() && args[i].size() > 1 && args[i][0] == '-' && args[i] != "--")
    out.push_back(args[i++]);
  if (i == args.size()) return result;
  const Command* command = FindCommand(args[i]);
  if (command == nullptr) {
    result.error = "unknown command '" + args[i] + "'";
    return result;
  }
  const std::string name = command->name;
  std::vector<std::string> options{args[i++]};
  std::vector<std::string> positionals;
  bool optionsEnded = false;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      positionals.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // "--name=value" is "--name value".
    const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string optionName = arg.substr(0, equals);
    if (!IsOwnOption(optionName)) {
      positionals.push_back(arg);
      continue;
    }
    const bool yes = optionName == "-y" || optionName == "--yes";
    if (yes || optionName == "-h" || optionName == "--help") {
      if (equals != std::string::npos) {
        result.error = optionName + " takes no value";
        return result;
      }
      (yes ? out : options).push_back(arg);
      continue;
    }
    const auto* option = FindOption(*command, optionName);
    if (option == nullptr) {
      result.error = name + " has no option " + optionName;
      return result;
    }
    if (option->valueName == nullptr) {
      if (equals != std::string::npos) {
        result.error = optionName + " takes no value";
        return result;
      }
      options.push_back(arg);
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      result.error = optionName + " needs a value (" + option->valueName + ")";
      return result;
    }
    // Glued to its name, a value that begins with '-' cannot pass for an option.
    options.push_back(optionName + "=" + value);
  }
  if (command->repeated < 0 && positionals.size() > command->argumentNames.size()) {
    result.error = name + " takes " + std::to_string(command->argumentNames.size()) +
                   " arguments; unexpected: " + positionals[command->argumentNames.size()];
    return result;
  }
  out.insert(out.end(), options.begin(), options.end());
  out.push_back("--");
  out.insert(out.end(), positionals.begin(), positionals.end());
  return result;
}

// "-" stands for one stream: standard input for one input at most, standard output for one output.
std::string CheckStandardStreams(const Command& command, const CommandLine& line) {
  const std::vector<ArgumentRole> roles = kelvara::cli::ArgumentRoles(command, line.arguments.size());
  int inputs = 0;
  int outputs = 0;
  for (size_t i = 0; i < roles.size(); ++i) {
    if (line.arguments[i] != "-") continue;
    if (roles[i] == ArgumentRole::Input) ++inputs;
    if (roles[i] == ArgumentRole::Output) ++outputs;
  }
  if (inputs > 1) return std::string(command.name) + ": only one input can be \"-\" (standard input)";
  if (outputs > 1) return std::string(command.name) + ": only one output can be \"-\" (standard output)";
  return {};
}

int Main(int argc, char** argv) {
  // The help texts are ours (cli/help_text.h): the parser prints none.
  CLI::App app{"", "kelvara-cli"};
  app.set_help_flag();
  bool assumeYes = false;
  bool showVersion = false;
  app.add_flag("-y,--yes", assumeYes);
  app.add_flag("--version", showVersion);
  app.require_subcommand(0, 1);

  const auto& commands = kelvara::cli::Commands();
  std::vector<CommandLine> lines(commands.size());
  std::vector<std::vector<std::string>> optionValues(commands.size());
  std::vector<std::unique_ptr<bool[]>> flags(commands.size());
  std::vector<CLI::App*> subcommands;
  for (size_t c = 0; c < commands.size(); ++c) {
    const Command& command = commands[c];
    CLI::App* sub = app.add_subcommand(command.name, command.summary);
    CommandLine& line = lines[c];
    if (command.repeated >= 0) {
      // The positionals in one list; their count is checked before the run.
      sub->add_option("ARGUMENTS", line.arguments)->expected(-1);
    } else {
      line.arguments.resize(command.argumentNames.size());
      for (size_t a = 0; a < command.argumentNames.size(); ++a) {
        sub->add_option(command.argumentNames[a], line.arguments[a])->required();
      }
    }
    optionValues[c].resize(command.options.size());
    flags[c] = std::make_unique<bool[]>(command.options.size());
    for (size_t o = 0; o < command.options.size(); ++o) {
      const auto& option = command.options[o];
      if (option.valueName == nullptr) {
        sub->add_flag(option.name, flags[c][o], option.help);
      } else {
        sub->add_option(option.name, optionValues[c][o], option.help)->type_name(option.valueName);
      }
    }
    subcommands.push_back(sub);
  }

  try {
    NormalizedArguments normalized = NormalizeArguments(kelvara::os::CommandLineArguments(argc, argv));
    if (!normalized.error.empty()) {
      std::fprintf(stderr, "kelvara-cli: %s\nRun 'kelvara-cli --help' for usage.\n",
                   normalized.error.c_str());
      return kExitUsage;
    }
    // Help is ours, not the parser's: the program's, or after a command that command's.
    const auto end = std::find(normalized.args.begin(), normalized.args.end(), "--");
    if (std::find_if(normalized.args.begin(), end,
                     [](const std::string& arg) { return arg == "-h" || arg == "--help"; }) != end) {
      const auto named = std::find_if(normalized.args.begin(), end,
                                      [](const std::string& arg) { return FindCommand(arg) != nullptr; });
      const std::string help =
          named == end ? kelvara::cli::ProgramHelp() : kelvara::cli::CommandHelp(*FindCommand(*named));
      std::fputs(help.c_str(), stdout);
      return kExitDone;
    }
    std::reverse(normalized.args.begin(), normalized.args.end());  // CLI11 takes the arguments last first
    app.parse(std::move(normalized.args));
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "kelvara-cli: %s\nRun 'kelvara-cli --help' for usage.\n", e.what());
    return kExitUsage;
  }
  if (showVersion) {
    std::printf("%s\n", KELVARA_VERSION_LINE);
    return kExitDone;
  }
  for (size_t c = 0; c < commands.size(); ++c) {
    if (!subcommands[c]->parsed()) continue;
    const Command& command = commands[c];
    CommandLine& line = lines[c];
    line.assumeYes = assumeYes;
    for (size_t o = 0; o < command.options.size(); ++o) {
      const auto& option = command.options[o];
      if (option.valueName == nullptr ? flags[c][o] : subcommands[c]->count(option.name) != 0) {
        line.options[option.name] = optionValues[c][o];
      }
    }
    const size_t minimum = command.argumentNames.size();
    std::string error;
    if (line.arguments.size() < minimum) {
      // Worded as for the commands of fixed arguments: the first one missing.
      error = std::string(command.argumentNames[line.arguments.size()]) + " is required";
    } else {
      error = CheckStandardStreams(command, line);
    }
    if (!error.empty()) {
      std::fprintf(stderr, "kelvara-cli: %s\nRun 'kelvara-cli --help' for usage.\n", error.c_str());
      return kExitUsage;
    }
    return command.run(command, line);
  }
  std::fprintf(stderr, "kelvara-cli: no command given.\nRun 'kelvara-cli --help' for usage.\n");
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  kelvara::os::GuardStandardStreams();
  // A reader of stdout that goes away must not end the run with its outputs cut: the run goes on to
  // its end and reports the failed write.
  kelvara::os::ReportBrokenPipes();
  // Inputs may come compressed, and "-" names standard input or output.
  kelvara::SetInputDecoder(&kelvara::OpenCompressedInput);
  kelvara::UseDashForStandardStreams(true);
  return kelvara::cli::CloseStdout(Main(argc, argv));
}
