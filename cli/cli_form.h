// The form services over a terminal: fields come from the command line, log lines go to stdout,
// progress and message boxes to stderr, and the overwrite query is asked on the terminal.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "cli/shown_path.h"
#include "cli/terminal_progress.h"
#include "fileio/run_control.h"
#include "form/form_services.h"

class CKelvaraView;

namespace kelvara::cli {

class CliForm : public FormServices {
 public:
  // `assumeYes` answers the overwrite query with Yes (--yes); `shownPaths` is applied to every line
  // printed; a stop requested by `stop` answers the query with No.
  CliForm(bool assumeYes, ShownPaths shownPaths, const StopToken& stop);
  ~CliForm() override;

  void SetField(int id, std::string text) { texts_[id] = std::move(text); }
  // The log goes to stderr: stdout carries an output.
  void LogToStderr() { logStream_ = stderr; }
  // Standard input carries an input: the overwrite question is not read from it.
  void StdinCarriesData() { stdinIsData_ = true; }
  void SetCheck(int id, bool checked) { checks_[id] = checked; }

  // Delivers posted log lines to the view until the worker has ended and every line is delivered.
  // Returns at once when no worker was started.
  void PumpUntilWorkerEnds(CKelvaraView& view);

  std::string GetControlText(int id) override;
  void SetControlText(int id, const std::string& text) override;
  // The log goes to stdout line by line (LogLineAppended); its text is kept nowhere.
  bool KeepsLogText() const override { return false; }
  void UpdateLogText(size_t, std::string_view) override {}
  void RepaintControl(int) override {}
  bool IsButtonChecked(int id) override;
  void SetButtonCheck(int id, bool checked) override;
  MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                               MessageIcon icon) override;
  std::optional<std::string> ChooseFile(FileDialogKind) override { return std::nullopt; }
  bool PostLogMessage(std::unique_ptr<std::string> text) override;
  void CloseMainWindow() override {}
  bool StartWorker(ThreadProc proc, void* argument) override;
  void FitFrameToForm() override {}
  void LogLineAppended(std::string_view line) override;
  void ProgressShown(std::string_view line, uint64_t bytesDone, uint64_t bytesTotal) override;

 // Removes the live progress line from the terminal, if one is shown.
  void ClearLiveLine();

 private:
  // Text as it is printed: with the paths shown escaped.
  std::string Shown(std::string_view text) const;

  bool assumeYes_;
  const StopToken& stop_;
  ShownPaths shownPaths_;
  bool stderrIsTerminal_;
  bool liveLineShown_ = false;
  std::FILE* logStream_ = stdout;
  bool stdinIsData_ = false;
  TerminalProgress progress_;
  std::map<int, std::string> texts_;
  std::map<int, bool> checks_;

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::unique_ptr<std::string>> queue_;
  bool workerEnded_ = false;
  std::thread worker_;
};

}  // namespace kelvara::cli
