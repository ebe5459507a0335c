// Fuzz target: telling compressed inputs from text, both ways.
//
// The input makes a text input: byte 0 holds flags (bit 0: k lines from a generator seeded by the input,
// enough for several blocks, else from its bytes; bit 1: Compress is aborted at its first k line after
// the stored ones), bytes 1-2 the header's length (little-endian, to 511), then the header's bytes (NUL
// and LF get their top bit set), then the k lines: from the bytes, 9 per line (k, 8 bytes little-endian;
// n, 1 byte); from the generator, a line count (2 bytes, to 8191) and a seed (8 bytes). Every line
// ends in CR LF. Beyond the sanitizers:
// - that text, and the input's own bytes with every NUL given its top bit, are never compressed: not
//   as whole files, not at any length of a head read so far, and TextFileC with the decoder installed
//   reads them line for line as without it;
// - a file that Compress makes of the text is compressed, as a whole file and through TextFileC, which
//   reads it without an error; a head read so far cannot tell before its first stream ends, and is
//   compressed from there on, or at the end of the file when that stream holds less than a block.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compress/block_stream.h"
#include "compress/compressed_input.h"
#include "compress/jobs.h"
#include "compress/lzw_codec.h"
#include "fileio/input_source.h"
#include "fileio/text_file.h"
#include "fuzz/fuzz_support.h"

namespace {

class QuietReporter : public kelvara::Reporter {
 public:
  void Log(std::string_view) override {}
  void LogError(std::string_view) override {}
  bool Ask(std::string_view) override { return true; }
  const kelvara::StopToken& Stop() const override { return stop_; }

 private:
  kelvara::StopToken stop_;
};

// Takes the input's bytes from the front; zeros once they run out.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint64_t Take(int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value |= uint64_t{Next()} << (8 * i);
    return value;
  }
  uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  size_t Left() const { return size_ - at_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
  z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
  return z ^ (z >> 31);
}

std::string KLine(int64_t k, int n) { return std::to_string(k) + " " + std::to_string(n) + "\r\n"; }

std::string MakeText(Bytes& in, bool generated) {
  const size_t headerLength = in.Take(2) & 0x1ff;
  std::string text;
  for (size_t i = 0; i < headerLength && in.Left() != 0; ++i) {
    auto c = static_cast<char>(in.Next());
    if (c == '\0' || c == '\n') c = static_cast<char>(c | 0x80);
    text += c;
  }
  text += "\r\n";
  if (!generated) {
    while (in.Left() != 0) {
      const auto k = static_cast<int64_t>(in.Take(8));
      text += KLine(k, static_cast<int8_t>(in.Next()));
    }
    return text;
  }
  const auto count = static_cast<int>(in.Take(2) & 0x1fff);
  uint64_t state = in.Take(8);
  int64_t k = static_cast<int64_t>(SplitMix(state) % 1000);
  for (int i = 0; i < count; ++i) {
    const uint64_t r = SplitMix(state);
    // Mostly small steps up, some down, a few of any size.
    if (r % 16 == 0) {
      k = static_cast<int64_t>(SplitMix(state));
    } else if (r % 16 == 1) {
      k -= static_cast<int64_t>(r >> 40);
    } else {
      k += static_cast<int64_t>((r >> 8) % 5000);
    }
    text += KLine(k, 20 + static_cast<int>((r >> 4) % 3));
  }
  return text;
}

// How TextFileC reads `path`, with or without the decoder.
struct Reading {
  std::vector<std::string> lines;
  int error = 0;
  bool decoded = false;
};
Reading ReadFile(const std::string& path, bool decoder, size_t blockSize) {
  kelvara::SetInputDecoder(decoder ? &kelvara::OpenCompressedInput : nullptr);
  TextFileC in(path, blockSize);
  FUZZ_CHECK(in.OpenRead());
  Reading reading;
  for (std::string line; in.ReadLine(line) && !line.empty();) reading.lines.push_back(line);
  reading.error = in.ReadError();
  reading.decoded = in.IsDecoded();
  kelvara::SetInputDecoder(nullptr);
  return reading;
}

// Head lengths to look at, up to `size`: every one up to 256 bytes, then 32 steps.
std::vector<size_t> HeadLengths(size_t size) {
  std::vector<size_t> lengths;
  const size_t step = std::max<size_t>(1, size / 32);
  for (size_t length = 0; length <= size; length += length < 256 ? 1 : step) lengths.push_back(length);
  if (lengths.back() != size) lengths.push_back(size);
  return lengths;
}

void CheckText(const std::string& path, const std::string& bytes, size_t blockSize) {
  FUZZ_CHECK(!kelvara::LooksCompressed(bytes));
  for (const size_t length : HeadLengths(std::min<size_t>(bytes.size(), kelvara::BLOCK_SIZE + 1))) {
    const std::string_view head = std::string_view(bytes).substr(0, length);
    FUZZ_CHECK(kelvara::RecogniseHead(head, false) != kelvara::HeadKind::kCompressed);
    FUZZ_CHECK(kelvara::RecogniseHead(head, true) != kelvara::HeadKind::kCompressed);
  }
  kelvara::fuzz::WriteWholeFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const Reading plain = ReadFile(path, false, size_t{1} << 18);
  const Reading read = ReadFile(path, true, blockSize);
  FUZZ_CHECK(!read.decoded);
  FUZZ_CHECK(read.error == plain.error);
  FUZZ_CHECK(read.lines == plain.lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string textPath = kelvara::fuzz::ScratchPath("recognition.txt");
  static const std::string packedPath = kelvara::fuzz::ScratchPath("recognition.kz");
  Bytes in(data, size);
  const uint8_t flags = in.Next();
  const std::string text = MakeText(in, (flags & 1) != 0);
  // Small blocks for the short texts only: a generated one is read a character at a time otherwise.
  const size_t blockSize = size % 3 == 0 || text.size() > 70000 ? size_t{1} << 18 : 1 + size % 64;

  // The input's own bytes, NUL-free: text that may look like a stream up to its last byte.
  std::string raw(reinterpret_cast<const char*>(data), size);
  for (char& c : raw) {
    if (c == '\0') c = static_cast<char>(0x80);
  }
  CheckText(textPath, raw, blockSize);
  CheckText(textPath, text, blockSize);

  ::unlink(packedPath.c_str());
  QuietReporter reporter;
  const std::atomic<int> abort{(flags & 2) != 0 ? 1 : 0};
  if (kelvara::RunCompression({textPath, packedPath, &abort}, reporter) == kelvara::RunOutcome::Completed) {
    const std::string packed = kelvara::fuzz::ReadWholeFile(packedPath);
    FUZZ_CHECK(kelvara::LooksCompressed(packed));
    // The first stream, as the reader decodes it.
    auto decoded = std::make_unique_for_overwrite<uint8_t[]>(kelvara::DECODE_WINDOW);
    int32_t textBytes = 0;
    uint32_t stream = 0;
    const auto window = static_cast<uint32_t>(std::min<size_t>(packed.size(), kelvara::BLOCK_SIZE));
    FUZZ_CHECK(kelvara::DecompressBuffer(decoded.get(), kelvara::DECODE_WINDOW, textBytes,
                                         reinterpret_cast<const uint8_t*>(packed.data()), window, stream,
                                         true) == kelvara::LZW_OK);
    // A head cannot tell before the stream ends; then it tells, once the file ends if the stream holds
    // less than a block of text.
    const std::string_view file(packed);
    for (const size_t length : HeadLengths(stream - 1)) {
      FUZZ_CHECK(kelvara::RecogniseHead(file.substr(0, length), false) == kelvara::HeadKind::kUndecided);
    }
    const bool last = stream == packed.size();
    FUZZ_CHECK(last || textBytes >= kelvara::BLOCK_SIZE);
    FUZZ_CHECK(kelvara::RecogniseHead(file.substr(0, stream), last) == kelvara::HeadKind::kCompressed);
    FUZZ_CHECK(kelvara::RecogniseHead(file.substr(0, stream), false) ==
               (last ? kelvara::HeadKind::kUndecided : kelvara::HeadKind::kCompressed));
    const Reading read = ReadFile(packedPath, true, blockSize);
    FUZZ_CHECK(read.decoded);
    FUZZ_CHECK(read.error == 0);
    FUZZ_CHECK(read.lines.size() >= 2);
  }
  ::unlink(packedPath.c_str());
  ::unlink(textPath.c_str());
  return 0;
}
