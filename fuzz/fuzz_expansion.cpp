// Fuzz target: the expansion of an arbitrary compressed Vantrel file, as the Expand job runs it.
//
// The whole input is the file. It is expanded by RunExpansion on the calling thread, so each input is
// one complete, reproducible job: OpenBuffer, GetBuffer across chunk refills and streams, the decoder,
// the rebuilding of k lines and the output writer. Inputs of odd length are expanded at the base n,
// even ones in normalised form, so both output forms are reached without spending input bytes on the
// choice.
//
// Beyond the sanitizers: the job must either complete or say an error line, and a completed job's
// count line must match the lines in its output file.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compress/jobs.h"
#include "fuzz/fuzz_support.h"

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

// Keeps the job's log lines and whether one of them was an error.
class LineReporter : public kelvara::Reporter {
 public:
  void Log(std::string_view line) override { lines.emplace_back(line); }
  void LogError(std::string_view line) override {
    lines.emplace_back(line);
    errorSaid = true;
  }
  void Alert(std::string_view text) override { lines.emplace_back(text); }
  bool Ask(std::string_view) override { return true; }
  const kelvara::StopToken& Stop() const override { return stop; }

  std::vector<std::string> lines;
  bool errorSaid = false;
  kelvara::StopToken stop;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelvara::fuzz::WriteWholeFile(InputPath(), data, size);
  ::unlink(OutputPath().c_str());

  LineReporter reporter;
  const kelvara::RunOutcome outcome =
      kelvara::RunExpansion({InputPath(), OutputPath(), /*normalize=*/(size & 1) == 0}, reporter);

  const bool completed = outcome == kelvara::RunOutcome::Completed;
  FUZZ_CHECK(completed || reporter.errorSaid);
  if (completed) {
    // Every line written ends in LF: the two stored lines end at their LF, rebuilt lines are composed.
    const std::string output = kelvara::fuzz::ReadWholeFile(OutputPath());
    const auto lineEnds = std::count(output.begin(), output.end(), '\n');
    FUZZ_CHECK(ProcessedCount(reporter.lines) == lineEnds);
  }

  ::unlink(OutputPath().c_str());
  ::unlink(InputPath().c_str());
  return 0;
}
