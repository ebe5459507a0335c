// The activity log, the initial update and the handlers that need no file.
#include <gtest/gtest.h>

#include <thread>

#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "support/fake_form.h"

namespace kelvara {
namespace {

using testing::FakeForm;

class ViewTest : public ::testing::Test {
 protected:
  FakeForm form;
  CKelvaraView view{form};
};

TEST_F(ViewTest, InitialUpdateFitsTheFrameSelectsLargerPAndAppendsTheBanner) {
  form.checks[IDC_KEEP_SMALLER_P] = true;
  view.OnInitialUpdate();
  EXPECT_EQ(form.fits, 1);
  EXPECT_TRUE(form.checks[IDC_KEEP_LARGER_P]);
  EXPECT_FALSE(form.checks[IDC_KEEP_SMALLER_P]);
  EXPECT_EQ(form.texts[IDC_ACTIVITY], "Kelvara Build 105");

  // A second initial update appends the banner below whatever the log holds.
  view.AppendLog("line");
  view.OnInitialUpdate();
  EXPECT_EQ(form.texts[IDC_ACTIVITY], "Kelvara Build 105\r\nline\r\nKelvara Build 105");
}

TEST_F(ViewTest, AppendLogSeparatesLinesWithCrLfAndRepaintsEachTime) {
  view.AppendLog("one");
  view.AppendLog("two\nwith break");
  EXPECT_EQ(view.GetActivityText(), "one\r\ntwo\nwith break");
  EXPECT_EQ(form.texts[IDC_ACTIVITY], view.GetActivityText());
  EXPECT_EQ(form.repaints[IDC_ACTIVITY], 2);
  EXPECT_EQ(form.lines, (std::vector<std::string>{"one", "two\nwith break"}));
}

TEST_F(ViewTest, EmptyLinesFollowTheirOwnRules) {
  view.AppendLog("");  // on an empty log: nothing
  EXPECT_EQ(view.GetActivityText(), "");
  view.AppendLog("a");
  view.AppendLog("");  // on a non-empty log: an empty last line
  EXPECT_EQ(view.GetActivityText(), "a\r\n");
  view.PostLog("");  // a posted empty line adds nothing
  form.Pump(view);
  EXPECT_EQ(view.GetActivityText(), "a\r\n");
}

TEST_F(ViewTest, PostedLinesFromAnotherThreadArriveInOrder) {
  std::thread poster([this] {
    for (int i = 0; i < 1000; ++i) view.PostLog(std::to_string(i));
  });
  poster.join();
  EXPECT_EQ(view.GetActivityText(), "");  // nothing arrives before the UI thread handles the posts
  form.Pump(view);
  ASSERT_EQ(form.lines.size(), 1000u);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(form.lines[i], std::to_string(i));
}

// A long operation appends many lines, takes a snapshot after each that must survive, and rolls the
// progress line back over and over: every update must hand the box only what changed, so that the work
// stays linear in the log's length however many lines there are, and the box shows the view's text.
TEST_F(ViewTest, LogUpdatesHandOverOnlyWhatChanged) {
  view.AppendLog("before the operation");
  view.BeginOperation();  // the box keeps its old text until the next line replaces it
  view.AppendLog("first line");
  view.TakeLogSnapshot();
  for (uint32_t i = 1; i <= 20000; ++i) {
    if (i % 7 == 0) {
      view.LogError("*E* line " + std::to_string(i));
      view.TakeLogSnapshot();
    }
    if (i % 5 == 0) view.ShowProgress(i, 0, 0);
  }
  view.LogClosingLine("done");
  const std::string& text = view.GetActivityText();
  EXPECT_EQ(form.texts[IDC_ACTIVITY], text);
  // A progress line shown before an error line stays with it.
  EXPECT_TRUE(
      text.starts_with("first line\r\nProcessed 5 input lines.\r\n*E* line 7\r\nProcessed 10 input "
                       "lines.\r\n*E* line 14\r\n"));
  EXPECT_TRUE(text.ends_with(
      "Processed 19995 input lines.\r\n*E* line 19999\r\nProcessed 20000 input lines.\r\ndone"));
  // Every error line once, and each progress line once more than it stays: far below the quadratic
  // cost of handing over the whole log each time.
  EXPECT_LE(form.logBytesUpdated, text.size() + 4000 * sizeof("\r\nProcessed 20000 input lines."));
}

struct ChooseCase {
  void (CKelvaraView::*handler)();
  int edit;
  FileDialogKind kind;
};

class ChooseTest : public ViewTest, public ::testing::WithParamInterface<ChooseCase> {};

TEST_P(ChooseTest, OkFillsTheEditAndCancelKeepsIt) {
  const ChooseCase& c = GetParam();
  form.texts[c.edit] = "old";
  form.chosenFile = "/tmp/chosen.txt";
  (view.*c.handler)();
  EXPECT_EQ(form.texts[c.edit], "/tmp/chosen.txt");
  EXPECT_EQ(form.dialogKinds.back(), c.kind);
  EXPECT_TRUE(form.boxes.empty());

  form.chosenFile.reset();
  (view.*c.handler)();
  EXPECT_EQ(form.texts[c.edit], "/tmp/chosen.txt");
  ASSERT_EQ(form.boxes.size(), 1u);
  EXPECT_EQ(form.boxes[0].text, "File selection has been cancelled.");
  EXPECT_EQ(form.boxes[0].caption, "Exit");
  EXPECT_EQ(form.boxes[0].icon, MessageIcon::Information);
  EXPECT_EQ(view.m_strInFile1, "");  // the path members are read by operations, not by Choose
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ChooseTest,
    ::testing::Values(ChooseCase{&CKelvaraView::OnChooseInFile1, IDC_INFILE1, FileDialogKind::Open},
                      ChooseCase{&CKelvaraView::OnChooseInFile2, IDC_INFILE2, FileDialogKind::Open},
                      ChooseCase{&CKelvaraView::OnChooseOutFile, IDC_OUTFILE, FileDialogKind::Save},
                      ChooseCase{&CKelvaraView::OnChooseLogFile, IDC_LOGFILE, FileDialogKind::Save},
                      ChooseCase{&CKelvaraView::OnChooseSplitInFile, IDC_SPLIT_INFILE, FileDialogKind::Open},
                      ChooseCase{&CKelvaraView::OnChooseSplitOutFile, IDC_SPLIT_OUTFILE,
                                 FileDialogKind::Save}));

TEST_F(ViewTest, ExitClosesWhenIdleAndRefusesWhileBusy) {
  view.m_bBusy = 1;
  view.OnExit();
  EXPECT_EQ(form.closeRequests, 0);
  ASSERT_EQ(form.boxes.size(), 1u);
  EXPECT_EQ(form.boxes[0].text,
            "Please wait until the current operation is completed (or aborted) before continuing");
  EXPECT_EQ(form.boxes[0].caption, "");
  EXPECT_EQ(form.boxes[0].icon, MessageIcon::None);

  view.m_bBusy = 0;
  view.OnExit();
  EXPECT_EQ(form.closeRequests, 1);
  EXPECT_EQ(form.boxes.size(), 1u);
}

TEST_F(ViewTest, AbortOnlySetsTheFlag) {
  view.AppendLog("kept");
  view.OnAbort();
  EXPECT_EQ(view.m_bAbort, 1);
  EXPECT_EQ(view.GetActivityText(), "kept");
  EXPECT_TRUE(form.boxes.empty());
}

}  // namespace
}  // namespace kelvara
