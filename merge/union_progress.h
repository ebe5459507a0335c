// The step count and progress line of a many-input union, carried across all its passes (a union in
// rounds reads its data once per round).
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "fileio/text_writer.h"
#include "merge/merge_input.h"
#include "operation/reporter.h"

namespace kelvara::merge {

class UnionProgress {
 public:
  // `bytesTotal`: what all passes together will read, as well as it is known beforehand; 0 when an
  // input's size is not known (a pipe).
  UnionProgress(Reporter& reporter, uint64_t bytesTotal) : reporter_(reporter), bytesTotal_(bytesTotal) {}

  // A pass reads `inputs` and writes `out` until EndPass().
  void StartPass(std::span<MergeInput* const> inputs, const TextWriter& out) {
    inputs_ = inputs;
    out_ = &out;
  }
  void EndPass() {
    bytesBefore_ += PassBytes();
    inputs_ = {};
  }

  // Starts a step. False when the output has failed meanwhile (see WriteError()), or when a stop was
  // requested (WriteError() then 0); both are looked at with the progress, as the two-input merge does.
  bool Begin() {
    if (++steps_ != nextProgress_) [[likely]]
      return true;
    return !reporter_.StopRequested() && ShowProgress();
  }
  // Steps that may be taken without Begin() before the next one that shows progress, and their count.
  uint32_t StepsBeforeProgress() const { return nextProgress_ - steps_ - 1; }
  void Took(uint32_t count) { steps_ += count; }
  int WriteError() const { return out_ != nullptr ? out_->Error() : 0; }
  const StopToken& Stop() const { return reporter_.Stop(); }

 private:
  uint64_t PassBytes() const {
    uint64_t bytes = 0;
    for (const MergeInput* in : inputs_) bytes += in->file.BytesConsumed();
    return bytes;
  }
  bool ShowProgress() {
    nextProgress_ += kProgressInterval;
    const uint64_t done = bytesBefore_ + PassBytes();
    reporter_.Progress(steps_, bytesTotal_ == 0 ? done : std::min(done, bytesTotal_), bytesTotal_);
    // A full disk shows up here rather than after the whole input has been read.
    return WriteError() == 0;
  }

  Reporter& reporter_;
  const uint64_t bytesTotal_;
  uint64_t bytesBefore_ = 0;  // read by the passes that have ended
  std::span<MergeInput* const> inputs_;
  const TextWriter* out_ = nullptr;
  uint32_t steps_ = 0;
  uint32_t nextProgress_ = kProgressInterval;
};

}  // namespace kelvara::merge
