// kelvara-cli: the form's operations from the command line, through the same view as the desktop
// application. Exit status: 0 done, 1 ended early or logged an error, 2 usage error, 128 + the signal's
// number when SIGINT, SIGTERM or SIGHUP stopped the run.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_form.h"
#include "cli/commands.h"
#include "cli/interrupt.h"
#include "cli/shown_path.h"
#include "compress/compressed_input.h"
#include "fileio/input_source.h"
#include "fileio/standard_streams.h"
#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "kelvara_version.h"
#include "os/console.h"

namespace {

using kelvara::cli::Command;

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitSignalBase = 128;

const Command* FindCommand(const std::string& name) {
  for (const Command& command : kelvara::cli::Commands()) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

// Arguments after the command are field texts, verbatim, even when they begin with '-': everything
// but the command's own options goes behind "--". An unknown command or a surplus argument is reported
// here, in the tool's own words.
struct NormalizedArguments {
  std::vector<std::string> args;
  std::string error;
};

NormalizedArguments NormalizeArguments(const std::vector<std::string>& args) {
  NormalizedArguments result;
  std::vector<std::string>& out = result.args;
  size_t i = 0;
  while (i < args.size() && args[i].size() > 1 && args[i][0] == '-' && args[i] != "--") out.push_back(args[i++]);
  if (i == args.size()) return result;
  const Command* command = FindCommand(args[i]);
  if (command == nullptr) {
    result.error = "unknown command '" + args[i] + "'";
    return result;
  }
  out.push_back(args[i++]);
  std::vector<std::string> positionals;
  // -h and --help ask for help only where no value follows them: in a value's place they are a value.
  const auto isFlag = [command](const std::string& arg) {
    return command->flagName && arg == command->flagName;
  };
  const auto isHelpName = [](const std::string& arg) { return arg == "-h" || arg == "--help"; };
  size_t trailingOptions = args.size();  // from here on, no value
  while (trailingOptions > i &&
         (isFlag(args[trailingOptions - 1]) || isHelpName(args[trailingOptions - 1]))) {
    --trailingOptions;
  }
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool isHelp = isHelpName(arg) && i >= trailingOptions;
    const bool isOption = isHelp || isFlag(arg);
    (isOption ? out : positionals).push_back(arg);
  }
  if (positionals.size() > command->argumentNames.size()) {
    result.error = std::string(command->name) + " takes " + std::to_string(command->argumentNames.size()) +
                   " arguments; unexpected: " + positionals[command->argumentNames.size()];
    return result;
  }
  out.push_back("--");
  out.insert(out.end(), positionals.begin(), positionals.end());
  return result;
}

std::string UsageFooter() {
  std::string text = "Commands and arguments:\n";
  for (const Command& command : kelvara::cli::Commands()) {
    std::string line = "  " + std::string(command.name);
    line.resize(16, ' ');
    for (const char* name : command.argumentNames) line += std::string(name) + " ";
    if (command.flagName) line += std::string("[") + command.flagName + "]";
    while (line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  text +=
      "\nEach argument is the text of the form field it stands for, verbatim: a number that does not\n"
      "parse reads as 0, and a value beginning with '-' is a value. An existing output is overwritten\n"
      "only after a Yes: --yes gives it, a terminal is asked, anything else answers No.\n"
      "The activity log goes to stdout, progress and messages to stderr.\n"
      "SIGINT (Ctrl-C), SIGTERM or SIGHUP stops a run and removes the files it was writing; compress\n"
      "instead ends its output early as a valid file and logs \"Compression aborted\".\n"
      "Exit status: 0 done; 1 ended early, logged an error (also after a signal) or could not write\n"
      "the log; 2 usage error; 128 + the signal's number when a signal stopped the run (130 SIGINT,\n"
      "143 SIGTERM, 129 SIGHUP).";
  return text;
}

int RunCommand(const Command& command, const std::vector<std::string>& values, bool flag, bool assumeYes) {
  kelvara::cli::CliForm form(assumeYes, kelvara::cli::ShownPaths(values), kelvara::cli::RunStop());
  for (size_t i = 0; i < values.size(); ++i) form.SetField(command.fieldIds[i], values[i]);
  form.SetCheck(IDC_KEEP_LARGER_P, true);
  if (flag && command.flagName == std::string("--keep-smaller-p")) {
    form.SetCheck(IDC_KEEP_LARGER_P, false);
    form.SetCheck(IDC_KEEP_SMALLER_P, true);
  }
  if (flag && command.flagName == std::string("--no-normalize")) form.SetCheck(IDC_NO_NORMALIZE, true);

  CKelvaraView view(form);
  // A compression that a signal stops ends as after Abort: a valid file, "Compression aborted".
  const bool abortable = command.handler == &CKelvaraView::OnCompress;
  kelvara::cli::InstallStopHandlers();
  view.SetStopToken(kelvara::cli::RunStop());
  (view.*command.handler)();
  int signal = 0;
  {
    // A job reads on its worker thread: the signal must interrupt that read, not this wait.
    kelvara::os::StopSignalsBlocked blocked;
    form.PumpUntilWorkerEnds(view);
    // A signal that comes after the run is over is left to the end of the program.
    signal = kelvara::cli::StopSignal();
    kelvara::os::RestartInterruptedCalls();
  }
  form.ClearLiveLine();

  const bool completed = view.GetRunOutcome() == kelvara::RunOutcome::Completed;
  // A run that completed before it saw the stop wrote whole outputs; a compression that saw it ends as
  // a shorter valid file. Anything else is cut short.
  if (signal != 0 && !completed) {
    kelvara::cli::RemoveStoppedOutputs();
  } else if (completed) {
    kelvara::cli::KeepOutputs();
  }
  if (view.HasLoggedError()) return kExitFailed;
  if (signal != 0 && (abortable || !completed)) return kExitSignalBase + signal;
  return completed ? kExitDone : kExitFailed;
}

int Main(int argc, char** argv) {
  CLI::App app{"Maintains Vantrel input files: merge, rewrite, compress and expand them.", "kelvara-cli"};
  app.footer(UsageFooter());
  bool assumeYes = false;
  bool showVersion = false;
  app.add_flag("-y,--yes", assumeYes, "Answer Yes to every overwrite query.");
  app.add_flag("--version", showVersion, "Print the version and exit.");
  app.require_subcommand(0, 1);

  const auto& commands = kelvara::cli::Commands();
  std::vector<std::vector<std::string>> values(commands.size());
  const auto flags = std::make_unique<bool[]>(commands.size());
  std::vector<CLI::App*> subcommands;
  for (size_t c = 0; c < commands.size(); ++c) {
    const Command& command = commands[c];
    CLI::App* sub = app.add_subcommand(command.name, command.summary);
    values[c].resize(command.argumentNames.size());
    for (size_t a = 0; a < command.argumentNames.size(); ++a) {
      sub->add_option(command.argumentNames[a], values[c][a])->required();
    }
    if (command.flagName) sub->add_flag(command.flagName, flags[c], command.flagHelp);
    subcommands.push_back(sub);
  }

  try {
    NormalizedArguments normalized = NormalizeArguments(kelvara::os::CommandLineArguments(argc, argv));
    if (!normalized.error.empty()) {
      std::fprintf(stderr, "kelvara-cli: %s\nRun 'kelvara-cli --help' for usage.\n", normalized.error.c_str());
      return kExitUsage;
    }
    std::reverse(normalized.args.begin(), normalized.args.end());  // CLI11 takes the arguments last first
    app.parse(std::move(normalized.args));
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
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
    return RunCommand(commands[c], values[c], flags[c], assumeYes);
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
