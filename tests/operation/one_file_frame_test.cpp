// The steps Set New P and Extract K share: existence check, opens and the overwrite query, the header
// check of line 1, and the guards that keep the output from destroying the input and a failed read or
// write from passing for success.
#include <gtest/gtest.h>

#include <filesystem>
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

const char kInput[] = "5:a\n10 10\n20 10\n";

class SplitFrameTest : public SplitFixture, public ::testing::WithParamInterface<SplitOp> {
 protected:
  SplitOp op() const { return GetParam(); }

  // A report of a missing input or a failed open: the same text in a plain message box and in the log.
  void ExpectReport(const SplitResult& r, const std::string& text) {
    EXPECT_EQ(r.log, Lines{text});
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0].kind, "alert");
    EXPECT_EQ(r.boxes[0].text, text);
    EXPECT_NE(r.outcome, RunOutcome::Completed);
  }

  // The log lines of a run that got past its header line, before any line of the loop.
  Lines HeaderLines(const std::string& header, const std::string& rewritten) const {
    if (op() == SplitOp::SetNewP) return {"Input Line 1 was " + header, "Output Line 1 is " + rewritten};
    return {"Input Line 1 was " + header};
  }
};

TEST_P(SplitFrameTest, MissingInputIsReportedAndNoOutputIsCreated) {
  for (const std::string& path : {std::string(), dir / "missing.txt"}) {
    in = path;
    SplitResult r = Run(op());
    ExpectReport(r, path + " - Vantrel input file 1 does not exist.");
    EXPECT_FALSE(r.outputExists);
  }
}

TEST_P(SplitFrameTest, InputThatCannotBeOpenedIsReportedWithTheSystemText) {
  KELVARA_LINUX_ONLY("the C library's message texts");
  std::filesystem::create_directory(dir / "folder");
  in = dir / "folder";
  SplitResult r = Run(op());
  // The lead-in ends in a full stop, and the path follows it directly.
  ExpectReport(r, "Unable to open Vantrel input file." + in + ".  Is a directory");
  EXPECT_FALSE(r.outputExists);
}

TEST_P(SplitFrameTest, DecliningTheQueryLeavesTheOutputUntouched) {
  dir.Write("in.txt", kInput);
  dir.Write("out.txt", "old output");
  answer = false;
  SplitResult r = Run(op());
  EXPECT_EQ(r.log, Lines{"Merge aborted."});
  ASSERT_EQ(r.boxes.size(), 1u);  // the decline line has no box of its own
  EXPECT_EQ(r.boxes[0].kind, "ask");
  EXPECT_EQ(r.boxes[0].text, "File " + out + " already exists, overwrite it?");
  EXPECT_EQ(r.output, "old output");
  EXPECT_NE(r.outcome, RunOutcome::Completed);

  // Yes replaces it.
  answer = true;
  r = Run(op());
  EXPECT_EQ(r.log.back(), SplitClosingLine(op()));
  EXPECT_NE(r.output, "old output");
}

TEST_P(SplitFrameTest, OutputThatCannotBeOpenedIsReported) {
  KELVARA_LINUX_ONLY("the C library's message texts");
  dir.Write("in.txt", kInput);
  out = dir / "no-such-folder/out.txt";
  SplitResult r = Run(op());
  // This lead-in ends in a blank.
  ExpectReport(r, "Unable to open Vantrel output file " + out + ".  No such file or directory");

  // A folder exists, so the query comes first and the open fails after it.
  std::filesystem::create_directory(dir / "folder");
  out = dir / "folder";
  r = Run(op());
  ASSERT_EQ(r.boxes.size(), 2u);
  EXPECT_EQ(r.boxes[0].kind, "ask");
  EXPECT_EQ(r.boxes[1].kind, "alert");
  EXPECT_EQ(r.boxes[1].text, "Unable to open Vantrel output file " + out + ".  Is a directory");
  EXPECT_EQ(r.log, Lines{r.boxes[1].text});
}

// --- Line 1 ----------------------------------------------------------------------------------------

struct HeaderFailureCase {
  const char* name;
  const char* input;
  const char* line;
};

class SplitHeaderTest : public SplitFixture,
                        public ::testing::WithParamInterface<std::tuple<SplitOp, HeaderFailureCase>> {};

TEST_P(SplitHeaderTest, LogsWhyAndLeavesTheOutputEmpty) {
  const auto& [op, c] = GetParam();
  dir.Write("out.txt", "old output");  // emptied by the open, before line 1 is read
  SplitResult r = Split(op, c.input);
  EXPECT_EQ(r.log, Lines{c.line});
  EXPECT_TRUE(r.boxes.size() == 1u && r.boxes[0].kind == "ask");  // no box for the reason
  EXPECT_TRUE(r.outputExists);
  EXPECT_EQ(r.output, "");
  EXPECT_NE(r.outcome, RunOutcome::Completed);
  EXPECT_FALSE(r.errorLogged);
}

INSTANTIATE_TEST_SUITE_P(
    BothOperations, SplitHeaderTest,
    ::testing::Combine(::testing::Values(SplitOp::SetNewP, SplitOp::ExtractK),
                       ::testing::Values(HeaderFailureCase{"EmptyFile", "", "Vantrel Input File is empty"},
                                         HeaderFailureCase{"NoColon", "12345\n10 10\n",
                                                           "Vantrel Input File line 1 is invalid format"},
                                         HeaderFailureCase{"ColonFirst", ":12\n10 10\n",
                                                           "Vantrel Input File line 1 is invalid format"},
                                         // A blank line 1 is a line, not the end of the data.
                                         HeaderFailureCase{"BlankLine1", "\n5:a\n10 10\n",
                                                           "Vantrel Input File line 1 is invalid format"},
                                         // Ctrl-Z ends the file before its first line.
                                         HeaderFailureCase{"CtrlZFirst",
                                                           "\x1a"
                                                           "5:a\n10 10\n",
                                                           "Vantrel Input File is empty"})),
    [](const auto& info) {
      return std::string(SplitOpName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

// --- The output never overwrites the input -----------------------------------------------------------

TEST_P(SplitFrameTest, OutputNamingTheInputIsRefusedBeforeAnythingIsWritten) {
  KELVARA_LINUX_ONLY("symbolic links");
  dir.Write("in.txt", kInput);
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::create_hard_link(in, (dir / "hard-link.txt"));
  std::vector<std::string> aliases = {in, dir / "sub/../in.txt", dir / "./in.txt", dir / "hard-link.txt"};
#ifndef _WIN32  // making a symbolic link takes a privilege on Windows
  std::filesystem::create_symlink(in, dir / "soft-link.txt");
  aliases.push_back(dir / "soft-link.txt");
#endif
  for (const std::string& alias : aliases) {
    out = alias;
    SplitResult r = Run(op());
    const std::string text = "*E* The output file " + alias + " is the same file as the input file " + in +
                             "; nothing was written.";
    EXPECT_EQ(r.log, Lines{text}) << alias;
    ASSERT_EQ(r.boxes.size(), 1u);  // refused before the overwrite query
    EXPECT_EQ(r.boxes[0].kind, "alert");
    EXPECT_EQ(r.boxes[0].text, text);
    EXPECT_TRUE(r.errorLogged);
    EXPECT_NE(r.outcome, RunOutcome::Completed);
    EXPECT_EQ(ReadAll(in), kInput);
  }
  // The input named through a link is refused the same way.
  in = dir / "soft-link.txt";
  out = dir / "in.txt";
  SplitResult r = Run(op());
  EXPECT_EQ(r.log.size(), 1u);
  EXPECT_TRUE(r.errorLogged);
  EXPECT_EQ(ReadAll(out), kInput);
}

// --- A failed write is not success ------------------------------------------------------------------

TEST_P(SplitFrameTest, FullOutputIsAWriteErrorWithoutClosingLine) {
  KELVARA_LINUX_ONLY("/dev/full");
  lowerK = -1000000;  // Extract K keeps every line, so there is something to write
  upperK = 1000000;
  // A short run finds the error when the output is closed, a long one already at a progress line.
  for (const std::string& lines : {KLines(1, 3), KLines(1, 250000)}) {
    dir.Write("in.txt", Crlf("5:a\n" + lines));
    out = "/dev/full";
    SplitResult r = Run(op());
    Lines expected = HeaderLines("5:a", "9999:a");
    expected.push_back("*E* Write error No space left on device");
    EXPECT_EQ(r.log, expected);
    EXPECT_TRUE(r.errorLogged);
    EXPECT_NE(r.outcome, RunOutcome::Completed);
  }
}

// --- A failed read is not the end of the data ---------------------------------------------------------

TEST_P(SplitFrameTest, ReadErrorOnLine1IsNotAnEmptyFile) {
  KELVARA_LINUX_ONLY("a file that fails to read");
  // Reading /proc/self/mem at offset 0 fails at once with EIO.
  in = "/proc/self/mem";
  SplitResult r = Run(op());
  if (!r.boxes.empty()) GTEST_SKIP() << "/proc/self/mem cannot be opened here: " << r.boxes[0].text;
  EXPECT_EQ(r.log, Lines{"*E* Read error Input/output error"});
  EXPECT_TRUE(r.errorLogged);
  EXPECT_NE(r.outcome, RunOutcome::Completed);
}

#ifndef _WIN32  // the I/O fault interposition replaces the C library calls of Linux
TEST_P(SplitFrameTest, ReadErrorInTheLoopEndsTheRunWithoutClosingLine) {
  lowerK = 0;
  upperK = 100;
  const std::string header = Crlf("5:a\n");
  const std::string lines = Crlf("10 10\n20 10\n30 10\n");
  dir.Write("in.txt", header + lines);
  // The header and the first k line are read; the read for the second fails.
  ReadFault fault(in, header.size() + Crlf("10 10\n").size());
  SplitResult r = Run(op());
  Lines expected = HeaderLines("5:a", "9999:a");
  expected.push_back("*E* Read error Input/output error");
  EXPECT_EQ(r.log, expected);
  EXPECT_EQ(ReadFault::FailedReads(), 1);
  EXPECT_TRUE(r.errorLogged);
  EXPECT_NE(r.outcome, RunOutcome::Completed);
}
#endif

INSTANTIATE_TEST_SUITE_P(BothOperations, SplitFrameTest,
                         ::testing::Values(SplitOp::SetNewP, SplitOp::ExtractK),
                         [](const auto& info) { return std::string(SplitOpName(info.param)); });

}  // namespace
}  // namespace kelvara::testing
