// !Intersect: the k lines whose plain 32-bit k occurs in both inputs reach the output (input 1's line);
// every other line goes to the activity log file exactly as read, untagged. No normalisation, no order
// or range check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merge/merge_fixture.h"

namespace kelvara::testing {
namespace {

using Lines = std::vector<std::string>;

const char kOpening[] = "Merging Vantrel input files by intersection.";
const char kDroppedHeader[] = "The following k's were dropped.\n";

class NotIntersectTest : public MergeFixture {};

TEST_F(NotIntersectTest, KeepsCommonKsAndCopiesTheOtherLinesAsRead) {
  MergeResult r = Merge(Mode::NotIntersect, "5:a\n10 10 a\n20 10 a\n30 10 a\n",
                        "5:b\n20 10 b\n25 10  b\n30 10 b\n35\t10 b\n");
  EXPECT_EQ(r.output, "5:a\r\n20 10 a\r\n30 10 a\r\n");
  EXPECT_EQ(r.logFile, "The following k's were dropped.\r\n10 10 a\r\n25 10  b\r\n35\t10 b\r\n");
  EXPECT_EQ(r.log, (Lines{kOpening, "Using p=5 from file 1, 5:a",
                          "Merge done, 1 Ks removed File 1, 2 Ks removed file 2"}));
  EXPECT_TRUE(r.boxes.empty());
  EXPECT_EQ(r.outcome, RunOutcome::Completed);
  EXPECT_FALSE(r.errorLogged);
}

struct NotIntersectCase {
  const char* name;
  const char* kLines1;  // after the header lines "5:a" and "5:b"
  const char* kLines2;
  const char* output;   // after the header line "5:a"
  const char* dropped;  // after the activity log file's first line
  int removed1;
  int removed2;
};

class NotIntersectStepTest : public MergeFixture, public ::testing::WithParamInterface<NotIntersectCase> {};

TEST_P(NotIntersectStepTest, WritesEveryLineToTheOutputOrTheActivityLogFile) {
  const NotIntersectCase& c = GetParam();
  MergeResult r =
      Merge(Mode::NotIntersect, std::string("5:a\n") + c.kLines1, std::string("5:b\n") + c.kLines2);
  EXPECT_EQ(r.output, Crlf(std::string("5:a\n") + c.output));
  EXPECT_EQ(r.logFile, Crlf(std::string(kDroppedHeader) + c.dropped));
  EXPECT_EQ(r.log.back(), "Merge done, " + std::to_string(c.removed1) + " Ks removed File 1, " +
                              std::to_string(c.removed2) + " Ks removed file 2");
  EXPECT_EQ(r.log.size(), 3u);  // no error lines in this mode
  EXPECT_FALSE(r.errorLogged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotIntersectStepTest,
    ::testing::Values(
        // The n plays no part: 3 at n 11 is 3 here, not 6.
        NotIntersectCase{"NoNormalisation", "1 10\n6 10\n", "1 10\n3 11\n", "1 10\n", "3 11\n6 10\n", 1, 1},
        // Compared signed: a negative k is the smallest.
        NotIntersectCase{"NegativeKIsSmallest", "-5 10\n3 10\n", "3 10 b\n", "3 10\n", "-5 10\n", 1, 0},
        NotIntersectCase{"Extremes", "-2147483648 10\n2147483647 10\n", "2147483647 10 b\n",
                         "2147483647 10\n", "-2147483648 10\n", 1, 0},
        // Out of order: no message; lines meet as the steps find them.
        NotIntersectCase{"OutOfOrder", "10 10\n30 10\n20 10 a\n", "10 10\n20 10 b\n30 10\n", "10 10\n30 10\n",
                         "20 10 b\n20 10 a\n", 1, 1},
        // A blank line repeats input 1's k: matched like a repeat of the line before it...
        NotIntersectCase{"BlankLineMatched", "10 10\n\n", "10 10 b\n10 10 c\n", "10 10\n\n", "", 0, 0},
        // ...or dropped as a blank line.
        NotIntersectCase{"BlankLineDropped", "10 10\n\n30 10\n", "10 10\n20 10\n30 10\n", "10 10\n30 10\n",
                         "\n20 10\n", 1, 1},
        // A last line without its line end gets one when another dropped line follows it.
        NotIntersectCase{"Input1LastLineWithoutLineEnd", "1 10\n2 10", "1 10\n5 10\n6 10\n", "1 10\n",
                         "2 10\n5 10\n6 10\n", 1, 2},
        NotIntersectCase{"Input2LastLineWithoutLineEnd", "1 10\n7 10\n", "1 10\n3 10", "1 10\n",
                         "3 10\n7 10\n", 1, 1},
        NotIntersectCase{"LastDroppedLineWithoutLineEnd", "1 10\n7 10", "1 10\n3 10", "1 10\n", "3 10\n7 10",
                         1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotIntersectTest, DroppedLastLineOfOneFullReadIsNotFusedWithTheNextLine) {
  // Input 1 ends in a dropped line of exactly one read's length without a line end; a dropped line of
  // input 2 follows it in the activity log file.
  const std::string last = "2 10" + std::string(389 - 4, ' ');
  MergeResult r = Merge(Mode::NotIntersect, "5:a\n1 10\n" + last, "5:b\n1 10\n5 10\n");
  EXPECT_EQ(r.logFile, Crlf(kDroppedHeader + last + "\n5 10\n"));
}

TEST_F(NotIntersectTest, ProgressCountsStepsNotLines) {
  // Disjoint inputs: every step drops one line.
  const std::string even = KLines(2, 125000, 2);
  const std::string odd = KLines(1, 125000, 2);
  MergeResult r = Merge(Mode::NotIntersect, "5:a\n" + even, "5:b\n" + odd);
  EXPECT_EQ(r.progress, (Lines{"Processed 100000 input lines.", "Processed 200000 input lines."}));
  EXPECT_EQ(r.said, (Lines{"log: " + std::string(kOpening), "log: Using p=5 from file 1, 5:a", "snapshot",
                           "progress: 100000", "progress: 200000",
                           "log: Merge done, 125000 Ks removed File 1, 125000 Ks removed file 2"}));
  EXPECT_EQ(r.output, "5:a\r\n");
  EXPECT_EQ(r.logFile, Crlf(kDroppedHeader + KLines(1, 250000)));
}

}  // namespace
}  // namespace kelvara::testing
