// The merge frame's steps as plain calls: what each says of input N, how the two ways of naming errors
// differ, the p choice over any number of inputs, and the order of the output checks. The operations'
// own tests show the steps in each operation's order.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "fileio/error_text.h"
#include "fileio/text_file.h"
#include "merge/merge_frame.h"
#include "operation/messages.h"
#include "support/linux_only.h"
#include "support/recording_reporter.h"
#include "support/scratch_dir.h"

namespace kelvara::testing {
namespace {

using merge::ErrorNaming;
using merge::InputStart;
using merge::MergeFrame;
using Lines = std::vector<std::string>;

InputStart Start(std::string header, bool hasKLine = true, int32_t baseN = 10) {
  InputStart start;
  start.header = std::move(header);
  start.hasKLine = hasKLine;
  start.baseN = baseN;
  return start;
}

// Only the error fields are set; the rest keeps its defaults. The text is handed in rather than
// fetched from the C library, so the messages expected from it are the same on every platform.
InputStart FailedRead(const std::string& text) {
  InputStart start;
  start.readError = EIO;
  start.readErrorText = text;
  return start;
}

// The field chosen is a zero-based index into headers, while the messages count inputs from 1:
// chosen 1 means input 2.
struct ChoiceCase {
  const char* name;
  std::vector<const char*> headers;
  bool keepLargerP;
  size_t chosen;
};

class HeaderChoice : public ::testing::TestWithParam<ChoiceCase> {};

// ChooseHeader gets bare starts, so the choice rests on the header lines and the flag alone, and
// no input has to be opened.
TEST_P(HeaderChoice, TakesTheLargerOrSmallerPAndTiesGoToTheLowerNumberedInput) {
  const ChoiceCase& c = GetParam();
  std::vector<InputStart> starts;
  for (const char* header : c.headers) starts.push_back(Start(header));
  EXPECT_EQ(MergeFrame::ChooseHeader(starts, c.keepLargerP), c.chosen);
}

// The tied rows with three inputs tell "first of the tied" from "input 1": for p 3, 9, 9 with the
// larger kept the answer is index 1, neither 0 nor 2. The same holds for 7, 2, 2 with the smaller
// kept. The last row has four inputs and the winner at the end, so a choice that looked only at
// the first two would fail.
INSTANTIATE_TEST_SUITE_P(Cases, HeaderChoice,
                         ::testing::Values(ChoiceCase{"LargerSecond", {"5:a", "9:b"}, true, 1},
                                           ChoiceCase{"SmallerFirst", {"5:a", "9:b"}, false, 0},
                                           ChoiceCase{"TieOfTwo", {"7:a", "7:b"}, true, 0},
                                           ChoiceCase{"TieOfTwoSmaller", {"7:a", "7:b"}, false, 0},
                                           ChoiceCase{"LargestTiedLater", {"3:a", "9:b", "9:c"}, true, 1},
                                           ChoiceCase{"SmallestTiedLater", {"7:a", "2:b", "2:c"}, false, 1},
                                           ChoiceCase{"LargestLast", {"3:a", "4:b", "5:c", "6:d"}, true, 3}),
                         [](const auto& info) { return info.param.name; });

// What is said of an input that lacks a line 1 or a first k line, under each way of naming errors.
struct MissingCase {
  const char* name;
  ErrorNaming naming;
  bool kLine;  // the first k line is missing, not line 1
  // Takes precedence over kLine when the start is built: the start is then a failed read, and
  // kLine only selects which check is called.
  bool readError;
  bool stopped;
  // The complete list of what the reporter received; an empty list means that the check must fail
  // silently.
  Lines said;
};

class MissingStart : public ::testing::TestWithParam<MissingCase> {};

// The start is made by hand, so the empty file serves only to be opened. No row pairs NameTheFile
// with a failed read; NamedReadErrorsNameTheInputByItsNumber covers that.
TEST_P(MissingStart, SaysWhatIsMissingOfInputNOrTheFailedRead) {
  const MissingCase& c = GetParam();
  ScratchDir dir;
  const std::string path = dir.Write("in.txt", "");
  RecordingReporter reporter;
  MergeFrame frame(reporter, c.naming);
  // Input 3: the texts speak of any input by its number.
  for (int i = 0; i < 3; ++i) {
    merge::MergeInput in(path, i + 1);
    ASSERT_TRUE(frame.OpenInput(in));
  }
  // Requested only after the three opens, so that the stop bears on the check alone.
  if (c.stopped) reporter.stop.Request();
  // For a missing k line the header is a sound "5:a", which leaves the k line as the only thing
  // wrong.
  InputStart start = c.readError ? FailedRead("Input/output error") : Start(c.kLine ? "5:a" : "", false);
  EXPECT_FALSE(c.kLine ? frame.HasKLine(start, 3) : frame.HasHeader(start, 3));
  EXPECT_EQ(reporter.said, c.said);
}

// KLineReadFailed also has a stop pending and still expects its error: a stop silences the "is
// empty" and "contains no k's" lines, but not a failed read.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingStart,
    ::testing::Values(MissingCase{"Empty",
                                  ErrorNaming::SystemTextOnly,
                                  false,
                                  false,
                                  false,
                                  {"log: Vantrel Input File 3 is empty"}},
                      // A read ended by a stop says nothing about the input.
                      MissingCase{"EmptyAfterStop", ErrorNaming::SystemTextOnly, false, false, true, {}},
                      MissingCase{"NoKs",
                                  ErrorNaming::NameTheFile,
                                  true,
                                  false,
                                  false,
                                  {"log: Vantrel Input File 3 contains no k's"}},
                      MissingCase{"NoKsAfterStop", ErrorNaming::NameTheFile, true, false, true, {}},
                      MissingCase{"HeaderReadFailed",
                                  ErrorNaming::SystemTextOnly,
                                  false,
                                  true,
                                  false,
                                  {"error: *E* Read error Input/output error"}},
                      MissingCase{"KLineReadFailed",
                                  ErrorNaming::SystemTextOnly,
                                  true,
                                  true,
                                  true,
                                  {"error: *E* Read error Input/output error"}}),
    [](const auto& info) { return info.param.name; });

// The two-input merges look at each input's line 1 and first k line as soon as it is read: an input 1
// that ends the run keeps input 2 from being read (a pipe's writer need not have written anything).
TEST(MergeFrameReads, NoInputIsReadPastOneThatEndsTheRun) {
  ScratchDir dir;
  const std::string sound = dir.Write("sound.txt", "5:a\n1 10\n");
  struct Case {
    const char* in1;
    const char* said;
    // How far input 2 was read when the run ended: 0 if not even its header was, 1 if the header
    // was but not its first k line.
    uint64_t in2Reads;
  };
  // With an empty input 1, ReadHeaders fails before it turns to input 2, so the count stays 0.
  // With "5:a" alone both headers are read, which makes the count 1, and ReadKLines then fails on
  // input 1 and leaves it there.
  for (const Case& c : {Case{"", "log: Vantrel Input File 1 is empty", 0},
                        Case{"5:a\n", "log: Vantrel Input File 1 contains no k's", 1}}) {
    RecordingReporter reporter;
    MergeFrame frame(reporter, ErrorNaming::SystemTextOnly);
    merge::MergeInput in1(dir.Write("in1.txt", c.in1), 1);
    merge::MergeInput in2(sound, 2);
    ASSERT_TRUE(frame.OpenInput(in1) && frame.OpenInput(in2));
    std::array<merge::MergeInput*, 2> inputs{&in1, &in2};
    std::array<InputStart, 2> starts;
    // The && matters: ReadKLines may run only after ReadHeaders has succeeded, and the first case
    // ends before it.
    EXPECT_FALSE(frame.ReadHeaders(inputs, starts) &&
                 frame.ReadKLines(inputs, starts, merge::KWidth::SixtyFourBit));
    EXPECT_EQ(reporter.said.back(), c.said);
    EXPECT_EQ(in2.reads, c.in2Reads) << c.said;
  }
}

// An InputStart holds no path, so the frame must find the name from the number and the inputs it
// opened. Two inputs with different paths show that number 2 picks the second.
TEST(MergeFrameErrors, NamedReadErrorsNameTheInputByItsNumber) {
  ScratchDir dir;
  const std::string path1 = dir.Write("one.txt", "");
  const std::string path2 = dir.Write("two.txt", "");
  RecordingReporter reporter;
  MergeFrame frame(reporter, ErrorNaming::NameTheFile);
  merge::MergeInput in1(path1, 1);
  merge::MergeInput in2(path2, 2);
  ASSERT_TRUE(frame.OpenInput(in1) && frame.OpenInput(in2));
  EXPECT_FALSE(frame.HasHeader(FailedRead("Input/output error"), 2));
  EXPECT_EQ(reporter.said, Lines{"error: *E* Read error " + path2 + ": Input/output error"});
}

// The reason given to StopEarly must come first and the write error after it, so the user learns
// why the run ended even when closing the output fails as well.
TEST(MergeFrameErrors, FailedCloseAfterTheReasonSaysTheSystemTextOrNamesTheFile) {
  KELVARA_LINUX_ONLY("/dev/full");
  for (const ErrorNaming naming : {ErrorNaming::SystemTextOnly, ErrorNaming::NameTheFile}) {
    RecordingReporter reporter;
    MergeFrame frame(reporter, naming);
    TextFileC out("/dev/full");
    frame.AddOutput(out, "output file", text::kCannotOpenOutput);
    ASSERT_TRUE(frame.OpenOutputs());
    // Opening /dev/full succeeds and only writing to it fails, with ENOSPC, so there must be some
    // text for the close to fail on.
    out.GetFile()->Write("5:a\n");
    EXPECT_EQ(frame.StopEarly("why"), RunOutcome::EndedEarly);
    const std::string system = ErrorText(ENOSPC);
    EXPECT_EQ(reporter.said, (Lines{"log: why", naming == ErrorNaming::SystemTextOnly
                                                    ? "error: *E* Write error " + system
                                                    : "error: *E* Write error /dev/full: " + system}));
  }
}

// Only the second output fails here, so Complete has to look at the outcome of every close before
// it says "Merge done". It returns EndedEarly, and the error is the only line.
TEST(MergeFrameEnding, NoClosingLineAfterAFailedClose) {
  KELVARA_LINUX_ONLY("/dev/full");
  ScratchDir dir;
  RecordingReporter reporter;
  MergeFrame frame(reporter, ErrorNaming::SystemTextOnly);
  TextFileC out(dir / "out.txt");
  TextFileC log("/dev/full");
  frame.AddOutput(out, "output file", text::kCannotOpenOutput);
  frame.AddOutput(log, "activity log file", text::kCannotOpenLogFile);
  ASSERT_TRUE(frame.OpenOutputs());
  log.GetFile()->Write("The following k's were dropped.\n");
  EXPECT_EQ(frame.Complete("Merge done"), RunOutcome::EndedEarly);
  EXPECT_EQ(reporter.said, Lines{"error: *E* Write error " + ErrorText(ENOSPC)});
}

// The p values differ in both lists, which shows that only n counts. In the second list the n
// values are 10, 10, 11, so comparing just the first two inputs would miss the difference. The
// message names no input.
TEST(MergeFrameChecks, AnInputWhoseNDiffersFromTheFirstsEndsTheRun) {
  RecordingReporter reporter;
  MergeFrame frame(reporter, ErrorNaming::NameTheFile);
  const std::vector<InputStart> same{Start("5:a", true, 10), Start("6:b", true, 10), Start("7:c", true, 10)};
  EXPECT_TRUE(frame.HaveSameN(same));
  EXPECT_TRUE(reporter.said.empty());
  const std::vector<InputStart> third{Start("5:a", true, 10), Start("6:b", true, 10), Start("7:c", true, 11)};
  EXPECT_FALSE(frame.HaveSameN(third));
  EXPECT_EQ(reporter.said, Lines{"log: Input files do not have the same n value."});
}

// The single expected line also shows that the valid header was accepted without a word.
TEST(MergeFrameChecks, InvalidLine1OfInputNIsSaid) {
  RecordingReporter reporter;
  MergeFrame frame(reporter, ErrorNaming::NameTheFile);
  EXPECT_TRUE(frame.HasValidHeader(Start("5:a"), 4));
  EXPECT_FALSE(frame.HasValidHeader(Start("no colon"), 4));
  EXPECT_EQ(reporter.said, Lines{"log: Vantrel Input File 4 line 1 is invalid format"});
}

// Every output is checked against the inputs and the outputs before it before any question is asked,
// and nothing is opened before every question is answered.
class MergeFrameOutputs : public ::testing::Test {
 protected:
  // Checks an output and an activity log file of a run with one input.
  bool CheckOutputs(const std::string& outPath, const std::string& logPath) {
    merge::MergeInput in(dir.Write("in.txt", "5:a\n1 10\n"), 1);
    // The frame ends with this call, but the reporter belongs to the fixture, so a test can set
    // the answer beforehand and read what was said afterwards.
    MergeFrame frame(reporter, ErrorNaming::SystemTextOnly);
    EXPECT_TRUE(frame.OpenInput(in));
    TextFileC out(outPath);
    TextFileC log(logPath);
    // The order of the AddOutput calls is the order of the checks and questions; the log file is
    // therefore the one compared with an earlier output.
    frame.AddOutput(out, "output file", text::kCannotOpenOutput);
    frame.AddOutput(log, "activity log file", text::kCannotOpenLogFile);
    // OpenOutputs is not called, so files that existed before must still have their contents
    // afterwards.
    return frame.CheckOutputs();
  }

  ScratchDir dir;
  RecordingReporter reporter;
};

// The file exists and would normally lead to an overwrite question, so the absence of an "ask"
// line proves that the comparison comes first. The refusal is said twice, as a message box and as
// an error line.
TEST_F(MergeFrameOutputs, AnOutputNamingAnEarlierOutputIsRefusedBeforeAnyQuestion) {
  const std::string outPath = dir.Write("out.txt", "kept");
  EXPECT_FALSE(CheckOutputs(outPath, outPath));
  const std::string refusal = "*E* The activity log file " + outPath +
                              " is the same file as the output file " + outPath + "; nothing was written.";
  EXPECT_EQ(reporter.said, (Lines{"alert: " + refusal, "error: " + refusal}));
  EXPECT_EQ(ReadAll(outPath), "kept");
}

// Both files exist, so each would get its own question. After the first no, the log file is not
// asked about, and "Merge aborted." is the last line.
TEST_F(MergeFrameOutputs, QuestionsComeInTheOrderOfTheOutputsAndANoEndsThem) {
  const std::string outPath = dir.Write("out.txt", "kept");
  const std::string logPath = dir.Write("log.txt", "kept too");
  reporter.answer = false;
  EXPECT_FALSE(CheckOutputs(outPath, logPath));
  EXPECT_EQ(reporter.said,
            (Lines{"ask: File " + outPath + " already exists, overwrite it?", "log: Merge aborted."}));
  EXPECT_EQ(ReadAll(outPath), "kept");
  EXPECT_EQ(ReadAll(logPath), "kept too");
}

}  // namespace
}  // namespace kelvara::testing
