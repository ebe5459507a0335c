// What an operation says while it runs and what it asks of whoever runs it: the one interface between
// the operations and their callers. The view realises it for the form (log lines in the activity log,
// message boxes, the overwrite question); tests record what an operation says.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fileio/run_control.h"

namespace kelvara {

// How an operation ended: with its closing line, or before it (a failure, a refusal, a No, a stop).
enum class RunOutcome : int { None, Completed, EndedEarly };

class Reporter {
 public:
  virtual ~Reporter() = default;

  // A line of the activity log.
  virtual void Log(std::string_view line) = 0;
  // An error line: logged, and the run counts as failed whatever follows.
  virtual void LogError(std::string_view line) = 0;
  // A message box (no caption, an OK button) that a synchronous operation shows before it logs the
  // same text. A job shows none.
  virtual void Alert(std::string_view text) = 0;
  // A question with Yes and No, the caption "Query": true for Yes.
  virtual bool Ask(std::string_view question) = 0;
  // The log as it stands becomes the part kept under the rolling progress line.
  virtual void TakeSnapshot() = 0;
  // Replaces the progress line with "Processed N input lines."; `bytesDone` of `bytesTotal` input
  // bytes are read, for a front end that shows a bar.
  virtual void Progress(uint32_t count, uint64_t bytesDone, uint64_t bytesTotal) = 0;
  // The run's stop request, which its readers look at too.
  virtual const StopToken& Stop() const = 0;
  // Whether the run is asked to stop; looked at between steps.
  bool StopRequested() const { return Stop().Requested(); }
};

}  // namespace kelvara
