// Runs Set New P or Extract K through the view on a fake form, with the input written to a scratch
// directory, and collects what the user would see: log lines, message boxes, and the output file as it
// is on disk.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "merge/merge_fixture.h"  // Crlf, KLines
#include "support/fake_form.h"
#include "support/scratch_dir.h"

namespace kelvara::testing {

enum class SplitOp { SetNewP, ExtractK };

inline const char* SplitOpName(SplitOp op) { return op == SplitOp::SetNewP ? "SetNewP" : "ExtractK"; }

inline std::string SplitClosingLine(SplitOp op) {
  return op == SplitOp::SetNewP ? "Split is done" : "Extract K is done";
}

struct SplitResult {
  std::vector<std::string> log;       // lines appended to the activity log, progress lines apart
  std::vector<std::string> progress;  // every progress line shown, in order
  std::string activity;               // the activity log text at the end
  std::vector<FakeForm::Box> boxes;
  std::string output;  // the output file's bytes ("" when missing)
  bool outputExists = false;
  RunOutcome outcome = RunOutcome::None;
  bool errorLogged = false;
};

class SplitFixture : public ::testing::Test {
 protected:
  // Writes the input (LF becomes CR LF) and runs the operation on the default paths.
  SplitResult Split(SplitOp op, std::string_view text) {
    dir.Write("in.txt", Crlf(text));
    return Run(op);
  }

  // Presses the operation's button with the fields as they are set here.
  SplitResult Run(SplitOp op) {
    form.texts[IDC_SPLIT_INFILE] = in;
    form.texts[IDC_SPLIT_OUTFILE] = out;
    form.texts[IDC_NEW_P] = newP;
    form.texts[IDC_LOWER_K] = lowerK;
    form.texts[IDC_UPPER_K] = upperK;
    form.lines.clear();
    form.progress.clear();
    form.boxes.clear();
    if (op == SplitOp::SetNewP) {
      view.OnSetNewP();
    } else {
      view.OnExtractK();
    }
    form.Finish(view);
    SplitResult result;
    result.log = form.lines;
    result.progress = form.progress;
    result.activity = view.GetActivityText();
    result.boxes = form.boxes;
    result.outputExists = FileExists(out);
    if (result.outputExists) result.output = ReadAll(out);
    result.outcome = view.GetRunOutcome();
    result.errorLogged = view.HasLoggedError();
    return result;
  }

  FakeForm form;
  CKelvaraView view{form};
  ScratchDir dir;
  std::string in = dir / "in.txt";
  std::string out = dir / "out.txt";
  std::string newP = "9999";
  std::string lowerK;
  std::string upperK;
};

}  // namespace kelvara::testing
