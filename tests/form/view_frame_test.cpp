// The operation frame's shared steps, driven directly through a fake form.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "support/fake_form.h"
#include "support/linux_only.h"
#include "support/scratch_dir.h"

namespace kelvara {
namespace {

using testing::FakeForm;
using testing::ScratchDir;

// Calls the view's shared operation steps one at a time on the test thread, with no button handler
// or worker involved, and compares three traces: the activity text held by the view, the boxes the
// fake form recorded, and the error flag with the run outcome. Form and view are new for each
// test, so text and flags build up only within one test. BeginOperation is the reset between
// rounds: it empties the activity text and lowers the error flag.
class FrameTest : public ::testing::Test {
 protected:
  // Must stay above the view: members are built in declaration order and destroyed in reverse, so
  // the form exists for as long as the view that was given it.
  FakeForm form;
  CKelvaraView view{form};
  ScratchDir dir;
};

TEST_F(FrameTest, ExistenceCheckReportsTheMissingInputInBoxAndLog) {
  view.BeginOperation();
  EXPECT_FALSE(view.CheckInputExists("", 1, /*messageBox=*/true));
  // With messageBox false the same kind of line goes to the log only, which is why two failures
  // leave a single box below.
  EXPECT_FALSE(view.CheckInputExists(dir / "missing", 2, /*messageBox=*/false));
  EXPECT_EQ(view.GetActivityText(), " - Vantrel input file 1 does not exist.\r\n" + (dir / "missing") +
                                        " - Vantrel input file 2 does not exist.");
  ASSERT_EQ(form.boxes.size(), 1u);
  EXPECT_EQ(form.boxes[0].text, " - Vantrel input file 1 does not exist.");
  EXPECT_EQ(form.boxes[0].caption, "");  // the application title

  // A folder passes: the failure shows later, when it is opened.
  EXPECT_TRUE(view.CheckInputExists(dir.path().string(), 1, true));
}

TEST_F(FrameTest, OpenFailureJoinsLeadInPathAndSystemText) {
  // Lead-in and path are joined with no separator, so the expected text runs "file 1/x/in.txt"; a
  // period and two spaces come before the system text.
  view.ReportOpenFailure("Unable to open Vantrel input file 1", "/x/in.txt", "No such file or directory",
                         true);
  EXPECT_EQ(view.GetActivityText(),
            "Unable to open Vantrel input file 1/x/in.txt.  No such file or directory");
  EXPECT_EQ(form.boxes.at(0).text, view.GetActivityText());
}

TEST_F(FrameTest, OverwriteQueryAsksOnlyForAnExistingFile) {
  EXPECT_TRUE(view.ConfirmOverwrite(dir / "new.txt", "Merge aborted."));
  EXPECT_TRUE(form.boxes.empty());

  const std::string existing = dir.Write("out.txt", "data");
  form.overwriteAnswer = MessageAnswer::Yes;
  EXPECT_TRUE(view.ConfirmOverwrite(existing, "Merge aborted."));
  ASSERT_EQ(form.boxes.size(), 1u);
  EXPECT_EQ(form.boxes[0].text, "File " + existing + " already exists, overwrite it?");
  EXPECT_EQ(form.boxes[0].caption, "Query");
  EXPECT_EQ(form.boxes[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(form.boxes[0].icon, MessageIcon::Question);
  // A Yes leaves no trace in the log; only a declined query logs the caller's line.
  EXPECT_EQ(view.GetActivityText(), "");

  form.overwriteAnswer = MessageAnswer::No;
  EXPECT_FALSE(view.ConfirmOverwrite(existing, "Merge aborted."));
  EXPECT_EQ(view.GetActivityText(), "Merge aborted.");
  EXPECT_EQ(form.boxes.size(), 2u);  // the decline line is logged only
}

TEST_F(FrameTest, SameFileIsRecognisedWhateverTheSpelling) {
  const std::string input = dir.Write("in.txt", "7:a\n");
  const std::string other = dir.Write("other.txt", "7:a\n");
  std::filesystem::create_hard_link(input, (dir / "hard.txt"));
  const std::string spellings[] = {input, dir / "./in.txt", dir / "sub/../in.txt", dir / "hard.txt"};
  // On POSIX systems "sub/../in.txt" resolves only if sub exists, so the folder has to be made
  // before the loop uses that spelling.
  std::filesystem::create_directory(dir / "sub");
  for (const std::string& output : spellings) {
    view.BeginOperation();
    EXPECT_FALSE(view.CheckDistinctOutput({"output file", output}, {{"input file", input}}, false)) << output;
    EXPECT_TRUE(view.HasLoggedError());
  }
  // Each pass began with BeginOperation, so only the line of the last spelling, the hard link, is
  // left.
  EXPECT_EQ(view.GetActivityText(), "*E* The output file " + (dir / "hard.txt") +
                                        " is the same file as the input file " + input +
                                        "; nothing was written.");
  view.BeginOperation();
  // Equal contents do not make two files the same, and an output that does not exist yet counts as
  // distinct.
  EXPECT_TRUE(view.CheckDistinctOutput({"output file", other}, {{"input file", input}}, false));
  EXPECT_TRUE(view.CheckDistinctOutput({"output file", dir / "new.txt"}, {{"input file", input}}, false));
  EXPECT_FALSE(view.HasLoggedError());
}

TEST_F(FrameTest, ProgressLineRollsBackToTheSnapshot) {
  view.BeginOperation();
  view.AppendLog("before");
  view.TakeLogSnapshot();
  // Only steps 100000 and 200000 report, as 250000 % 100000 is 50000. The second report rolls the
  // text back to "before" and so replaces the first.
  for (uint32_t step = 1; step <= 250000; ++step) {
    if (step % 100000 == 0) view.ShowProgress(step, step, 250000);
  }
  view.LogClosingLine("Merge union done.");
  EXPECT_EQ(view.GetActivityText(), "before\r\nProcessed 200000 input lines.\r\nMerge union done.");
  EXPECT_EQ(form.progress,
            (std::vector<std::string>{"Processed 100000 input lines.", "Processed 200000 input lines."}));
  // Progress lines reach the form apart from appended lines, so both are recorded there although
  // the text keeps one.
  EXPECT_EQ(form.lines, (std::vector<std::string>{"before", "Merge union done."}));
  EXPECT_EQ(view.GetRunOutcome(), RunOutcome::Completed);
  EXPECT_FALSE(view.HasLoggedError());
}

TEST_F(FrameTest, ErrorLineSurvivesLaterProgressAfterAFreshSnapshot) {
  view.BeginOperation();
  view.TakeLogSnapshot();
  view.ShowProgress(100000, 0, 0);
  view.LogError("*E* Invalid i64k1 in line 9 1\n.");
  // Takes the first progress line and the error into the kept text. Without it the next progress
  // line would roll back to the empty log of the first snapshot and drop the error.
  view.TakeLogSnapshot();
  view.ShowProgress(200000, 0, 0);
  EXPECT_EQ(
      view.GetActivityText(),
      "Processed 100000 input lines.\r\n*E* Invalid i64k1 in line 9 1\n.\r\nProcessed 200000 input lines.");
  EXPECT_TRUE(view.HasLoggedError());
}

TEST_F(FrameTest, WriteAndReadErrorsCarryTheSystemText) {
  KELVARA_LINUX_ONLY("/dev/full and the C library's message texts");
  view.BeginOperation();
  view.ReportWriteError(ENOSPC);
  view.ReportReadError(EIO);
  EXPECT_EQ(view.GetActivityText(),
            "*E* Write error No space left on device\r\n*E* Read error Input/output error");
  EXPECT_TRUE(view.HasLoggedError());
  // The error flag belongs to one operation, so a new start clears it.
  view.BeginOperation();
  EXPECT_FALSE(view.HasLoggedError());
  EXPECT_EQ(view.GetRunOutcome(), RunOutcome::None);
}

}  // namespace
}  // namespace kelvara
