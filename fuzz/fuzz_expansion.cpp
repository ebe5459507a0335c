// Fuzz target: the expansion of an arbitrary compressed Vantrel file, as the Expand button runs it.
//
// The whole input is the file. It is expanded through OnExpand on a view whose worker runs on the
// calling thread, so each input is one complete, reproducible job: the launch checks, OpenBuffer,
// GetBuffer across chunk refills and streams, the decoder, the rebuilding of k lines and the output
// writer. Inputs of odd length are expanded at the base n, even ones in normalised form, so both
// output forms are reached without spending input bytes on the choice.
//
// Beyond the sanitizers: the job must end with the busy flag down, either completed or with an error
// line, and a completed job's count line must match the lines in its output file.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/inline_worker_form.h"

namespace {

const std::string& InputPath() {
  static const std::string path = kelvara::fuzz::ScratchPath("expansion.in");
  return path;
}

const std::string& OutputPath() {
  static const std::string path = kelvara::fuzz::ScratchPath("expansion.out");
  return path;
}

// The count of the "N lines processed" line, or -1 when there is none.
int64_t ProcessedCount(const std::vector<std::string>& lines) {
  static const std::string suffix = " lines processed";
  for (const std::string& line : lines) {
    if (line.size() > suffix.size() && line.ends_with(suffix)) return std::stoll(line);
  }
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelvara::fuzz::WriteWholeFile(InputPath(), data, size);
  ::unlink(OutputPath().c_str());

  kelvara::fuzz::InlineWorkerForm form;
  form.texts[IDC_INFILE1] = InputPath();
  form.texts[IDC_OUTFILE] = OutputPath();
  form.checks[IDC_NO_NORMALIZE] = (size & 1) != 0;
  auto view = std::make_unique<CKelvaraView>(form);
  view->OnExpand();
  form.DeliverPosted(*view);

  FUZZ_CHECK(form.workersRun == 1);
  FUZZ_CHECK(!view->IsBusy());
  const bool completed = view->GetRunOutcome() == kelvara::RunOutcome::Completed;
  FUZZ_CHECK(completed || view->HasLoggedError());
  if (completed) {
    // Every line written ends in LF: the two stored lines end at their LF, rebuilt lines are composed.
    const std::string output = kelvara::fuzz::ReadWholeFile(OutputPath());
    const auto lineEnds = std::count(output.begin(), output.end(), '\n');
    FUZZ_CHECK(ProcessedCount(form.lines) == lineEnds);
  }

  ::unlink(OutputPath().c_str());
  ::unlink(InputPath().c_str());
  return 0;
}
