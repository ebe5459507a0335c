// How kelvara-cli runs a command: a view over the terminal form, the stop signals, the outputs of a run
// that a signal stopped, and the exit status.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/commands.h"

class CKelvaraView;

namespace kelvara::cli {

class CliForm;

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitSignalBase = 128;

struct RunSettings {
  bool assumeYes = false;
  std::vector<std::string> paths;  // shown escaped wherever they are printed
  bool logToStderr = false;        // an output goes to stdout
  bool stdinIsData = false;        // an input comes from stdin: no question is read from it
  bool abortable = false;          // a signal ends the run as Abort does: a valid, shorter output
};

// Runs `body`, which starts one operation on the view (a button, or an operation with the view as its
// reporter), waits for a job it launched, and returns the exit status: 0 done; 1 ended early or
// logged an error; 128 + the signal's number when a signal stopped it.
int RunOnView(const RunSettings& settings, const std::function<void(CKelvaraView&, CliForm&)>& body);

// The settings of `line` given to `command`: the paths among its arguments, and where "-" stands.
RunSettings SettingsFor(const Command& command, const CommandLine& line);

}  // namespace kelvara::cli
