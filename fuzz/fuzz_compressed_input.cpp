// Fuzz target: an arbitrary file read as a text input through the reader of compressed inputs.
//
// The whole input is the file. It is read line by line by TextFileC with the decoder installed, with
// a block size taken from the input's length so that small reads are reached too, and expanded by
// RunExpansion. Beyond the sanitizers: a file taken for compressed reads exactly the lines of an
// expansion that completed without an error line (and may call a last unfinished line damaged, which
// Expand leaves out quietly), or, where the expansion failed, ends in a read error: never a short read
// that passes for the whole.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compress/compressed_input.h"
#include "compress/jobs.h"
#include "fileio/error_text.h"
#include "fileio/input_source.h"
#include "fileio/text_file.h"
#include "fuzz/fuzz_support.h"

namespace {

class QuietReporter : public kelvara::Reporter {
 public:
  void Log(std::string_view) override {}
  void LogError(std::string_view) override { errorSaid = true; }
  bool Ask(std::string_view) override { return true; }
  const kelvara::StopToken& Stop() const override { return stop_; }
  bool errorSaid = false;

 private:
  kelvara::StopToken stop_;
};

// The lines of `path` as TextFileC reads them, and the read error at their end.
std::vector<std::string> ReadLines(const std::string& path, size_t blockSize, int& error) {
  TextFileC in(path, blockSize);
  FUZZ_CHECK(in.OpenRead());
  std::vector<std::string> lines;
  for (std::string line; in.ReadLine(line) && !line.empty();) lines.push_back(line);
  error = in.ReadError();
  return lines;
}

// Whether the data of the text file at `path` ends at its last byte, not before (at a 0x1A, or at a
// read that a NUL first in it makes empty).
bool ReadsToItsEnd(const std::string& path) {
  TextFileC in(path);
  if (!in.OpenRead()) return true;
  for (std::string line;;) {
    const uint64_t before = in.BytesConsumed();
    if (!in.ReadLine(line) || line.empty()) return before >= in.FileSize();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = kelvara::fuzz::ScratchPath("compressed-input.in");
  static const std::string expanded = kelvara::fuzz::ScratchPath("compressed-input.out");
  kelvara::fuzz::WriteWholeFile(input, data, size);
  ::unlink(expanded.c_str());

  kelvara::SetInputDecoder(&kelvara::OpenCompressedInput);
  int error = 0;
  const size_t blockSize = size % 3 == 0 ? size_t{1} << 18 : 1 + size % 64;
  const std::vector<std::string> lines = ReadLines(input, blockSize, error);
  kelvara::SetInputDecoder(nullptr);

  if (kelvara::LooksCompressed(std::string_view(reinterpret_cast<const char*>(data), size))) {
    QuietReporter reporter;
    // Expand may log an error line (a stream that does not decode) and still end with its closing lines:
    // only an expansion without one is whole.
    const bool whole =
        kelvara::RunExpansion({input, expanded, true}, reporter) == kelvara::RunOutcome::Completed &&
        !reporter.errorSaid;
    if (whole) {
      // Expand ends quietly where the text ends inside a line; the reader calls that damaged. Either
      // way every whole line comes first.
      int plainError = 0;
      FUZZ_CHECK(error == 0 || error == kelvara::kDamagedInputError);
      FUZZ_CHECK(lines == ReadLines(expanded, size_t{1} << 18, plainError));
    } else if (ReadsToItsEnd(expanded)) {
      // Text rules may end the data before the failure (a 0x1A, a read that a NUL makes empty), in what
      // was expanded before it as in the reader; otherwise the reader meets the failure.
      FUZZ_CHECK(error != 0);
    }
  }
  ::unlink(expanded.c_str());
  ::unlink(input.c_str());
  return 0;
}
