// Fuzz target: CompressBuffer on an arbitrary block, then DecompressBuffer on its stream.
//
// The input is the block (cut to 36000 bytes). Its stream must be the plain encoder's of the tests byte
// for byte, fit an output of exactly its own length and no less, and decode back into a buffer exactly
// as long as the block. Blocks the encoder cannot cover (more than 32509 codes) must be refused with 13.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "compress/lzw_codec.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/plain_codec.h"

namespace {

// The most codes a stream holds before its end code.
constexpr uint32_t kMaxCodes = 32509;
// Blocks are cut to this length: long enough to pass the code limit (result 13), short enough that
// high-entropy blocks, which make the encoder's probe runs long, still code in about a second.
constexpr size_t kLongestBlock = 36000;
// Blocks up to this length are also coded into outputs of exactly the stream's length and one less.
constexpr uint32_t kLongestFitChecked = 8192;

struct Encoded {
  int32_t result;
  int32_t outCount;
};

// Encodes `block` into a fresh buffer of exactly `capacity` bytes, copying the stream to `keep` (room
// for `capacity` bytes) when given.
Encoded Encode(const uint8_t* block, uint32_t size, uint32_t capacity, uint8_t* keep) {
  auto in = kelvara::fuzz::ExactCopy(block, size);
  auto out = std::make_unique_for_overwrite<uint8_t[]>(capacity);
  Encoded e{};
  e.result = kelvara::CompressBuffer(out.get(), capacity, e.outCount, in.get(), size);
  FUZZ_CHECK(e.outCount >= 0 && static_cast<uint32_t>(e.outCount) <= capacity);
  if (keep != nullptr) std::memcpy(keep, out.get(), static_cast<size_t>(e.outCount));
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto blockSize = static_cast<uint32_t>(std::min(size, kLongestBlock));
  // Every code takes at most 15 bits and stands for at least one byte; the end code and the last
  // partial byte fit in 4 more.
  const uint32_t roomy = 2 * blockSize + 4;
  auto stream = std::make_unique_for_overwrite<uint8_t[]>(roomy);
  const Encoded real = Encode(data, blockSize, roomy, stream.get());
  FUZZ_CHECK(real.result == kelvara::LZW_OK || real.result == kelvara::LZW_TOO_MANY_CODES);

  auto expected = std::make_unique_for_overwrite<uint8_t[]>(roomy);
  Encoded plain{};
  plain.result = kelvara::fuzz::PlainCompress(expected.get(), roomy, plain.outCount, data, blockSize);
  FUZZ_CHECK(real.result == plain.result);
  if (real.result == kelvara::LZW_TOO_MANY_CODES) {
    FUZZ_CHECK(blockSize > kMaxCodes);
    return 0;
  }
  FUZZ_CHECK(real.outCount == plain.outCount);
  FUZZ_CHECK(std::memcmp(stream.get(), expected.get(), static_cast<size_t>(real.outCount)) == 0);

  const auto streamSize = static_cast<uint32_t>(real.outCount);
  if (blockSize <= kLongestFitChecked) {
    const Encoded exact = Encode(data, blockSize, streamSize, nullptr);
    FUZZ_CHECK(exact.result == kelvara::LZW_OK && exact.outCount == real.outCount);
    const Encoded shortOut = Encode(data, blockSize, streamSize - 1, nullptr);
    FUZZ_CHECK(shortOut.result == kelvara::LZW_OUTPUT_FULL);
  }

  // Back again, with the stream and the block in buffers of exactly their sizes.
  auto in = kelvara::fuzz::ExactCopy(stream.get(), streamSize);
  auto out = std::make_unique_for_overwrite<uint8_t[]>(blockSize);
  int32_t outCount = -1;
  uint32_t inUsed = 0;
  int32_t result = kelvara::DecompressBuffer(out.get(), blockSize, outCount, in.get(), streamSize, inUsed,
                                             /*acceptLeadingZero=*/true);
  if (blockSize == 0) {
    FUZZ_CHECK(result == kelvara::LZW_EMPTY_STREAM && outCount == 0);
    return 0;
  }
  FUZZ_CHECK(result == kelvara::LZW_OK);
  FUZZ_CHECK(inUsed == streamSize);
  FUZZ_CHECK(static_cast<uint32_t>(outCount) == blockSize);
  FUZZ_CHECK(std::memcmp(out.get(), data, blockSize) == 0);

  if (data[0] == 0) {
    result = kelvara::DecompressBuffer(out.get(), blockSize, outCount, in.get(), streamSize, inUsed,
                                       /*acceptLeadingZero=*/false);
    FUZZ_CHECK(result == kelvara::LZW_LEADING_ZERO && outCount == 0 && inUsed == 2);
  }
  return 0;
}
