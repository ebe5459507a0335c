// Runs one of the three merges through the view on a fake form, with the inputs written to a scratch
// directory, and collects what the user would see: log lines, message boxes, and both output files as
// they are on disk.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "support/fake_form.h"
#include "support/scratch_dir.h"

namespace kelvara::testing {

enum class Mode { Union, Intersect, NotIntersect };

inline const char* ModeName(Mode mode) {
  switch (mode) {
    case Mode::Union:
      return "Union";
    case Mode::Intersect:
      return "Intersect";
    case Mode::NotIntersect:
      return "NotIntersect";
  }
  return "?";
}

inline bool UsesLogFile(Mode mode) { return mode != Mode::Union; }

inline std::string OpeningLine(Mode mode) {
  return mode == Mode::Union ? "Merging Vantrel input files by union."
                             : "Merging Vantrel input files by intersection.";
}

// Text as it stands on disk: every LF becomes CR LF.
inline std::string Crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Lines "k n\n" for k = first, first + step, ... (count lines).
inline std::string KLines(long long first, long long count, long long step = 1, int n = 10) {
  std::string text;
  for (long long i = 0; i < count; ++i)
    text += std::to_string(first + i * step) + " " + std::to_string(n) + "\n";
  return text;
}

struct MergeResult {
  std::vector<std::string> log;       // lines appended to the activity log, progress lines apart
  std::vector<std::string> progress;  // every progress line shown, in order
  std::string activity;               // the activity log text at the end
  std::vector<FakeForm::Box> boxes;
  std::string output;   // the output file's bytes ("" when missing)
  std::string logFile;  // the activity log file's bytes ("" when missing)
  bool outputExists = false;
  bool logFileExists = false;
  RunOutcome outcome = RunOutcome::None;
  bool errorLogged = false;
};

class MergeFixture : public ::testing::Test {
 protected:
  // Writes both inputs (LF becomes CR LF) and runs the merge on the default paths.
  MergeResult Merge(Mode mode, std::string_view text1, std::string_view text2) {
    dir.Write("in1.txt", Crlf(text1));
    dir.Write("in2.txt", Crlf(text2));
    return Run(mode);
  }

  // Presses the mode's button with the paths and the radio as they are set here.
  MergeResult Run(Mode mode) {
    form.texts[IDC_INFILE1] = in1;
    form.texts[IDC_INFILE2] = in2;
    form.texts[IDC_OUTFILE] = out;
    form.texts[IDC_LOGFILE] = logFile;
    form.checks[IDC_KEEP_LARGER_P] = keepLarger;
    form.lines.clear();
    form.progress.clear();
    form.boxes.clear();
    switch (mode) {
      case Mode::Union:
        view.OnUnion();
        break;
      case Mode::Intersect:
        view.OnIntersect();
        break;
      case Mode::NotIntersect:
        view.OnNotIntersect();
        break;
    }
    form.Finish(view);
    MergeResult result;
    result.log = form.lines;
    result.progress = form.progress;
    result.activity = view.GetActivityText();
    result.boxes = form.boxes;
    result.outputExists = FileExists(out);
    result.logFileExists = FileExists(logFile);
    if (result.outputExists) result.output = ReadAll(out);
    if (result.logFileExists) result.logFile = ReadAll(logFile);
    result.outcome = view.GetRunOutcome();
    result.errorLogged = view.HasLoggedError();
    return result;
  }

  FakeForm form;
  CKelvaraView view{form};
  ScratchDir dir;
  std::string in1 = dir / "in1.txt";
  std::string in2 = dir / "in2.txt";
  std::string out = dir / "out.txt";
  std::string logFile = dir / "dropped.txt";
  bool keepLarger = true;
};

}  // namespace kelvara::testing
