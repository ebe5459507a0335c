// Terminal realisation of the form services.
#include "cli/cli_form.h"

#include <cstdio>
#include <string>

#include "cli/interrupt.h"
#include "fileio/run_control.h"
#include "form/kelvara_view.h"
#include "os/console.h"

namespace kelvara::cli {

namespace {

// A line typed on the terminal, without its line end, read through the system's reads so that a stop
// breaks it off (a console's control event cancels only those). False at the end of the input, on a
// read error, and when a stop broke it off.
bool ReadAnswerLine(std::string& line) {
  line.clear();
  char chunk[256];
  for (;;) {
    if (!os::AwaitInput(os::StandardInput())) return false;
    const os::ReadResult got = os::Read(os::StandardInput(), chunk, sizeof chunk);
    if (got.interrupted || got.error != 0 || got.bytes == 0) return false;
    line.append(chunk, got.bytes);
    const size_t end = line.find('\n');
    if (end == std::string::npos) continue;
    line.resize(end);
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a console ends its lines in CR LF
    return true;
  }
}

}  // namespace

CliForm::CliForm(bool assumeYes, ShownPaths shownPaths, const StopToken& stop)
    : assumeYes_(assumeYes),
      stop_(stop),
      shownPaths_(std::move(shownPaths)),
      stderrIsTerminal_(os::StderrIsTerminal()) {}

std::string CliForm::Shown(std::string_view text) const { return shownPaths_.Apply(text); }

CliForm::~CliForm() {
  if (worker_.joinable()) worker_.join();
}

std::string CliForm::GetControlText(int id) {
  auto it = texts_.find(id);
  return it == texts_.end() ? std::string() : it->second;
}

void CliForm::SetControlText(int id, const std::string& text) { texts_[id] = text; }

bool CliForm::IsButtonChecked(int id) {
  auto it = checks_.find(id);
  return it != checks_.end() && it->second;
}

void CliForm::SetButtonCheck(int id, bool checked) { checks_[id] = checked; }

MessageAnswer CliForm::ShowMessageBox(const std::string& message, const std::string& caption,
                                      MessageButtons buttons, MessageIcon) {
  ClearLiveLine();
  const std::string text = Shown(message);
  std::fflush(logStream_);
  if (buttons == MessageButtons::Ok) {
    if (caption.empty()) {
      std::fprintf(stderr, "%s\n", text.c_str());
    } else {
      std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
    return MessageAnswer::Ok;
  }
  // The only question the view asks is the overwrite query. A stop requested before or while it waits
  // for the answer is a No: nothing is written.
  if (stop_.Requested()) return MessageAnswer::No;
  if (assumeYes_) return MessageAnswer::Yes;
  if (stdinIsData_) {
    std::fprintf(stderr, "%s [y/N] no (standard input carries an input; --yes answers yes)\n", text.c_str());
    return MessageAnswer::No;
  }
  if (!os::StdinIsTerminal()) {
    std::fprintf(stderr, "%s [y/N] no (standard input is not a terminal; --yes answers yes)\n", text.c_str());
    return MessageAnswer::No;
  }
  std::fprintf(stderr, "%s [y/N] ", text.c_str());
  std::fflush(stderr);
  std::string answer;
  if (!ReadAnswerLine(answer)) {
    std::fputc('\n', stderr);  // the answer never came: end the question's line
    return MessageAnswer::No;
  }
  return (answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes") ? MessageAnswer::Yes
                                                                                : MessageAnswer::No;
}

bool CliForm::PostLogMessage(std::unique_ptr<std::string> text) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(text));
  }
  posted_.notify_one();
  return true;
}

bool CliForm::StartWorker(ThreadProc proc, void* argument) {
  if (worker_.joinable()) return false;  // one job at a time
  workerEnded_ = false;
  try {
    worker_ = std::thread([this, proc, argument] {
      proc(argument);
      {
        std::lock_guard lock(mutex_);
        workerEnded_ = true;
      }
      posted_.notify_one();
    });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void CliForm::PumpUntilWorkerEnds(CKelvaraView& view) {
  if (!worker_.joinable()) return;
  for (;;) {
    std::deque<std::unique_ptr<std::string>> batch;
    bool ended = false;
    {
      std::unique_lock lock(mutex_);
      posted_.wait(lock, [this] { return !queue_.empty() || workerEnded_; });
      batch.swap(queue_);
      ended = workerEnded_;
    }
    for (auto& text : batch) view.OnLogMessage(std::move(text));
    // Every line posted before the worker ended is in this batch or an earlier one.
    if (ended) break;
  }
  worker_.join();
}

void CliForm::LogLineAppended(std::string_view text) {
  ClearLiveLine();
  // Most runs give no path to escape: their lines are printed without a copy.
  std::string escaped;
  std::string_view line = text;
  if (!shownPaths_.Empty()) line = escaped = Shown(text);
  if (logStream_ == stdout) {
    WriteStdout(line);
    WriteStdout("\n");
    return;
  }
  std::fwrite(line.data(), 1, line.size(), logStream_);
  std::fputc('\n', logStream_);
}

void CliForm::ProgressShown(std::string_view line, uint64_t bytesDone, uint64_t bytesTotal) {
  if (!stderrIsTerminal_) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    return;
  }
  const std::optional<std::string> text =
      progress_.Update(line, bytesDone, bytesTotal, TerminalProgress::Clock::now());
  if (!text) return;
  std::fprintf(stderr, "\r%s\033[K", text->c_str());
  std::fflush(stderr);
  liveLineShown_ = true;
}

void CliForm::ClearLiveLine() {
  if (!liveLineShown_) return;
  std::fputs("\r\033[K", stderr);
  liveLineShown_ = false;
}

}  // namespace kelvara::cli
