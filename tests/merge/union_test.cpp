// Union: every k line of both inputs in ascending order of normalised k (compared unsigned), a k found
// in both written once as input 1's line, each line exactly as read and never fused with the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merge/merge_fixture.h"

namespace kelvara::testing {
namespace {

using Lines = std::vector<std::string>;

class UnionTest : public MergeFixture {};

TEST_F(UnionTest, MergesInOrderAndWritesACommonKOnceAsInput1sLine) {
  MergeResult r =
      Merge(Mode::Union, "5:a\n10 10\n20 10 from 1\n30 10\n", "5:b\n15 10\n20 10 from 2\n40 10\n");
  EXPECT_EQ(r.output, "5:a\r\n10 10\r\n15 10\r\n20 10 from 1\r\n30 10\r\n40 10\r\n");
  EXPECT_EQ(r.log, (Lines{"Merging Vantrel input files by union.", "Using p=5 from file 1, 5:a",
                          "Merge union done."}));
  EXPECT_TRUE(r.boxes.empty());
  EXPECT_FALSE(r.logFileExists);  // union has no activity log file
  EXPECT_EQ(r.outcome, RunOutcome::Completed);
  EXPECT_FALSE(r.errorLogged);
}

struct UnionCase {
  const char* name;
  const char* kLines1;  // after the header lines "5:a" and "5:b"
  const char* kLines2;
  const char* output;  // after the header line "5:a"
};

class UnionStepTest : public MergeFixture, public ::testing::WithParamInterface<UnionCase> {};

TEST_P(UnionStepTest, WritesEveryLineWhereItsKFalls) {
  const UnionCase& c = GetParam();
  MergeResult r = Merge(Mode::Union, std::string("5:a\n") + c.kLines1, std::string("5:b\n") + c.kLines2);
  EXPECT_EQ(r.output, Crlf(std::string("5:a\n") + c.output));
  EXPECT_EQ(r.log.back(), "Merge union done.");
  EXPECT_FALSE(r.errorLogged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnionStepTest,
    ::testing::Values(
        // Base n 10: 3 at n 11 stands for 6.
        UnionCase{"NormalisedKMatches", "6 10\n", "1 10\n3 11\n", "1 10\n6 10\n"},
        UnionCase{"NormalisedKOrders", "5 10\n", "1 10\n3 11\n", "1 10\n5 10\n3 11\n"},
        UnionCase{"NBelowBaseIsAsWritten", "1 10\n7 9\n", "1 10 b\n6 10\n8 10\n", "1 10\n6 10\n7 9\n8 10\n"},
        // A line with a k alone counts as lying at the base n, not at the n of the line before.
        UnionCase{"KAloneIsAtTheBaseN", "1 10\n5 11\n3\n", "1 10 b\n10 10\n4 10\n7 10\n",
                  "1 10\n5 11\n3\n4 10\n7 10\n"},
        UnionCase{"Input1EndsFirst", "10 10 a\n20 10 a\n", "10 10 b\n20 10 b\n20 10 c\n30 10 b\n",
                  "10 10 a\n20 10 a\n20 10 c\n30 10 b\n"},
        UnionCase{"Input2EndsFirst", "10 10 a\n20 10 a\n30 10 a\n", "10 10 b\n",
                  "10 10 a\n20 10 a\n30 10 a\n"},
        // Repeats pair off one to one.
        UnionCase{"RepeatsPairOff", "5 10 a\n", "5 10 b\n5 10 c\n5 10 d\n", "5 10 a\n5 10 c\n5 10 d\n"},
        UnionCase{"RepeatsOnBothSides", "5 10 a\n5 10 b\n", "5 10 c\n5 10 d\n5 10 e\n",
                  "5 10 a\n5 10 b\n5 10 e\n"},
        // Compared unsigned: a negative k comes after every non-negative one.
        UnionCase{"NegativeKIsLargest", "10 10\n-3 10\n", "20 10\n", "10 10\n20 10\n-3 10\n"},
        // A blank line repeats the k before it and is written where that repeat falls.
        UnionCase{"BlankLineRepeatsK", "10 10\n\n30 10\n", "10 10 b\n20 10 b\n", "10 10\n\n20 10 b\n30 10\n"},
        // Out of order: no message, every line is still written.
        UnionCase{"OutOfOrder", "10 10\n30 10\n20 10 a\n", "10 10 b\n20 10 b\n",
                  "10 10\n20 10 b\n30 10\n20 10 a\n"},
        // A last line without its line end gets one when another line follows it...
        UnionCase{"Input1LastLineWithoutLineEnd", "10 10\n20 10", "15 10\n30 10\n",
                  "10 10\n15 10\n20 10\n30 10\n"},
        UnionCase{"Input2LastLineWithoutLineEnd", "10 10\n30 10\n", "15 10", "10 10\n15 10\n30 10\n"},
        // ...and keeps lacking it when it is the output's last line.
        UnionCase{"BothLastLinesWithoutLineEnd", "10 10\n20 10", "15 10\n30 10",
                  "10 10\n15 10\n20 10\n30 10"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnionTest, LastLineOfOneFullReadIsNotFusedWithTheNextLine) {
  // Input 1 ends in a line of exactly one read's length without a line end; input 2 goes on after it.
  const std::string last = "20 10" + std::string(389 - 5, ' ');
  MergeResult r = Merge(Mode::Union, "5:a\n10 10\n" + last, "5:b\n15 10\n30 10\n");
  EXPECT_EQ(r.output, Crlf("5:a\n10 10\n15 10\n" + last + "\n30 10\n"));
}

TEST_F(UnionTest, ProgressCountsStepsNotLines) {
  // Disjoint inputs: every step writes one line of one input.
  const std::string even = KLines(2, 125000, 2);
  const std::string odd = KLines(1, 125000, 2);
  MergeResult r = Merge(Mode::Union, "5:a\n" + even, "5:b\n" + odd);
  EXPECT_EQ(r.progress, (Lines{"Processed 100000 input lines.", "Processed 200000 input lines."}));
  EXPECT_EQ(r.said, (Lines{"log: Merging Vantrel input files by union.", "log: Using p=5 from file 1, 5:a",
                           "snapshot", "progress: 100000", "progress: 200000", "log: Merge union done."}));
  EXPECT_EQ(r.output, Crlf("5:a\n" + KLines(1, 250000)));
}

}  // namespace
}  // namespace kelvara::testing
