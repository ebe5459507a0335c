// Runs Set New P or Extract K as a plain call, with the input written to a scratch directory and a
// recording reporter, and collects what it said (log and progress lines, the boxes it asked for) and
// the output file as it is on disk.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "merge/merge_fixture.h"  // Crlf, KLines
#include "operation/extract_k.h"
#include "operation/set_new_p.h"
#include "support/recording_reporter.h"
#include "support/run_report.h"
#include "support/scratch_dir.h"

namespace kelvara::testing {

enum class SplitOp { SetNewP, ExtractK };

inline const char* SplitOpName(SplitOp op) { return op == SplitOp::SetNewP ? "SetNewP" : "ExtractK"; }

inline std::string SplitClosingLine(SplitOp op) {
  return op == SplitOp::SetNewP ? "Split is done" : "Extract K is done";
}

struct SplitResult : RunReport {
  std::string output;  // the output file's bytes ("" when missing)
  bool outputExists = false;
};

class SplitFixture : public ::testing::Test {
 protected:
  // Writes the input (LF becomes CR LF) and runs the operation on the default paths.
  SplitResult Split(SplitOp op, std::string_view text) {
    dir.Write("in.txt", Crlf(text));
    return Run(op);
  }

  // Runs the operation with the paths, numbers and answer as they are set here.
  SplitResult Run(SplitOp op) {
    RecordingReporter reporter;
    reporter.answer = answer;
    const RunOutcome outcome = op == SplitOp::SetNewP ? RunSetNewP({in, out, newP}, reporter)
                                                      : RunExtractK({in, out, lowerK, upperK}, reporter);
    SplitResult result;
    static_cast<RunReport&>(result) = RunReport::From(reporter, outcome);
    result.outputExists = FileExists(out);
    if (result.outputExists) result.output = ReadAll(out);
    return result;
  }

  ScratchDir dir;
  std::string in = dir / "in.txt";
  std::string out = dir / "out.txt";
  int64_t newP = 9999;
  int64_t lowerK = 0;
  int64_t upperK = 0;
  bool answer = true;  // to the overwrite question
};

}  // namespace kelvara::testing
