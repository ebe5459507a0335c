// How kelvara-cli runs a command: one operation with the terminal as its reporter, the stop signals,
// the outputs of a run that a signal stopped, and the exit status.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "operation/reporter.h"

namespace kelvara::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitSignalBase = 128;

struct RunSettings {
  bool assumeYes = false;
  std::vector<std::string> paths;  // shown escaped wherever they are printed
  bool logToStderr = false;        // an output goes to stdout
  bool stdinIsData = false;        // an input comes from stdin: no question is read from it
  bool job = false;                // Compress or Expand: says what the desktop's job says
  bool abortable = false;          // a signal ends the run as Abort does: a valid, shorter output
};

// Runs `operation` with the terminal as its reporter and returns the exit status: 0 done; 1 ended
// early or logged an error; 128 + the signal's number when a signal stopped it.
int RunOperation(const RunSettings& settings, const std::function<RunOutcome(Reporter&)>& operation);

// The settings of `line` given to `command`: the paths among its arguments, and where "-" stands.
RunSettings SettingsFor(const Command& command, const CommandLine& line);

}  // namespace kelvara::cli
