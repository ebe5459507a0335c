// The progress line on a terminal: what it shows, and that it is drawn at most ten times a second.
#include "cli/terminal_progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace kelvara::cli {
namespace {

using namespace std::chrono_literals;

TEST(TerminalProgress, ShowsShareRateAndTimeLeft) {
  struct Case {
    uint64_t done, total;
    double seconds;
    std::string expected;
  };
  const Case cases[] = {
      {0, 1000, 0, "[....................]   0%  Processed 100000 input lines."},
      {500'000'000, 1'000'000'000, 2.0,
       "[##########..........]  50%  250.0 MB/s  0:02 left  Processed 100000 input lines."},
      {250'000'000, 1'000'000'000, 60.0,
       "[#####...............]  25%  4.2 MB/s  3:00 left  Processed 100000 input lines."},
      // Read past the size taken at the start (a growing file): full, nothing left.
      {2000, 1000, 1.0, "[####################] 100%  0.0 MB/s  0:00 left  Processed 100000 input lines."},
      // An input of unknown size (a pipe) shows what is known: no share, no time left.
      {0, 0, 1.0, "0.0 MB read  Processed 100000 input lines."},
      {3'000'000, 0, 0, "3.0 MB read  Processed 100000 input lines."},
      {30'000'000, 0, 2.0, "30.0 MB read  15.0 MB/s  Processed 100000 input lines."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalProgress::Format("Processed 100000 input lines.", c.done, c.total, c.seconds),
              c.expected);
  }
}

TEST(TerminalProgress, RedrawsAtMostTenTimesASecond) {
  const auto start = TerminalProgress::Clock::time_point{} + 1h;
  TerminalProgress progress(start);
  EXPECT_TRUE(progress.Update("a", 1, 10, start));
  EXPECT_FALSE(progress.Update("b", 2, 10, start + 50ms));
  EXPECT_FALSE(progress.Update("c", 3, 10, start + 99ms));
  EXPECT_TRUE(progress.Update("d", 4, 10, start + 100ms));
  EXPECT_FALSE(progress.Update("e", 5, 10, start + 150ms));
  const auto later = progress.Update("f", 6, 10, start + 1s);
  ASSERT_TRUE(later);
  EXPECT_NE(later->find(" 60%  0.0 MB/s  0:01 left  f"), std::string::npos) << *later;
}

}  // namespace
}  // namespace kelvara::cli
