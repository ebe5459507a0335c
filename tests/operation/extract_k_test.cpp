// Extract K: the header line and the k lines whose normalised k lies between the two bounds, both
// included, each written as it was read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operation/one_file_fixture.h"
#include "support/linux_only.h"
#ifndef _WIN32
#include "support/read_fault.h"
#endif

namespace kelvara::testing {
namespace {

using Lines = std::vector<std::string>;

class ExtractKTest : public SplitFixture {};

TEST_F(ExtractKTest, KeepsTheLinesWhoseNormalisedKIsInRange) {
  lowerK = 10;
  upperK = 20;
  // Base n 100: 5 at n 101 stands for 10 and is kept; 3 at n 103 stands for 24 and is not.
  SplitResult r = Split(SplitOp::ExtractK, "1:h\n10 100\n21 100\n5 101\n3 103\n20 100\n");
  EXPECT_EQ(r.output, "1:h\r\n10 100\r\n5 101\r\n20 100\r\n");
  EXPECT_EQ(r.log, (Lines{"Input Line 1 was 1:h", "Extract K is done"}));
  EXPECT_TRUE(r.boxes.empty());
  EXPECT_EQ(r.outcome, RunOutcome::Completed);
  EXPECT_FALSE(r.errorLogged);
}

struct BoundsCase {
  const char* name;
  int64_t lowerK;
  int64_t upperK;
  const char* kLines;  // after the header line "1:h"
  const char* kept;
};

class BoundsTest : public SplitFixture, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoundsTest, WritesTheHeaderAndTheLinesThatPass) {
  const BoundsCase& c = GetParam();
  lowerK = c.lowerK;
  upperK = c.upperK;
  SplitResult r = Split(SplitOp::ExtractK, std::string("1:h\n") + c.kLines);
  EXPECT_EQ(r.output, Crlf(std::string("1:h\n") + c.kept));
  EXPECT_EQ(r.log, (Lines{"Input Line 1 was 1:h", "Extract K is done"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundsTest,
    ::testing::Values(
        BoundsCase{"EqualBounds", 12, 12, "10 100\n12 100\n3 102\n6 101\n13 100\n", "12 100\n3 102\n6 101\n"},
        BoundsCase{"LowerAboveUpper", 20, 10, "10 100\n15 100\n20 100\n", ""},
        // Zero bounds keep the lines of k 0 (the bounds of empty fields).
        BoundsCase{"ZeroBounds", 0, 0, "0 100\n5 100\n0 101\n-1 100\n", "0 100\n0 101\n"},
        BoundsCase{"NegativeLowerBound", -5, 0, "-6 100\n-5 100\n0 100\n1 100\n", "-5 100\n0 100\n"},
        // Bounds and k compare as signed numbers.
        BoundsCase{"SignedCompare", -10, 10, "-9223372036854775808 100\n-1 100\n11 100\n", "-1 100\n"},
        // Any order: the whole input is read, and the lines keep their order.
        BoundsCase{"Descending", 10, 30, "40 100\n30 100\n20 100\n10 100\n5 100\n",
                   "30 100\n20 100\n10 100\n"},
        BoundsCase{"NBelowBaseIsAsWritten", 3, 3, "1 100\n3 99\n", "3 99\n"},
        BoundsCase{"ShiftOf64OrMoreGivesZero", 0, 0, "1 100\n3 164\n", "3 164\n"},
        // A line without numbers keeps the k of the line before it, normalised as that one was.
        BoundsCase{"LineWithoutNumbersRepeatsK", 10, 10, "1 100\n5 101\n\n7 100\n  \n", "5 101\n\n"},
        // Also after a stretch of typical lines that a line with a control character ends.
        BoundsCase{"LineWithoutNumbersAfterTypicalLinesRepeatsK", 10, 60,
                   "1 100\n50 100\nx\x01\n70 100\ny\x01\n", "50 100\nx\x01\n"},
        // A line with a k alone is tested with that k as written, whatever the n of the line before.
        BoundsCase{"KAloneIsAsWritten", 5, 5, "1 100\n3 101\n5\n", "5\n"},
        // A first k line without both numbers leaves the missing ones at 0.
        BoundsCase{"FirstKLineWithoutN", 6, 6, "7\n3 1\n", "3 1\n"},
        BoundsCase{"BlankFirstKLine", 0, 0, "\n5 0\n0 3\n", "\n0 3\n"},
        // Lines are written as read.
        BoundsCase{"WrittenAsRead", 0, 100, " 7\t100 trailing\n8 100", " 7\t100 trailing\n8 100"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExtractKTest, HeaderWithoutKLinesIsReportedAndKept) {
  SplitResult r = Split(SplitOp::ExtractK, "1:h\n");
  EXPECT_EQ(r.log, (Lines{"Input Line 1 was 1:h", "Vantrel Input File is empty"}));
  EXPECT_EQ(r.output, "1:h\r\n");
  EXPECT_NE(r.outcome, RunOutcome::Completed);
  EXPECT_FALSE(r.errorLogged);

  r = Split(SplitOp::ExtractK, "1:hh");
  EXPECT_EQ(r.log, (Lines{"Input Line 1 was 1:h", "Vantrel Input File is empty"}));
  EXPECT_EQ(r.output, "1:hh");
}

TEST_F(ExtractKTest, WriteErrorIsReportedAlsoWhenTheRunEndsEarly) {
  KELVARA_LINUX_ONLY("/dev/full");
  // The header line reaches the output before the missing k lines end the run.
  out = "/dev/full";
  SplitResult r = Split(SplitOp::ExtractK, "5:a\n");
  EXPECT_EQ(r.log, (Lines{"Input Line 1 was 5:a", "Vantrel Input File is empty",
                          "*E* Write error No space left on device"}));
  EXPECT_TRUE(r.errorLogged);
  EXPECT_NE(r.outcome, RunOutcome::Completed);
}

#ifndef _WIN32  // the I/O fault interposition replaces the C library calls of Linux
TEST_F(ExtractKTest, ReadErrorOnTheFirstKLineIsNotAnEmptyFile) {
  dir.Write("in.txt", Crlf("5:a\n10 10\n"));
  ReadFault fault(in, Crlf("5:a\n").size());
  SplitResult r = Run(SplitOp::ExtractK);
  EXPECT_EQ(r.log, (Lines{"Input Line 1 was 5:a", "*E* Read error Input/output error"}));
  EXPECT_TRUE(r.errorLogged);
  EXPECT_NE(r.outcome, RunOutcome::Completed);
}
#endif

// --- Progress: a step is one k line read; the header line is not one ------------------------------------

TEST_F(ExtractKTest, ProgressLineShowsOnlyTheLatestCount) {
  lowerK = 100001;
  upperK = 100003;
  SplitResult r = Split(SplitOp::ExtractK, "5:a\n" + KLines(1, 250000));
  EXPECT_EQ(r.progress, (Lines{"Processed 100000 input lines.", "Processed 200000 input lines."}));
  EXPECT_EQ(r.said, (Lines{"log: Input Line 1 was 5:a", "snapshot", "progress: 100000", "progress: 200000",
                           "log: Extract K is done"}));
  EXPECT_EQ(r.output, Crlf("5:a\n100001 10\n100002 10\n100003 10\n"));
}

TEST_F(ExtractKTest, FirstProgressLineComesAtTheHundredThousandthKLine) {
  SplitResult r = Split(SplitOp::ExtractK, "5:a\n" + KLines(1, 99999));
  EXPECT_TRUE(r.progress.empty());
  r = Split(SplitOp::ExtractK, "5:a\n" + KLines(1, 100000));
  EXPECT_EQ(r.progress, Lines{"Processed 100000 input lines."});
  EXPECT_EQ(r.log.back(), "Extract K is done");
}

}  // namespace
}  // namespace kelvara::testing
