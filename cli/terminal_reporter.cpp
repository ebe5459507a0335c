// The operations' lines, progress and questions on a terminal.
#include "cli/terminal_reporter.h"

#include "cli/interrupt.h"
#include "operation/messages.h"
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

TerminalReporter::TerminalReporter(bool assumeYes, ShownPaths shownPaths, const StopToken& stop)
    : assumeYes_(assumeYes),
      shownPaths_(std::move(shownPaths)),
      stop_(stop),
      stderrIsTerminal_(os::StderrIsTerminal()) {}

void TerminalReporter::Log(std::string_view text) {
  // The desktop's job posts its lines to the log, which drops an empty one.
  if (job_ && text.empty()) return;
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

void TerminalReporter::LogError(std::string_view line) {
  errorLogged_ = true;
  Log(line);
}

void TerminalReporter::Alert(std::string_view text) {
  if (job_) return;
  ClearLiveLine();
  // The log lines before it come first, as on the desktop.
  std::fflush(logStream_);
  const std::string shown = Shown(text);
  std::fprintf(stderr, "%s\n", shown.c_str());
}

bool TerminalReporter::Ask(std::string_view question) {
  ClearLiveLine();
  const std::string text = Shown(question);
  std::fflush(logStream_);
  // A stop requested before or while the question waits for its answer is a No: nothing is written.
  if (stop_.Requested()) return false;
  if (assumeYes_) return true;
  if (stdinIsData_) {
    std::fprintf(stderr, "%s [y/N] no (standard input carries an input; --yes answers yes)\n", text.c_str());
    return false;
  }
  if (!os::StdinIsTerminal()) {
    std::fprintf(stderr, "%s [y/N] no (standard input is not a terminal; --yes answers yes)\n", text.c_str());
    return false;
  }
  std::fprintf(stderr, "%s [y/N] ", text.c_str());
  std::fflush(stderr);
  std::string answer;
  if (!ReadAnswerLine(answer)) {
    std::fputc('\n', stderr);  // the answer never came: end the question's line
    return false;
  }
  return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes";
}

void TerminalReporter::Progress(uint32_t count, uint64_t bytesDone, uint64_t bytesTotal) {
  if (job_) return;
  const std::string line = text::ProgressLine(count);
  if (!stderrIsTerminal_) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return;
  }
  const std::optional<std::string> drawn =
      progress_.Update(line, bytesDone, bytesTotal, TerminalProgress::Clock::now());
  if (!drawn) return;
  std::fprintf(stderr, "\r%s\033[K", drawn->c_str());
  std::fflush(stderr);
  liveLineShown_ = true;
}

void TerminalReporter::ClearLiveLine() {
  if (!liveLineShown_) return;
  std::fputs("\r\033[K", stderr);
  liveLineShown_ = false;
}

}  // namespace kelvara::cli
