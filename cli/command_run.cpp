// Running one command's operation, with the stop signals and the exit status.
#include "cli/command_run.h"

#include "cli/interrupt.h"
#include "cli/shown_path.h"
#include "cli/terminal_reporter.h"
#include "fileio/standard_streams.h"
#include "os/console.h"

namespace kelvara::cli {

RunSettings SettingsFor(const Command& command, const CommandLine& line) {
  RunSettings settings;
  settings.assumeYes = line.assumeYes;
  settings.paths = line.arguments;
  const std::vector<ArgumentRole> roles = ArgumentRoles(command, line.arguments.size());
  for (size_t i = 0; i < roles.size(); ++i) {
    if (!IsStandardStream(line.arguments[i])) continue;
    if (roles[i] == ArgumentRole::Output) settings.logToStderr = true;
    if (roles[i] == ArgumentRole::Input) settings.stdinIsData = true;
  }
  return settings;
}

int RunOperation(const RunSettings& settings, const std::function<RunOutcome(Reporter&)>& operation) {
  TerminalReporter reporter(settings.assumeYes, ShownPaths(settings.paths), RunStop());
  if (settings.logToStderr) reporter.LogToStderr();
  if (settings.stdinIsData) reporter.StdinCarriesData();
  if (settings.job) reporter.ReportAsJob();
  InstallStopHandlers();
  // The operation runs on this thread, whose reads a signal interrupts.
  const bool completed = operation(reporter) == RunOutcome::Completed;
  int signal = 0;
  {
    // A signal that comes after the run is over is left to the end of the program.
    os::StopSignalsBlocked blocked;
    signal = StopSignal();
    os::RestartInterruptedCalls();
  }
  reporter.ClearLiveLine();

  // A run that completed before it saw the stop wrote whole outputs; a compression that saw it ends as
  // a shorter valid file. Anything else is cut short.
  if (signal != 0 && !completed) {
    RemoveStoppedOutputs();
  } else if (completed) {
    KeepOutputs();
  }
  if (reporter.ErrorLogged()) return kExitFailed;
  if (signal != 0 && (settings.abortable || !completed)) return kExitSignalBase + signal;
  return completed ? kExitDone : kExitFailed;
}

}  // namespace kelvara::cli
