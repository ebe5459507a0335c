// Intersect: the k lines whose normalised k occurs in both inputs reach the output (input 1's line);
// every other k is listed, tagged with its input, in the activity log file. Lines out of order end the
// merge; a k above 5e15 is reported and skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merge/merge_fixture.h"

namespace kelvara::testing {
namespace {

using Lines = std::vector<std::string>;

const char kOpening[] = "Merging Vantrel input files by intersection.";
const char kDroppedHeader[] = "The following k's were dropped.\n";

class IntersectTest : public MergeFixture {};

TEST_F(IntersectTest, KeepsCommonKsAndListsTheOthersByInput) {
  MergeResult r =
      Merge(Mode::Intersect, "5:a\n10 10\n20 10 a\n30 10 a\n", "5:b\n20 10 b\n25 10\n30 10 b\n35 10\n");
  EXPECT_EQ(r.output, "5:a\r\n20 10 a\r\n30 10 a\r\n");
  EXPECT_EQ(r.logFile, "The following k's were dropped.\r\n10 file 1\r\n25 file 2\r\n35 file 2\r\n");
  EXPECT_EQ(r.log, (Lines{kOpening, "Using p=5 from file 1, 5:a",
                          "Merge done, 1 Ks removed File 1, 2 Ks removed file 2"}));
  EXPECT_TRUE(r.boxes.empty());
  EXPECT_EQ(r.outcome, RunOutcome::Completed);
  EXPECT_FALSE(r.errorLogged);
}

TEST_F(IntersectTest, InputOutOfOrderEndsTheMergeWithTheCountsSoFar) {
  MergeResult r = Merge(Mode::Intersect, "5:a\n10 10\n30 10\n20 10\n", "5:b\n10 10\n20 10\n30 10\n");
  EXPECT_EQ(r.output, "5:a\r\n10 10\r\n30 10\r\n");
  EXPECT_EQ(r.logFile, "The following k's were dropped.\r\n20 file 2\r\n");
  // The offending line is quoted as read, its line end included.
  EXPECT_EQ(r.log, (Lines{kOpening, "Using p=5 from file 1, 5:a", "*E* Previous k1 30 > current line 20 10\n",
                          "Merge done, 0 Ks removed File 1, 1 Ks removed file 2"}));
  EXPECT_TRUE(r.errorLogged);
}

struct IntersectCase {
  const char* name;
  const char* kLines1;  // after the header lines "5:a" and "5:b"
  const char* kLines2;
  const char* output;   // after the header line "5:a"
  const char* dropped;  // after the activity log file's first line
  Lines errors;         // log lines between "Using p=" and the closing line
  int removed1;
  int removed2;
};

class IntersectStepTest : public MergeFixture, public ::testing::WithParamInterface<IntersectCase> {};

TEST_P(IntersectStepTest, WritesListsAndReports) {
  const IntersectCase& c = GetParam();
  MergeResult r = Merge(Mode::Intersect, std::string("5:a\n") + c.kLines1, std::string("5:b\n") + c.kLines2);
  EXPECT_EQ(r.output, Crlf(std::string("5:a\n") + c.output));
  EXPECT_EQ(r.logFile, Crlf(std::string(kDroppedHeader) + c.dropped));
  Lines expected{kOpening, "Using p=5 from file 1, 5:a"};
  expected.insert(expected.end(), c.errors.begin(), c.errors.end());
  expected.push_back("Merge done, " + std::to_string(c.removed1) + " Ks removed File 1, " +
                     std::to_string(c.removed2) + " Ks removed file 2");
  EXPECT_EQ(r.log, expected);
  EXPECT_EQ(r.errorLogged, !c.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntersectStepTest,
    ::testing::Values(
        // Equal k's in a row pass the order check; the one without a partner is listed.
        IntersectCase{"EqualKsInARow",
                      "10 10\n10 10 x\n20 10\n",
                      "10 10\n20 10\n",
                      "10 10\n20 10\n",
                      "10 file 1\n",
                      {},
                      1,
                      0},
        // A dropped line above the base n is listed by its normalised k.
        IntersectCase{"DroppedKIsNormalised", "1 10\n3 12\n", "1 10\n", "1 10\n", "12 file 1\n", {}, 1, 0},
        // A line above the base n escapes the order check and is merged by its normalised k.
        IntersectCase{"NormalisedLineEscapesOrderCheck",
                      "100 10\n3 11\n101 10\n",
                      "100 10 b\n3 11 b\n101 10 b\n",
                      "100 10\n3 11\n101 10\n",
                      "",
                      {},
                      0,
                      0},
        IntersectCase{
            "NormalisedKMatchesAcrossN", "1 10\n6 10\n", "1 10\n3 11\n", "1 10\n6 10\n", "", {}, 0, 0},
        IntersectCase{"Input2OutOfOrder",
                      "10 10\n20 10\n30 10\n",
                      "10 10\n30 10\n20 10\n",
                      "10 10\n30 10\n",
                      "20 file 1\n",
                      {"*E* Previous k2 30 > current line 20 10\n"},
                      1,
                      0},
        // The limit itself is accepted; one more is reported and skipped, and not listed.
        IntersectCase{"LimitAcceptedAboveSkipped",
                      "1 10\n5000000000000000 10\n5000000000000001 10\n",
                      "1 10\n5000000000000000 10\n",
                      "1 10\n5000000000000000 10\n",
                      "",
                      {"*E* Invalid i64k1 in line 5000000000000001 10\n."},
                      0,
                      0},
        // The skipped k became the previous k, so a smaller one after it is out of order.
        IntersectCase{"SkippedKStillOrders",
                      "1 10\n6000000000000000 10\n7 10\n",
                      "1 10\n7 10\n",
                      "1 10\n",
                      "",
                      {"*E* Invalid i64k1 in line 6000000000000000 10\n.",
                       "*E* Previous k1 6000000000000000 > current line 7 10\n"},
                      0,
                      0},
        IntersectCase{"LastLineAboveLimit",
                      "1 10\n9000000000000000 10\n",
                      "1 10\n2 10\n3 10\n",
                      "1 10\n",
                      "2 file 2\n3 file 2\n",
                      {"*E* Invalid i64k1 in line 9000000000000000 10\n."},
                      0,
                      2},
        // Compared unsigned, a negative k is above the limit.
        IntersectCase{"NegativeKIsAboveLimit",
                      "1 10\n-5 10\n",
                      "1 10\n",
                      "1 10\n",
                      "",
                      {"*E* Invalid i64k1 in line -5 10\n."},
                      0,
                      0},
        // A normalised k above the limit leaves the previous k alone; input 2's line read in the same
        // step stays current and is merged.
        IntersectCase{"NormalisedKAboveLimit",
                      "1 10\n3000000000000000 11\n2 10\n",
                      "1 10\n2 10\n",
                      "1 10\n2 10\n",
                      "",
                      {"*E* Invalid i64k1 in line 3000000000000000 11\n."},
                      0,
                      0},
        IntersectCase{"Input2KAboveLimit",
                      "1 10\n2 10\n",
                      "1 10\n4000000000000000 11\n2 10\n",
                      "1 10\n2 10\n",
                      "",
                      {"*E* Invalid i64k2 in line 4000000000000000 11\n."},
                      0,
                      0},
        // A first k line above the limit meets input 2's first k before the range check (input 2's
        // smaller k is dropped), then it is reported; the next line of that input fails the order
        // check against it.
        IntersectCase{"FirstKLineAboveLimit",
                      "6000000000000000 10\n7 10\n",
                      "1 10\n7 10\n",
                      "",
                      "1 file 2\n",
                      {"*E* Invalid i64k1 in line 6000000000000000 10\n.",
                       "*E* Previous k1 6000000000000000 > current line 7 10\n"},
                      0,
                      1},
        // k's of ten to sixteen digits, in the lines and in the list, come through whole.
        IntersectCase{"KsOfManyDigits",
                      "1000000246 10\n12345678901 10\n4999999999999999 10\n",
                      "1000000247 10\n4999999999999999 10\n",
                      "4999999999999999 10\n",
                      "1000000246 file 1\n1000000247 file 2\n12345678901 file 1\n",
                      {},
                      2,
                      1},
        // A dropped k is listed as "%I64d" writes its value, whatever its line looks like: leading zeros,
        // a sign, no n, a blank line (the k before it), a blank in front.
        IntersectCase{"DroppedKsAreListedByValue",
                      "007 10\n+8 10\n9\n\n 10 10\n",
                      "1000 10\n",
                      "",
                      "7 file 1\n8 file 1\n9 file 1\n9 file 1\n10 file 1\n1000 file 2\n",
                      {},
                      5,
                      1},
        // A last line without its line end is quoted as it is.
        IntersectCase{"OrderErrorOnLastLineWithoutLineEnd",
                      "10 10\n5 10",
                      "10 10\n",
                      "10 10\n",
                      "",
                      {"*E* Previous k1 10 > current line 5 10"},
                      0,
                      0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IntersectTest, ErrorLinesStayAboveTheProgressLine) {
  // Each input of identical k lines; input 1 also holds two lines above the limit (at n 11, so they
  // leave the order alone), one before step 100000 and one between steps 100000 and 200000.
  const std::string bad = "3000000000000000 11\n";
  const std::string input1 = "1 10\n" + bad + KLines(2, 149999) + bad + KLines(150001, 100000);
  const std::string input2 = "1 10\n" + KLines(2, 249999);
  MergeResult r = Merge(Mode::Intersect, "5:a\n" + input1, "5:b\n" + input2);
  const std::string error = "*E* Invalid i64k1 in line 3000000000000000 11\n.";
  EXPECT_EQ(r.progress, (Lines{"Processed 100000 input lines.", "Processed 200000 input lines."}));
  // A snapshot follows each error line, so that the next progress line rolls back to below it.
  EXPECT_EQ(r.said, (Lines{"log: " + std::string(kOpening), "log: Using p=5 from file 1, 5:a", "snapshot",
                           "error: " + error, "snapshot", "progress: 100000", "error: " + error, "snapshot",
                           "progress: 200000", "log: Merge done, 0 Ks removed File 1, 0 Ks removed file 2"}));
  EXPECT_EQ(r.output, Crlf("5:a\n1 10\n" + KLines(2, 249999)));
  EXPECT_EQ(r.logFile, Crlf(kDroppedHeader));
}

}  // namespace
}  // namespace kelvara::testing
