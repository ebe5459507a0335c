// The progress line on a terminal.
#include "cli/terminal_progress.h"

#include <algorithm>
#include <cstdio>

namespace kelvara::cli {

// Turns progress counts into the text of one line and leaves the drawing to the caller. A skipped
// call leaves lastDrawn_ alone, so frequent calls cannot put off the next redraw, and the first
// call is never skipped.
std::optional<std::string> TerminalProgress::Update(std::string_view line, uint64_t bytesDone,
                                                    uint64_t bytesTotal, Clock::time_point now) {
  if (lastDrawn_ && now - *lastDrawn_ < kRedrawInterval) return std::nullopt;
  lastDrawn_ = now;
  return Format(line, bytesDone, bytesTotal, std::chrono::duration<double>(now - start_).count());
}

std::string TerminalProgress::Format(std::string_view line, uint64_t bytesDone, uint64_t bytesTotal,
                                     double seconds) {
  char figures[96];
  if (bytesTotal == 0) {
    // Of an input of unknown size (a pipe) no share nor time left is known: the bytes read and the rate.
    std::snprintf(figures, sizeof figures, "%.1f MB read", static_cast<double>(bytesDone) / 1e6);
    std::string text = figures;
    if (seconds > 0 && bytesDone > 0) {
      std::snprintf(figures, sizeof figures, "  %.1f MB/s", static_cast<double>(bytesDone) / seconds / 1e6);
      text += figures;
    }
    text += "  ";
    text += line;
    return text;
  }
  constexpr int kBarWidth = 20;
  // Without this cap, a count past the total would wrap the unsigned bytesTotal - done and make
  // kBarWidth - filled negative.
  const uint64_t done = std::min(bytesDone, bytesTotal);
  const double fraction = static_cast<double>(done) / static_cast<double>(bytesTotal);
  // Rounds down, so the bar fills only at the end: 999 of 1000 bytes give 19 marks and 99%.
  const int filled = static_cast<int>(fraction * kBarWidth);
  std::string text = "[";
  text.append(static_cast<size_t>(filled), '#');
  text.append(static_cast<size_t>(kBarWidth - filled), '.');
  std::snprintf(figures, sizeof figures, "] %3d%%", static_cast<int>(fraction * 100));
  text += figures;
  // With nothing read the rate would be 0 and the time left infinite, which no integer holds.
  if (seconds > 0 && done > 0) {
    const double bytesPerSecond = static_cast<double>(done) / seconds;
    // Rounded to the nearest second from the whole run's average rate: 30 of 120 MB in 2 s is 15
    // MB/s, shown as 0:06 left.
    const auto left = static_cast<long long>(static_cast<double>(bytesTotal - done) / bytesPerSecond + 0.5);
    std::snprintf(figures, sizeof figures, "  %.1f MB/s  %lld:%02lld left", bytesPerSecond / 1e6, left / 60,
                  left % 60);
    text += figures;
  }
  text += "  ";
  text += line;
  return text;
}

}  // namespace kelvara::cli
