// A stop requested from outside the view (through its stop token, as the command line's signal handler
// does) ends each long operation at its next look, without its closing line or an error line, even
// when no read is interrupted: here every input is a regular file.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "fileio/run_control.h"
#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "support/fake_form.h"
#include "support/scratch_dir.h"

namespace {

using kelvara::testing::FakeForm;
using kelvara::testing::ScratchDir;

// Far more lines than one progress interval, so that a run that never looks goes to its end.
std::string Input(const char* header, int first) {
  std::string text = std::string(header) + "\n";
  for (int i = 0; i < 300000; ++i) text += std::to_string(first + 2 * i) + " 20\n";
  return text;
}

struct StopCase {
  const char* name;
  void (CKelvaraView::*handler)();
  std::map<int, std::string> fields;  // names of scratch files, or texts
  const char* closingLine;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopRequest : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopRequest, EndsTheRunWithoutItsClosingLine) {
  const StopCase& c = GetParam();
  ScratchDir dir;
  dir.Write("in1.txt", Input("5:a", 1));
  dir.Write("in2.txt", Input("7:b", 3));
  FakeForm form;
  {
    // The expansion's input, made by a run that is not stopped.
    CKelvaraView view(form);
    form.texts[IDC_INFILE1] = dir / "in1.txt";
    form.texts[IDC_OUTFILE] = dir / "in1.bin";
    view.OnCompress();
    form.JoinWorkers();
    ASSERT_EQ(view.GetRunOutcome(), kelvara::RunOutcome::Completed);
  }
  for (const auto& [id, text] : c.fields) {
    form.texts[id] = text.find('.') != std::string::npos ? dir / text : text;
  }
  form.lines.clear();
  CKelvaraView view(form);
  kelvara::StopToken stop;
  view.SetStopToken(stop);
  stop.Request();
  (view.*c.handler)();
  form.Finish(view);
  EXPECT_NE(view.GetRunOutcome(), kelvara::RunOutcome::Completed);
  EXPECT_FALSE(view.HasLoggedError());
  EXPECT_TRUE(form.progress.empty()) << "went on to " << form.progress.back();
  for (const std::string& line : form.lines) EXPECT_EQ(line.find(c.closingLine), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    EveryLongOperation, StopRequest,
    ::testing::Values(StopCase{"Union",
                               &CKelvaraView::OnUnion,
                               {{IDC_INFILE1, "in1.txt"}, {IDC_INFILE2, "in2.txt"}, {IDC_OUTFILE, "out.txt"}},
                               "Merge union done."},
                      StopCase{"Intersect",
                               &CKelvaraView::OnIntersect,
                               {{IDC_INFILE1, "in1.txt"},
                                {IDC_INFILE2, "in2.txt"},
                                {IDC_OUTFILE, "out.txt"},
                                {IDC_LOGFILE, "drop.txt"}},
                               "Merge done"},
                      StopCase{"NotIntersect",
                               &CKelvaraView::OnNotIntersect,
                               {{IDC_INFILE1, "in1.txt"},
                                {IDC_INFILE2, "in2.txt"},
                                {IDC_OUTFILE, "out.txt"},
                                {IDC_LOGFILE, "drop.txt"}},
                               "Merge done"},
                      StopCase{
                          "SetNewP",
                          &CKelvaraView::OnSetNewP,
                          {{IDC_SPLIT_INFILE, "in1.txt"}, {IDC_SPLIT_OUTFILE, "out.txt"}, {IDC_NEW_P, "9"}},
                          "Split is done"},
                      StopCase{"ExtractK",
                               &CKelvaraView::OnExtractK,
                               {{IDC_SPLIT_INFILE, "in1.txt"},
                                {IDC_SPLIT_OUTFILE, "out.txt"},
                                {IDC_LOWER_K, "0"},
                                {IDC_UPPER_K, "99999999"}},
                               "Extract K is done"},
                      StopCase{"Expand",
                               &CKelvaraView::OnExpand,
                               {{IDC_INFILE1, "in1.bin"}, {IDC_OUTFILE, "out.txt"}},
                               "Expansion finished"}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

}  // namespace
