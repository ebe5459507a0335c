// Set New P: the header line gets the new p in front of its first ':', and every other line is
// copied as it was read, with DOS line ends on disk.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "operation/one_file_fixture.h"

namespace kelvara::testing {
namespace {

using Lines = std::vector<std::string>;

class SetNewPTest : public SplitFixture {};

TEST_F(SetNewPTest, RewritesTheHeaderAndCopiesEveryOtherLine) {
  newP = 9999;
  SplitResult r = Split(SplitOp::SetNewP, "12:rest\n10 100\n\n20 100\n");
  EXPECT_EQ(r.output, "9999:rest\r\n10 100\r\n\r\n20 100\r\n");
  EXPECT_EQ(r.log, (Lines{"Input Line 1 was 12:rest", "Output Line 1 is 9999:rest", "Split is done"}));
  EXPECT_TRUE(r.boxes.empty());
  EXPECT_EQ(r.outcome, RunOutcome::Completed);
  EXPECT_FALSE(r.errorLogged);
}

struct NewPCase {
  int64_t newP;
  const char* header;  // line 1 of the input
  const char* rewritten;
};

class NewPTest : public SplitFixture, public ::testing::WithParamInterface<NewPCase> {};

TEST_P(NewPTest, ReplacesEverythingBeforeTheFirstColon) {
  const NewPCase& c = GetParam();
  newP = c.newP;
  SplitResult r = Split(SplitOp::SetNewP, std::string(c.header) + "\n3 10\n");
  EXPECT_EQ(r.output, std::string(c.rewritten) + "\r\n3 10\r\n");
  EXPECT_EQ(r.log, (Lines{"Input Line 1 was " + std::string(c.header),
                          "Output Line 1 is " + std::string(c.rewritten), "Split is done"}));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, NewPTest,
    ::testing::Values(
        // Any p goes in as a signed 64-bit number: 0, negative, the extremes.
        NewPCase{0, "12:rest", "0:rest"}, NewPCase{-5, "12:rest", "-5:rest"},
        NewPCase{42, "12:rest", "42:rest"},
        NewPCase{std::numeric_limits<int64_t>::max(), "12:rest", "9223372036854775807:rest"},
        NewPCase{std::numeric_limits<int64_t>::min(), "12:rest", "-9223372036854775808:rest"},
        // Only the text before the first ':' goes, whatever it is; the rest stays as it was.
        NewPCase{7, "12:34:56", "7:34:56"}, NewPCase{7, "abc:def", "7:def"}, NewPCase{7, "123:", "7:"},
        NewPCase{7, " 12 x:y", "7:y"}));

TEST_F(SetNewPTest, HeaderAloneGivesTheRewrittenHeaderAlone) {
  SplitResult r = Split(SplitOp::SetNewP, "12:rest\n");
  EXPECT_EQ(r.output, "9999:rest\r\n");
  EXPECT_EQ(r.log.back(), "Split is done");

  // Without its line end the header is copied without one, and quoted less its last character.
  r = Split(SplitOp::SetNewP, "12:rest");
  EXPECT_EQ(r.output, "9999:rest");
  EXPECT_EQ(r.log, (Lines{"Input Line 1 was 12:res", "Output Line 1 is 9999:res", "Split is done"}));
}

TEST_F(SetNewPTest, OverlongHeaderIsRewrittenWithinItsFirstRead) {
  // A read takes at most 389 characters: the ':' lies in the first, the rest of the line follows as
  // the next line and is copied straight after it.
  const std::string tail(500, 'x');
  SplitResult r = Split(SplitOp::SetNewP, "12:" + tail + "\n10 10\n");
  EXPECT_EQ(r.output, "9999:" + tail + "\r\n10 10\r\n");
  EXPECT_EQ(r.log, (Lines{"Input Line 1 was 12:" + std::string(385, 'x'),
                          "Output Line 1 is 9999:" + std::string(385, 'x'), "Split is done"}));
}

TEST_F(SetNewPTest, LinesAreCopiedAsReadAndNeverFused) {
  struct Case {
    const char* name;
    std::string input;  // bytes on disk
    std::string output;
  };
  const std::string longLine = "7 10 " + std::string(1000, 'y');
  static const char kNulLine[] = "1:h\r\n7 1\0 junk\r\n8 10\r\n";
  const Case cases[] = {
      {"whitespace and trailing text", "1:h\r\n 7\t10 trailing\r\n\r\n  \r\n",
       "9999:h\r\n 7\t10 trailing\r\n\r\n  \r\n"},
      {"a line longer than one read", "1:h\r\n" + longLine + "\r\n8 10\r\n",
       "9999:h\r\n" + longLine + "\r\n8 10\r\n"},
      // Text mode: a bare LF ends a line too and is written as CR LF; a CR before other text stays.
      {"bare LF and lone CR", "1:h\n7 10\n5\r6 10\r\n", "9999:h\r\n7 10\r\n5\r6 10\r\n"},
      {"last line without line end", "1:h\r\n7 10\r\n8 10", "9999:h\r\n7 10\r\n8 10"},
      // Ctrl-Z ends the file.
      {"Ctrl-Z",
       "1:h\r\n7 10\r\n\x1a"
       "8 10\r\n",
       "9999:h\r\n7 10\r\n"},
      // A NUL ends the text of its read; the next line still starts on a line of its own.
      {"NUL", std::string(kNulLine, sizeof kNulLine - 1), "9999:h\r\n7 1\r\n8 10\r\n"},
  };
  for (const Case& c : cases) {
    dir.Write("in.txt", c.input);
    SplitResult r = Run(SplitOp::SetNewP);
    EXPECT_EQ(r.output, c.output) << c.name;
    EXPECT_EQ(r.log.back(), "Split is done") << c.name;
  }
}

// --- Progress: a step is one line written, line 1 included ---------------------------------------------

TEST_F(SetNewPTest, ProgressLineShowsOnlyTheLatestCount) {
  const std::string lines = KLines(1, 249999);
  SplitResult r = Split(SplitOp::SetNewP, "5:a\n" + lines);
  EXPECT_EQ(r.progress, (Lines{"Processed 100000 input lines.", "Processed 200000 input lines."}));
  EXPECT_EQ(r.said, (Lines{"log: Input Line 1 was 5:a", "log: Output Line 1 is 9999:a", "snapshot",
                           "progress: 100000", "progress: 200000", "log: Split is done"}));
  EXPECT_EQ(r.output, Crlf("9999:a\n" + lines));
}

TEST_F(SetNewPTest, FirstProgressLineComesAtTheHundredThousandthLine) {
  SplitResult r = Split(SplitOp::SetNewP, "5:a\n" + KLines(1, 99998));
  EXPECT_TRUE(r.progress.empty());
  r = Split(SplitOp::SetNewP, "5:a\n" + KLines(1, 99999));
  EXPECT_EQ(r.progress, Lines{"Processed 100000 input lines."});
  EXPECT_EQ(r.log.back(), "Split is done");
}

// Lines that end in CR LF are copied in runs, the others one by one: every seventh line here ends in a
// lone LF, so runs and single lines alternate, also around the progress lines, and the count must not
// notice.
TEST_F(SetNewPTest, MixedLineEndsCountAndCopyAlike) {
  std::string text = "5:a\r\n";
  std::string expected = "9999:a\r\n";
  for (int line = 2; line <= 250000; ++line) {
    const std::string k = std::to_string(line) + " 10";
    text += k + (line % 7 == 0 ? "\n" : "\r\n");
    expected += k + "\r\n";
  }
  dir.Write("in.txt", text);
  SplitResult r = Run(SplitOp::SetNewP);
  EXPECT_EQ(r.progress, (Lines{"Processed 100000 input lines.", "Processed 200000 input lines."}));
  EXPECT_EQ(r.output, expected);
  EXPECT_EQ(r.log.back(), "Split is done");
}

}  // namespace
}  // namespace kelvara::testing
