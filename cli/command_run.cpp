// Running one command on the view, with the stop signals and the exit status.
#include "cli/command_run.h"

#include "cli/cli_form.h"
#include "cli/interrupt.h"
#include "cli/shown_path.h"
#include "fileio/standard_streams.h"
#include "form/kelvara_view.h"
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

int RunOnView(const RunSettings& settings, const std::function<void(CKelvaraView&, CliForm&)>& body) {
  CliForm form(settings.assumeYes, ShownPaths(settings.paths), RunStop());
  if (settings.logToStderr) form.LogToStderr();
  if (settings.stdinIsData) form.StdinCarriesData();
  CKelvaraView view(form);
  InstallStopHandlers();
  view.SetStopToken(RunStop());
  body(view, form);
  int signal = 0;
  {
    // A job reads on its worker thread: the signal must interrupt that read, not this wait.
    os::StopSignalsBlocked blocked;
    form.PumpUntilWorkerEnds(view);
    // A signal that comes after the run is over is left to the end of the program.
    signal = StopSignal();
    os::RestartInterruptedCalls();
  }
  form.ClearLiveLine();

  const bool completed = view.GetRunOutcome() == RunOutcome::Completed;
  // A run that completed before it saw the stop wrote whole outputs; a compression that saw it ends as
  // a shorter valid file. Anything else is cut short.
  if (signal != 0 && !completed) {
    RemoveStoppedOutputs();
  } else if (completed) {
    KeepOutputs();
  }
  if (view.HasLoggedError()) return kExitFailed;
  if (signal != 0 && (settings.abortable || !completed)) return kExitSignalBase + signal;
  return completed ? kExitDone : kExitFailed;
}

}  // namespace kelvara::cli
