// Runs one of the three merges as a plain call, with the inputs written to a scratch directory and a
// recording reporter, and collects what it said (log and progress lines, the boxes it asked for) and
// both output files as they are on disk.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "merge/merge.h"
#include "support/recording_reporter.h"
#include "support/run_report.h"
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

struct MergeResult : RunReport {
  std::string output;   // the output file's bytes ("" when missing)
  std::string logFile;  // the activity log file's bytes ("" when missing)
  bool outputExists = false;
  bool logFileExists = false;
};

inline MergeMode ToMergeMode(Mode mode) {
  switch (mode) {
    case Mode::Union:
      return MergeMode::Union;
    case Mode::Intersect:
      return MergeMode::Intersect;
    case Mode::NotIntersect:
      return MergeMode::NotIntersect;
  }
  return MergeMode::Union;
}

class MergeFixture : public ::testing::Test {
 protected:
  // Writes both inputs (LF becomes CR LF) and runs the merge on the default paths.
  MergeResult Merge(Mode mode, std::string_view text1, std::string_view text2) {
    dir.Write("in1.txt", Crlf(text1));
    dir.Write("in2.txt", Crlf(text2));
    return Run(mode);
  }

  // Runs the merge with the paths, the p choice and the answer as they are set here.
  MergeResult Run(Mode mode) {
    RecordingReporter reporter;
    reporter.answer = answer;
    const RunOutcome outcome = RunMerge({ToMergeMode(mode), in1, in2, out, logFile, keepLarger}, reporter);
    MergeResult result;
    static_cast<RunReport&>(result) = RunReport::From(reporter, outcome);
    result.outputExists = FileExists(out);
    result.logFileExists = FileExists(logFile);
    if (result.outputExists) result.output = ReadAll(out);
    if (result.logFileExists) result.logFile = ReadAll(logFile);
    return result;
  }

  ScratchDir dir;
  std::string in1 = dir / "in1.txt";
  std::string in2 = dir / "in2.txt";
  std::string out = dir / "out.txt";
  std::string logFile = dir / "dropped.txt";
  bool keepLarger = true;
  bool answer = true;  // to the overwrite question
};

}  // namespace kelvara::testing
