// Set New P and Extract K run as plain calls: a request of plain values and a recording reporter, no
// view or form. What each says, in order, with the frame's steps, its progress lines and its stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operation/extract_k.h"
#include "operation/set_new_p.h"
#include "support/recording_reporter.h"
#include "support/scratch_dir.h"

namespace kelvara::testing {
namespace {

using Lines = std::vector<std::string>;

// A header and `count` k lines 1 10, 2 10, ... in CR LF.
std::string Input(int count) {
  std::string text = "12:rest\r\n";
  for (int k = 1; k <= count; ++k) text += std::to_string(k) + " 10\r\n";
  return text;
}

TEST(OneFileOperations, SetNewPSaysItsLinesAndProgressAndWritesTheCopy) {
  ScratchDir dir;
  const std::string input = Input(250000);
  RecordingReporter reporter;
  const SetNewPRequest request{dir.Write("in.txt", input), dir / "out.txt", 7};
  EXPECT_EQ(RunSetNewP(request, reporter), RunOutcome::Completed);
  EXPECT_EQ(reporter.said, (Lines{"log: Input Line 1 was 12:rest", "log: Output Line 1 is 7:rest", "snapshot",
                                  "progress: 100000", "progress: 200000", "log: Split is done"}));
  ASSERT_EQ(reporter.progressBytes.size(), 2u);
  EXPECT_LT(reporter.progressBytes[0], reporter.progressBytes[1]);
  // The header's p, 12, becomes 7; the rest is as it was.
  const std::string out = ReadAll(request.outPath);
  EXPECT_EQ(out.substr(0, 1), "7");
  EXPECT_EQ(out.substr(1), input.substr(2));
}

TEST(OneFileOperations, ExtractKKeepsTheRangeAndStopsWhenAsked) {
  ScratchDir dir;
  const std::string in = dir.Write("in.txt", Input(250000));
  {
    RecordingReporter reporter;
    const ExtractKRequest request{in, dir / "range.txt", 3, 5};
    EXPECT_EQ(RunExtractK(request, reporter), RunOutcome::Completed);
    EXPECT_EQ(reporter.said, (Lines{"log: Input Line 1 was 12:rest", "snapshot", "progress: 100000",
                                    "progress: 200000", "log: Extract K is done"}));
    EXPECT_EQ(ReadAll(request.outPath), "12:rest\r\n3 10\r\n4 10\r\n5 10\r\n");
  }
  {
    // Asked before it starts, the run stops at its first look, at the first progress step, without a
    // closing line.
    RecordingReporter reporter;
    reporter.stop.Request();
    EXPECT_EQ(RunExtractK({in, dir / "stopped.txt", 0, 1000000}, reporter), RunOutcome::EndedEarly);
    EXPECT_EQ(reporter.said, (Lines{"log: Input Line 1 was 12:rest", "snapshot"}));
  }
}

TEST(OneFileOperations, TheFrameSpeaksThroughTheReporter) {
  ScratchDir dir;
  const std::string in = dir.Write("in.txt", "12:rest\r\n3 10\r\n");
  const std::string out = dir.Write("out.txt", "kept\n");
  const std::string missing = dir / "missing.txt";
  {
    RecordingReporter reporter;
    EXPECT_EQ(RunSetNewP({missing, out, 7}, reporter), RunOutcome::EndedEarly);
    const std::string text = missing + " - Vantrel input file 1 does not exist.";
    EXPECT_EQ(reporter.said, (Lines{"alert: " + text, "log: " + text}));
  }
  {
    RecordingReporter reporter;
    reporter.answer = false;
    EXPECT_EQ(RunExtractK({in, out, 0, 10}, reporter), RunOutcome::EndedEarly);
    EXPECT_EQ(reporter.said,
              (Lines{"ask: File " + out + " already exists, overwrite it?", "log: Merge aborted."}));
    EXPECT_EQ(ReadAll(out), "kept\n");
  }
  {
    RecordingReporter reporter;
    EXPECT_EQ(RunSetNewP({in, in, 7}, reporter), RunOutcome::EndedEarly);
    const std::string text =
        "*E* The output file " + in + " is the same file as the input file " + in + "; nothing was written.";
    EXPECT_EQ(reporter.said, (Lines{"alert: " + text, "error: " + text}));
  }
}

}  // namespace
}  // namespace kelvara::testing
