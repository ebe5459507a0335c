// The two-input merge frame as all three merges run it: checks, opens and queries, header lines
// and the p choice, first k lines and the n check, the rolling progress line, and the guards that keep
// an output from destroying an input or from passing a failed write off as success.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "merge/merge_fixture.h"
#include "merge/merge_steps.h"
#include "support/linux_only.h"

namespace kelvara::testing {
namespace {

using Lines = std::vector<std::string>;

const char kInput1[] = "5:a\n10 10\n20 10\n";
const char kInput2[] = "7:b\n10 10\n30 10\n";

class FrameTest : public MergeFixture, public ::testing::WithParamInterface<Mode> {
 protected:
  Mode mode() const { return GetParam(); }
  // A missing input or a failed open: the same text in a plain message box and in the log, and
  // nothing written anywhere.
  void ExpectReport(const MergeResult& r, const std::string& text) {
    EXPECT_EQ(r.log, Lines{text});
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0].kind, "alert");
    EXPECT_EQ(r.boxes[0].text, text);
    EXPECT_NE(r.outcome, RunOutcome::Completed);
  }
};

std::string ModeParamName(const ::testing::TestParamInfo<Mode>& info) { return ModeName(info.param); }

TEST_P(FrameTest, MissingInput1IsReportedAndNothingIsCreated) {
  for (const std::string& path : {std::string(), dir / "missing.txt"}) {
    in1 = path;
    in2 = dir / "also-missing.txt";  // only the first failure is reported
    MergeResult r = Run(mode());
    ExpectReport(r, path + " - Vantrel input file 1 does not exist.");
    EXPECT_FALSE(r.outputExists);
    EXPECT_FALSE(r.logFileExists);
  }
}

TEST_P(FrameTest, MissingInput2IsReportedAfterInput1Opened) {
  dir.Write("in1.txt", kInput1);
  for (const std::string& path : {std::string(), dir / "missing.txt"}) {
    in2 = path;
    MergeResult r = Run(mode());
    ExpectReport(r, path + " - Vantrel input file 2 does not exist.");
    EXPECT_FALSE(r.outputExists);
  }
}

TEST_P(FrameTest, InputThatCannotBeOpenedIsReportedWithTheSystemText) {
  KELVARA_LINUX_ONLY("the C library's message texts");
  std::filesystem::create_directory(dir / "folder");
  in1 = dir / "folder";
  MergeResult r = Run(mode());
  ExpectReport(r, "Unable to open Vantrel input file 1" + in1 + ".  Is a directory");

  dir.Write("in1.txt", kInput1);
  in1 = dir / "in1.txt";
  in2 = dir / "folder";
  r = Run(mode());
  ExpectReport(r, "Unable to open Vantrel input file 2" + in2 + ".  Is a directory");
  EXPECT_FALSE(r.outputExists);
}

TEST_P(FrameTest, DecliningTheOutputQueryLeavesBothOutputsUntouched) {
  dir.Write("in1.txt", kInput1);
  dir.Write("in2.txt", kInput2);
  dir.Write("out.txt", "old output");
  dir.Write("dropped.txt", "old log");
  answer = false;
  MergeResult r = Run(mode());
  EXPECT_EQ(r.log, Lines{"Merge aborted."});
  ASSERT_EQ(r.boxes.size(), 1u);  // the decline line has no box of its own
  EXPECT_EQ(r.boxes[0].kind, "ask");
  EXPECT_EQ(r.boxes[0].text, "File " + out + " already exists, overwrite it?");
  EXPECT_EQ(r.output, "old output");
  EXPECT_EQ(r.logFile, "old log");
  EXPECT_NE(r.outcome, RunOutcome::Completed);
}

TEST_P(FrameTest, ActivityLogFileIsAskedForAfterTheOutputAndOnlyByTheIntersections) {
  dir.Write("in1.txt", kInput1);
  dir.Write("in2.txt", kInput2);
  dir.Write("dropped.txt", "old log");
  answer = false;
  MergeResult r = Run(mode());
  if (!UsesLogFile(mode())) {
    // Union neither asks about the file nor touches it.
    EXPECT_TRUE(r.boxes.empty());
    EXPECT_EQ(r.log.back(), "Merge union done.");
    EXPECT_EQ(r.logFile, "old log");
    return;
  }
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0].text, "File " + logFile + " already exists, overwrite it?");
  EXPECT_EQ(r.log, Lines{"Merge aborted."});
  // Both queries come before either file is opened.
  EXPECT_FALSE(r.outputExists);
  EXPECT_EQ(r.logFile, "old log");

  dir.Write("out.txt", "old output");
  answer = true;
  r = Run(mode());
  ASSERT_EQ(r.boxes.size(), 2u);
  EXPECT_EQ(r.boxes[0].text, "File " + out + " already exists, overwrite it?");
  EXPECT_EQ(r.boxes[1].text, "File " + logFile + " already exists, overwrite it?");
  EXPECT_EQ(r.outcome, RunOutcome::Completed);
}

TEST_P(FrameTest, OutputThatCannotBeOpenedIsReported) {
  KELVARA_LINUX_ONLY("the C library's message texts");
  dir.Write("in1.txt", kInput1);
  dir.Write("in2.txt", kInput2);
  out = dir / "no-such-folder/out.txt";
  MergeResult r = Run(mode());
  ExpectReport(r, "Unable to open Vantrel output file " + out + ".  No such file or directory");
  EXPECT_FALSE(r.logFileExists);  // opened after the output

  // A folder exists, so the query comes first and the open fails after it.
  std::filesystem::create_directory(dir / "folder");
  out = dir / "folder";
  r = Run(mode());
  ASSERT_EQ(r.boxes.size(), 2u);
  EXPECT_EQ(r.boxes[0].kind, "ask");
  EXPECT_EQ(r.boxes[1].kind, "alert");
  EXPECT_EQ(r.boxes[1].text, "Unable to open Vantrel output file " + out + ".  Is a directory");
  EXPECT_EQ(r.log, Lines{r.boxes[1].text});
}

TEST_P(FrameTest, ActivityLogFileThatCannotBeOpenedIsReported) {
  KELVARA_LINUX_ONLY("the C library's message texts");
  if (!UsesLogFile(mode())) GTEST_SKIP() << "Union has no activity log file";
  dir.Write("in1.txt", kInput1);
  dir.Write("in2.txt", kInput2);
  logFile = dir / "no-such-folder/dropped.txt";
  MergeResult r = Run(mode());
  ExpectReport(r, "Unable to open log file " + logFile + ".  No such file or directory");
}

// --- Header lines, first k lines and the n check -------------------------------------------------

struct ContentCase {
  const char* name;
  const char* input1;
  const char* input2;
  Lines log;           // after the opening line
  const char* output;  // as LF text
};

class FrameContentTest : public MergeFixture,
                         public ::testing::WithParamInterface<std::tuple<Mode, ContentCase>> {};

TEST_P(FrameContentTest, EndsWithTheReportAndKeepsWhatWasWritten) {
  const auto& [mode, c] = GetParam();
  MergeResult r = Merge(mode, c.input1, c.input2);
  Lines expected{OpeningLine(mode)};
  expected.insert(expected.end(), c.log.begin(), c.log.end());
  EXPECT_EQ(r.log, expected);
  EXPECT_TRUE(r.boxes.empty());
  EXPECT_EQ(r.output, Crlf(c.output));
  // The intersections' activity log file was opened, and nothing reached it.
  EXPECT_EQ(r.logFileExists, UsesLogFile(mode));
  EXPECT_EQ(r.logFile, "");
  EXPECT_NE(r.outcome, RunOutcome::Completed);
  EXPECT_FALSE(r.errorLogged);
}

INSTANTIATE_TEST_SUITE_P(
    AllModes, FrameContentTest,
    ::testing::Combine(
        ::testing::Values(Mode::Union, Mode::Intersect, Mode::NotIntersect),
        ::testing::Values(
            ContentCase{"Input1Empty", "", kInput2, {"Vantrel Input File 1 is empty"}, ""},
            ContentCase{"Input2Empty", kInput1, "", {"Vantrel Input File 2 is empty"}, ""},
            ContentCase{"BothEmpty", "", "", {"Vantrel Input File 1 is empty"}, ""},
            ContentCase{"Input1NoColon",
                        "12345\n10 10\n",
                        kInput2,
                        {"Vantrel Input File 1 line 1 is invalid format"},
                        ""},
            ContentCase{"Input1ColonFirst",
                        ":12\n10 10\n",
                        kInput2,
                        {"Vantrel Input File 1 line 1 is invalid format"},
                        ""},
            ContentCase{"Input2NoColon",
                        kInput1,
                        "7\n10 10\n",
                        {"Vantrel Input File 2 line 1 is invalid format"},
                        ""},
            // Both headers are read before either is checked for its format.
            ContentCase{
                "Input1InvalidInput2Empty", "12345\n10 10\n", "", {"Vantrel Input File 2 is empty"}, ""},
            ContentCase{"Input1HeaderOnly",
                        "5:a\n",
                        kInput2,
                        {"Using p=7 from file 2, 7:b", "Vantrel Input File 1 contains no k's"},
                        "7:b\n"},
            ContentCase{"Input2HeaderOnly",
                        kInput1,
                        "7:b\n",
                        {"Using p=7 from file 2, 7:b", "Vantrel Input File 2 contains no k's"},
                        "7:b\n"},
            // A header without its line end is copied as it is and quoted less its last character.
            ContentCase{"Input1HeaderWithoutLineEnd",
                        "9:ab",
                        kInput2,
                        {"Using p=9 from file 1, 9:a", "Vantrel Input File 1 contains no k's"},
                        "9:ab"},
            ContentCase{"DifferentN",
                        "5:a\n10 40\n",
                        "7:b\n10 41\n",
                        {"Using p=7 from file 2, 7:b", "Input files do not have the same n value."},
                        "7:b\n"},
            // A first k line without numbers has base n 0.
            ContentCase{"BlankFirstKLine",
                        "5:a\n\n10 5\n",
                        "7:b\n7 5\n",
                        {"Using p=7 from file 2, 7:b", "Input files do not have the same n value."},
                        "7:b\n"})),
    [](const auto& info) {
      return std::string(ModeName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

struct PChoiceCase {
  const char* header1;
  const char* header2;
  bool keepLarger;
  const char* usingLine;
  int chosen;  // 1 or 2
};

class PChoiceTest : public MergeFixture, public ::testing::WithParamInterface<PChoiceCase> {};

TEST_P(PChoiceTest, WritesTheChosenHeaderAndNamesIt) {
  const PChoiceCase& c = GetParam();
  keepLarger = c.keepLarger;
  const std::string text1 = std::string(c.header1) + "\n10 10\n";
  const std::string text2 = std::string(c.header2) + "\n10 10\n";
  MergeResult r = Merge(Mode::Union, text1, text2);
  EXPECT_EQ(r.log, (Lines{"Merging Vantrel input files by union.", c.usingLine, "Merge union done."}));
  EXPECT_EQ(r.output, Crlf(std::string(c.chosen == 1 ? c.header1 : c.header2) + "\n10 10\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Headers, PChoiceTest,
    ::testing::Values(PChoiceCase{"10:a", "20:b", true, "Using p=20 from file 2, 20:b", 2},
                      PChoiceCase{"10:a", "20:b", false, "Using p=10 from file 1, 10:a", 1},
                      PChoiceCase{"20:a", "10:b", true, "Using p=20 from file 1, 20:a", 1},
                      PChoiceCase{"20:a", "10:b", false, "Using p=10 from file 2, 10:b", 2},
                      // Equal p: input 1's header either way.
                      PChoiceCase{"7:a", "7:b", true, "Using p=7 from file 1, 7:a", 1},
                      PChoiceCase{"7:a", "7:b", false, "Using p=7 from file 1, 7:a", 1},
                      // Letters before the colon read as p 0.
                      PChoiceCase{"abc:x", "1:y", true, "Using p=1 from file 2, 1:y", 2},
                      PChoiceCase{"abc:x", "1:y", false, "Using p=0 from file 1, abc:x", 1},
                      // A negative p wins when the smaller is kept.
                      PChoiceCase{"3:x", "-5:y", false, "Using p=-5 from file 2, -5:y", 2},
                      PChoiceCase{"3:x", "-5:y", true, "Using p=3 from file 1, 3:x", 1},
                      // p beyond 64 bits saturates; p is compared as a signed 64-bit number.
                      PChoiceCase{"99999999999999999999:x", "1:y", true,
                                  "Using p=9223372036854775807 from file 1, 99999999999999999999:x", 1},
                      PChoiceCase{"-99999999999999999999:x", "1:y", false,
                                  "Using p=-9223372036854775808 from file 1, -99999999999999999999:x", 1},
                      PChoiceCase{"12:34:56", "11:b", true, "Using p=12 from file 1, 12:34:56", 1}));

// --- The rolling progress line ---------------------------------------------------------------------

TEST_P(FrameTest, ProgressLineShowsOnlyTheLatestCount) {
  // Identical inputs: every step consumes one line of each, in every mode.
  const std::string lines = KLines(1, 250000);
  MergeResult r = Merge(mode(), "5:a\n" + lines, "5:b\n" + lines);
  const std::string closing =
      mode() == Mode::Union ? "Merge union done." : "Merge done, 0 Ks removed File 1, 0 Ks removed file 2";
  EXPECT_EQ(r.progress, (Lines{"Processed 100000 input lines.", "Processed 200000 input lines."}));
  // The snapshot under the progress line holds the header lines; the closing line comes after it.
  EXPECT_EQ(r.said, (Lines{"log: " + OpeningLine(mode()), "log: Using p=5 from file 1, 5:a", "snapshot",
                           "progress: 100000", "progress: 200000", "log: " + closing}));
  EXPECT_EQ(r.output, Crlf("5:a\n" + lines));
  EXPECT_EQ(r.outcome, RunOutcome::Completed);
}

TEST_P(FrameTest, FirstProgressLineComesAtStep100000) {
  MergeResult r = Merge(mode(), "5:a\n" + KLines(1, 99999), "5:b\n" + KLines(1, 99999));
  EXPECT_TRUE(r.progress.empty());
  r = Merge(mode(), "5:a\n" + KLines(1, 100000), "5:b\n" + KLines(1, 100000));
  EXPECT_EQ(r.progress, Lines{"Processed 100000 input lines."});
  EXPECT_EQ(r.log.size(), 3u);  // opening, "Using p=", closing
}

// --- An output never overwrites an input -------------------------------------------------------------

TEST_P(FrameTest, OutputNamingAnInputIsRefusedBeforeAnythingIsWritten) {
  dir.Write("in1.txt", kInput1);
  dir.Write("in2.txt", kInput2);
  std::filesystem::create_hard_link(in2, (dir / "link-to-in2.txt"));
  std::filesystem::create_directory(dir / "sub");
  struct Alias {
    std::string output;
    std::string role;
    std::string input;
  };
  const Alias aliases[] = {{in1, "input file 1", in1},
                           {dir / "sub/../in1.txt", "input file 1", in1},
                           {dir / "./in2.txt", "input file 2", in2},
                           {dir / "link-to-in2.txt", "input file 2", in2}};
  for (const Alias& alias : aliases) {
    out = alias.output;
    MergeResult r = Run(mode());
    const std::string text = "*E* The output file " + alias.output + " is the same file as the " +
                             alias.role + " " + alias.input + "; nothing was written.";
    EXPECT_EQ(r.log, Lines{text}) << alias.output;
    ASSERT_EQ(r.boxes.size(), 1u);  // no overwrite query
    EXPECT_EQ(r.boxes[0].kind, "alert");
    EXPECT_EQ(r.boxes[0].text, text);
    EXPECT_TRUE(r.errorLogged);
    EXPECT_NE(r.outcome, RunOutcome::Completed);
    EXPECT_EQ(ReadAll(in1), kInput1);
    EXPECT_EQ(ReadAll(in2), kInput2);
    EXPECT_FALSE(FileExists(logFile));
  }
}

TEST_P(FrameTest, ActivityLogFileNamingAnInputOrTheOutputIsRefused) {
  if (!UsesLogFile(mode())) GTEST_SKIP() << "Union has no activity log file";
  dir.Write("in1.txt", kInput1);
  dir.Write("in2.txt", kInput2);
  struct Alias {
    std::string logFile;
    std::string role;
    std::string other;
  };
  const Alias aliases[] = {{dir / "./in1.txt", "input file 1", in1},
                           {in2, "input file 2", in2},
                           // Neither exists yet: the names still resolve to one file.
                           {dir / "./out.txt", "output file", out}};
  for (const Alias& alias : aliases) {
    logFile = alias.logFile;
    MergeResult r = Run(mode());
    EXPECT_EQ(r.log, Lines{"*E* The activity log file " + alias.logFile + " is the same file as the " +
                           alias.role + " " + alias.other + "; nothing was written."});
    EXPECT_EQ(r.boxes.size(), 1u);
    EXPECT_FALSE(r.outputExists);
    EXPECT_EQ(ReadAll(in1), kInput1);
    EXPECT_EQ(ReadAll(in2), kInput2);
  }
  // An existing output is not emptied either.
  dir.Write("out.txt", "old output");
  logFile = out;
  MergeResult r = Run(mode());
  EXPECT_EQ(r.log.size(), 1u);
  EXPECT_EQ(r.output, "old output");
}

// --- A failed write is not success -----------------------------------------------------------------

TEST_P(FrameTest, FullOutputIsAWriteErrorWithoutClosingLine) {
  KELVARA_LINUX_ONLY("/dev/full");
  for (const std::string& lines : {KLines(1, 3), KLines(1, 250000)}) {
    dir.Write("in1.txt", "5:a\n" + lines);
    dir.Write("in2.txt", "5:b\n" + lines);
    out = "/dev/full";
    MergeResult r = Run(mode());
    ASSERT_FALSE(r.log.empty());
    EXPECT_EQ(r.log.back(), "*E* Write error No space left on device");
    EXPECT_EQ(r.log.size(), 3u);  // opening, "Using p=", the error
    EXPECT_TRUE(r.errorLogged);
    EXPECT_NE(r.outcome, RunOutcome::Completed);
  }
}

TEST_P(FrameTest, FullActivityLogFileIsAWriteErrorWithoutClosingLine) {
  KELVARA_LINUX_ONLY("/dev/full");
  if (!UsesLogFile(mode())) GTEST_SKIP() << "Union has no activity log file";
  logFile = "/dev/full";
  MergeResult r = Merge(mode(), kInput1, kInput2);
  EXPECT_EQ(r.log, (Lines{OpeningLine(mode()), "Using p=7 from file 2, 7:b",
                          "*E* Write error No space left on device"}));
  EXPECT_EQ(r.output, Crlf("7:b\n10 10\n"));
  EXPECT_NE(r.outcome, RunOutcome::Completed);
}

TEST_P(FrameTest, WriteErrorIsReportedAlsoWhenTheRunEndsEarly) {
  KELVARA_LINUX_ONLY("/dev/full");
  // The header reaches the output before the first k lines are read.
  out = "/dev/full";
  MergeResult r = Merge(mode(), "5:a\n", kInput2);
  EXPECT_EQ(r.log,
            (Lines{OpeningLine(mode()), "Using p=7 from file 2, 7:b", "Vantrel Input File 1 contains no k's",
                   "*E* Write error No space left on device"}));
  EXPECT_TRUE(r.errorLogged);
}

// No run here drops 2^31 k's; the count that the intersect modes keep and the closing line that prints it
// are checked at the edge of the 32-bit range instead, as a run over billions of lines would reach it.
TEST(MergeClosingLine, RemovedCountsGoOnPastTheThirtyTwoBitRange) {
  merge::LoopResult result;
  result.removed1 = std::numeric_limits<int32_t>::max();
  ++result.removed1;  // one more drop
  for (int i = 0; i < 3; ++i) result.removed2 += std::numeric_limits<int32_t>::max();
  EXPECT_EQ(merge::RemovedCountsLine(result),
            "Merge done, 2147483648 Ks removed File 1, 6442450941 Ks removed file 2");
}

INSTANTIATE_TEST_SUITE_P(AllModes, FrameTest,
                         ::testing::Values(Mode::Union, Mode::Intersect, Mode::NotIntersect), ModeParamName);

}  // namespace
}  // namespace kelvara::testing
