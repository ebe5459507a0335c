// The reporter of the operations on a terminal: log lines to stdout (to stderr when an output goes to
// stdout), progress lines and message boxes to stderr, the overwrite question asked on the terminal,
// and the stop request that the signals make.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/shown_path.h"
#include "cli/terminal_progress.h"
#include "fileio/run_control.h"
#include "operation/reporter.h"

namespace kelvara::cli {

class TerminalReporter : public Reporter {
 public:
  // `assumeYes` answers the overwrite question with Yes (--yes); `shownPaths` is applied to every line
  // printed; a stop requested by `stop` answers the question with No.
  TerminalReporter(bool assumeYes, ShownPaths shownPaths, const StopToken& stop);

  // The log goes to stderr: stdout carries an output.
  void LogToStderr() { logStream_ = stderr; }
  // Standard input carries an input: the overwrite question is not read from it.
  void StdinCarriesData() { stdinIsData_ = true; }
  // A job (Compress, Expand) shows what the desktop's job shows: no progress line, no message box, and
  // no empty log line.
  void ReportAsJob() { job_ = true; }

  void Log(std::string_view line) override;
  void LogError(std::string_view line) override;
  void Alert(std::string_view text) override;
  bool Ask(std::string_view question) override;
  void Progress(uint32_t count, uint64_t bytesDone, uint64_t bytesTotal) override;
  const StopToken& Stop() const override { return stop_; }

  // Whether an error line was logged: the run then fails, whatever its outcome.
  bool ErrorLogged() const { return errorLogged_; }
  // Removes the live progress line from the terminal, if one is shown.
  void ClearLiveLine();

 private:
  // Text as it is printed: with the paths shown escaped.
  std::string Shown(std::string_view text) const { return shownPaths_.Apply(text); }

  const bool assumeYes_;
  const ShownPaths shownPaths_;
  const StopToken& stop_;
  const bool stderrIsTerminal_;
  std::FILE* logStream_ = stdout;
  bool stdinIsData_ = false;
  bool job_ = false;
  bool errorLogged_ = false;
  bool liveLineShown_ = false;
  TerminalProgress progress_;
};

}  // namespace kelvara::cli
