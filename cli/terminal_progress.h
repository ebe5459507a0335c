// The progress line on a terminal: a bar, the share of the input bytes read, the throughput and the time
// left, before the operation's own "Processed N input lines.". Redrawn at most ten times a second.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvara::cli {

class TerminalProgress {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kRedrawInterval{100};

  // The rate is measured from `start`, the start of the run.
  explicit TerminalProgress(Clock::time_point start = Clock::now()) : start_(start) {}

  // The line to draw for `line` with `bytesDone` of `bytesTotal` read at `now`, or nothing when the last
  // one drawn is younger than the redraw interval.
  std::optional<std::string> Update(std::string_view line, uint64_t bytesDone, uint64_t bytesTotal,
                                    Clock::time_point now);

  // The text of a progress line: bar and percentage, MB/s and the time left once a rate is known. Without
  // a known size (`bytesTotal` 0) the megabytes read and MB/s.
  static std::string Format(std::string_view line, uint64_t bytesDone, uint64_t bytesTotal, double seconds);

 private:
  Clock::time_point start_;
  std::optional<Clock::time_point> lastDrawn_;
};

}  // namespace kelvara::cli
