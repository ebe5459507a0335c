// The merge loop's shared pieces: the step counter with its progress line, and how a loop ends. Each
// merge mode runs its own loop over two MergeInputs.
#pragma once

#include <cstdint>
#include <string>

#include "fileio/line_copier.h"
#include "fileio/text_writer.h"
#include "merge/merge_input.h"
#include "operation/reporter.h"

namespace kelvara::merge {

enum class LoopEnd {
  Done,        // both inputs have ended
  OrderError,  // an input went backwards (Intersect); the error line is logged
  ReadError,   // a read failed; the error number is in LoopResult::error
  WriteError,  // an output failed; the error number is in LoopResult::error
};

struct LoopResult {
  LoopEnd end = LoopEnd::Done;
  int error = 0;
  // k's of input 1 and input 2 listed in the activity log file; a long run drops more than 2^31.
  int64_t removed1 = 0;
  int64_t removed2 = 0;
  // What the failure says, where it says more than the error number: a damaged compressed input's
  // read, and in the many-input union every read or write error, with the file it concerns.
  std::string errorText = {};
};

// The closing line of Intersect and !Intersect, with the counts of k's each input lost.
inline std::string RemovedCountsLine(const LoopResult& result) {
  return "Merge done, " + std::to_string(result.removed1) + " Ks removed File 1, " +
         std::to_string(result.removed2) + " Ks removed file 2";
}

// Counts merge steps and shows the rolling progress line at every kProgressInterval-th.
class StepCounter {
 public:
  StepCounter(Reporter& reporter, const MergeInput& in1, const MergeInput& in2, TextWriter& out,
              TextWriter* log)
      : reporter_(reporter), in1_(in1), in2_(in2), out_(out), log_(log) {}

  // Starts a step. False when an output has failed meanwhile (see WriteError()), or when a stop was
  // requested (WriteError() then 0). Both are looked at with the progress, which comes often enough
  // to stop within milliseconds; a read that the stop interrupted ends its input at once.
  bool Begin() {
    if (++steps_ != nextProgress_) return true;
    return !reporter_.StopRequested() && ShowProgress();
  }
  // Steps that may be taken without Begin() before the next one that shows progress, and how a loop
  // that took them that way counts them.
  uint32_t StepsBeforeProgress() const { return nextProgress_ - steps_ - 1; }
  void Took(uint32_t count) { steps_ += count; }
  // The first error of the outputs, 0 when none.
  int WriteError() const {
    if (int error = out_.Error()) return error;
    return log_ != nullptr ? log_->Error() : 0;
  }

 private:
  bool ShowProgress() {
    nextProgress_ += kProgressInterval;
    if (!in1_.file.HasSize() || !in2_.file.HasSize()) {
      // A pipe's size is not known: no share, only what both have given so far.
      reporter_.Progress(steps_, in1_.file.BytesConsumed() + in2_.file.BytesConsumed(), 0);
    } else {
      // The share read is that of the larger input, which the merge reads to its end in any case.
      const MergeInput& larger = in1_.file.FileSize() >= in2_.file.FileSize() ? in1_ : in2_;
      reporter_.Progress(steps_, larger.file.BytesConsumed(), larger.file.FileSize());
    }
    // A full disk shows up here rather than after the whole input has been read.
    return WriteError() == 0;
  }

  Reporter& reporter_;
  const MergeInput& in1_;
  const MergeInput& in2_;
  TextWriter& out_;
  TextWriter* log_;
  uint32_t steps_ = 0;
  uint32_t nextProgress_ = kProgressInterval;
};

// The three mode loops. Each runs merge steps from the first k lines in hand until both inputs have
// ended or the loop stops early.
LoopResult RunUnionSteps(MergeInput& in1, MergeInput& in2, LineCopier& out, StepCounter& steps);
LoopResult RunIntersectSteps(Reporter& reporter, MergeInput& in1, MergeInput& in2, LineCopier& out,
                             TextWriter& log, StepCounter& steps);
LoopResult RunNotIntersectSteps(MergeInput& in1, MergeInput& in2, LineCopier& out, LineCopier& log,
                                StepCounter& steps);

}  // namespace kelvara::merge
