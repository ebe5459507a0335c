// Compress and Expand launches: the checks before a job, the busy flag and the thread procedures.
#include <gtest/gtest.h>

#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "support/fake_form.h"
#include "support/scratch_dir.h"

namespace kelvara {
namespace {

using testing::FakeForm;
using testing::ScratchDir;

// Runs each launch check twice, with the parameter false driving OnCompress and true driving
// OnExpand, against a fake form and files in a scratch directory. A test fills the form's texts,
// calls Launch, then reads the log, the boxes, the worker count and the busy and abort flags.
// Where the state during a job matters, CloseGate holds the worker back until JoinWorkers, which
// separates what the launch did from what the job did. The plain tests at the end cover the expand
// option and the thread procedures called directly.
class LaunchTest : public ::testing::TestWithParam<bool> {
 protected:
  void Launch() { GetParam() ? view.OnExpand() : view.OnCompress(); }

  ScratchDir dir;
  FakeForm form;
  // Must stay below form: members are built in order of declaration, and the view is constructed
  // from the form.
  CKelvaraView view{form};
};

TEST_P(LaunchTest, MissingInputIsLoggedWithoutBoxOrJob) {
  Launch();
  // The path leads this line and is empty here, as no field was filled, so the text starts with
  // the blank before the dash.
  EXPECT_EQ(view.GetActivityText(), " - Vantrel input file 1 does not exist.");
  EXPECT_TRUE(form.boxes.empty());
  EXPECT_EQ(form.WorkerCount(), 0u);
  EXPECT_FALSE(view.IsBusy());
}

TEST_P(LaunchTest, DeclinedOverwriteLogsRunAbortedAndKeepsTheAbortFlag) {
  form.texts[IDC_INFILE1] = dir.Write("in.txt", "7:a\n");
  form.texts[IDC_OUTFILE] = dir.Write("out.bin", "old");
  form.overwriteAnswer = MessageAnswer::No;
  // Raised beforehand so that the last check can tell an early return, which leaves the flag at 1,
  // from a launch that goes through and resets it to 0.
  view.OnAbort();
  Launch();
  EXPECT_EQ(view.GetActivityText(), "Run Aborted");
  EXPECT_EQ(form.WorkerCount(), 0u);
  EXPECT_EQ(view.m_bAbort, 1);
}

// The job makes the checks again on the worker, where no box can be shown: the overwrite question is
// asked once, at the launch, and its Yes holds for the job.
TEST_P(LaunchTest, AConfirmedOverwriteIsAskedOnceAndTheJobWrites) {
  const std::string text = dir.Write("in.txt", "7:a\r\n3 10\r\n5 10\r\n");
  form.texts[IDC_INFILE1] = text;
  if (GetParam()) {
    form.texts[IDC_OUTFILE] = dir / "in.bin";
    view.OnCompress();
    form.JoinWorkers();
    form.Pump(view);
    form.texts[IDC_INFILE1] = dir / "in.bin";
  }
  const std::string out = dir.Write("out", "old");
  form.texts[IDC_OUTFILE] = out;
  form.boxes.clear();
  Launch();
  form.JoinWorkers();
  form.Pump(view);
  ASSERT_EQ(form.boxes.size(), 1u);
  EXPECT_EQ(form.boxes[0].text, "File " + out + " already exists, overwrite it?");
  EXPECT_EQ(view.GetRunOutcome(), RunOutcome::Completed) << view.GetActivityText();
  EXPECT_NE(testing::ReadAll(out), "old");
}

TEST_P(LaunchTest, OutputThatIsTheInputIsRefusedBeforeTheQuery) {
  const std::string input = dir.Write("in.txt", "7:a\n");
  form.texts[IDC_INFILE1] = input;
  // Spelled differently from the input path, so comparing the two strings would not find the
  // match.
  form.texts[IDC_OUTFILE] = dir / "./in.txt";
  Launch();
  EXPECT_TRUE(form.boxes.empty());  // no overwrite query
  EXPECT_EQ(form.WorkerCount(), 0u);
  EXPECT_TRUE(view.HasLoggedError());
  // Opening the output for writing would have emptied the input, so intact content shows the
  // refusal came first.
  EXPECT_EQ(testing::ReadAll(input), "7:a\n");
}

TEST_P(LaunchTest, BusyIsRaisedBeforeTheWorkerRunsSoASecondLaunchIsRefused) {
  form.texts[IDC_INFILE1] = dir.Write("in.txt", "7:a\n3 10\n");
  form.texts[IDC_OUTFILE] = dir / "out.bin";
  view.OnAbort();
  form.CloseGate();  // the worker exists but has not run a single step
  Launch();
  EXPECT_TRUE(view.IsBusy());
  EXPECT_EQ(view.m_bAbort, 0);  // cleared by the launch

  // While the job runs: Compress, Expand and Exit refuse without reading the form or touching the log.
  view.AppendLog("still here");
  const int readsBefore = form.reads[IDC_INFILE1];
  view.OnCompress();
  view.OnExpand();
  view.OnExit();
  EXPECT_EQ(form.boxes.size(), 3u);
  for (const auto& box : form.boxes) {
    EXPECT_EQ(box.text,
              "Please wait until the current operation is completed (or aborted) before continuing");
  }
  EXPECT_EQ(form.reads[IDC_INFILE1], readsBefore);
  EXPECT_EQ(view.GetActivityText(), "still here");
  EXPECT_EQ(form.WorkerCount(), 1u);
  EXPECT_EQ(form.closeRequests, 0);

  // The job works on the paths the launch read, whatever the fields say by the time it runs.
  form.texts[IDC_OUTFILE] = dir / "elsewhere.bin";
  form.JoinWorkers();
  EXPECT_FALSE(view.IsBusy());
  EXPECT_TRUE(testing::FileExists(dir / "out.bin"));
  EXPECT_FALSE(testing::FileExists(dir / "elsewhere.bin"));
}

TEST_P(LaunchTest, AFailedThreadStartLowersBusyAgain) {
  form.texts[IDC_INFILE1] = dir.Write("in.txt", "7:a\n");
  // Busy goes up before the worker exists, so the launch has to lower it itself when the start
  // fails; no thread is left to do it, and every later launch would be refused.
  form.refuseWorkers = true;
  Launch();
  EXPECT_FALSE(view.IsBusy());
  EXPECT_TRUE(view.HasLoggedError());
}

INSTANTIATE_TEST_SUITE_P(CompressAndExpand, LaunchTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Expand" : "Compress"; });

TEST(ExpandLaunchTest, CapturesTheNoNormalizeBoxAtLaunch) {
  ScratchDir dir;
  FakeForm form;
  CKelvaraView view(form);
  form.texts[IDC_INFILE1] = dir.Write("in.bin", "");
  form.texts[IDC_OUTFILE] = dir / "out.txt";
  form.checks[IDC_NO_NORMALIZE] = true;
  form.CloseGate();
  view.OnExpand();
  form.checks[IDC_NO_NORMALIZE] = false;  // unticking during the job changes nothing
  EXPECT_EQ(view.m_bNoNormalize, 1);
  form.JoinWorkers();
  EXPECT_EQ(view.m_bNoNormalize, 1);
}

std::string g_ownerlessText;
std::string g_ownerlessCaption;

TEST(ThreadProcTest, NoViewGivesTheOwnerlessBoxAndExitCode4) {
  SetOwnerlessMessageBox([](const std::string& text, const std::string& caption) {
    g_ownerlessText = text;
    g_ownerlessCaption = caption;
  });
  EXPECT_EQ(DoCompThread(nullptr), 4u);
  EXPECT_EQ(g_ownerlessText, "Invalid view handle passed to DoCompThread.");
  EXPECT_EQ(g_ownerlessCaption, "Brisquel");
  EXPECT_EQ(DoExpandThread(nullptr), 4u);
  EXPECT_EQ(g_ownerlessText, "Invalid view handle passed to DoExpandThread.");
  SetOwnerlessMessageBox(nullptr);

  testing::FakeForm form;
  CKelvaraView view(form);
  // No launch came first and no path was set, yet the result is 0: the 4 above reports the missing
  // view, not how a job went.
  EXPECT_EQ(DoCompThread(&view), 0u);
  EXPECT_EQ(DoExpandThread(&view), 0u);
}

}  // namespace
}  // namespace kelvara
