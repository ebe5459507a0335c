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

// How often the long loops show their rolling progress line (and look at a stop request): every this
// many lines.
inline constexpr uint32_t kProgressInterval = 100000;

// Every call does nothing by default, so that a caller overrides only what it uses.
class Reporter {
 public:
  virtual ~Reporter() = default;

  // A line of the activity log.
  virtual void Log(std::string_view /*line*/) {}
  // An error line: logged, and the run counts as failed whatever follows.
  virtual void LogError(std::string_view /*line*/) {}
  // A message box (no caption, an OK button) that a synchronous operation shows before it logs the
  // same text. A job shows none.
  virtual void Alert(std::string_view /*text*/) {}
  // A question with Yes and No, the caption "Query": true for Yes. No by default.
  virtual bool Ask(std::string_view /*question*/) { return false; }
  // The log as it stands becomes the part kept under the rolling progress line.
  virtual void TakeSnapshot() {}
  // Replaces the progress line with "Processed N input lines."; `bytesDone` of `bytesTotal` input
  // bytes are read, for a front end that shows a bar; `bytesTotal` is 0 when the size of an input is not
  // known (a pipe).
  virtual void Progress(uint32_t /*count*/, uint64_t /*bytesDone*/, uint64_t /*bytesTotal*/) {}
  // The run's stop request, which its readers look at too; by default one that is never made.
  virtual const StopToken& Stop() const { return noStop_; }
  // Whether the run is asked to stop; looked at between steps.
  bool StopRequested() const { return Stop().Requested(); }

 private:
  const StopToken noStop_{};
};

}  // namespace kelvara
