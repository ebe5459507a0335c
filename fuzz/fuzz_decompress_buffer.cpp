// Fuzz target: DecompressBuffer on arbitrary bytes.
//
// Input: byte 0 bit 0 is acceptLeadingZero; bytes 1 and 2 are the output capacity (little-endian, so
// 45 75 is the decode window of 30021); the rest is the stream. Input and output lie in exactly sized
// heap buffers, so the address sanitizer stops any read past inAvailable or write past outCapacity.
// Every outcome is held against the plain decoder of the tests, count for count and byte for byte, and
// a success must survive having its input cut right after the stream and its output cut to the block.
#include <cstdint>
#include <cstring>

#include "compress/lzw_codec.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/plain_codec.h"

namespace {

struct Decoded {
  int32_t result;
  int32_t outCount;
  uint32_t inUsed;
};

// Decodes `stream` into a fresh buffer of exactly `capacity` bytes, copying the decoded bytes to
// `keep` (room for `capacity` bytes) when given.
Decoded Decode(const uint8_t* stream, uint32_t size, uint32_t capacity, bool acceptLeadingZero,
               uint8_t* keep) {
  auto in = kelvara::fuzz::ExactCopy(stream, size);
  auto out = std::make_unique_for_overwrite<uint8_t[]>(capacity);
  Decoded d{};
  d.result =
      kelvara::DecompressBuffer(out.get(), capacity, d.outCount, in.get(), size, d.inUsed, acceptLeadingZero);
  FUZZ_CHECK(d.outCount >= 0 && static_cast<uint32_t>(d.outCount) <= capacity);
  FUZZ_CHECK(d.inUsed <= size);
  if (keep != nullptr) std::memcpy(keep, out.get(), static_cast<size_t>(d.outCount));
  return d;
}

bool IsDecoderResult(int32_t result) {
  switch (result) {
    case kelvara::LZW_OK:
    case kelvara::LZW_LEADING_ZERO:
    case kelvara::LZW_EMPTY_STREAM:
    case kelvara::LZW_INVALID_CODE:
    case kelvara::LZW_OUTPUT_FULL:
    case kelvara::LZW_BAD_DICTIONARY:
    case kelvara::LZW_TRUNCATED:
      return true;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const bool acceptLeadingZero = (data[0] & 1) != 0;
  const uint32_t capacity = data[1] | (uint32_t{data[2]} << 8);
  const uint8_t* stream = data + 3;
  const auto streamSize = static_cast<uint32_t>(size - 3);

  auto decoded = std::make_unique_for_overwrite<uint8_t[]>(capacity);
  const Decoded real = Decode(stream, streamSize, capacity, acceptLeadingZero, decoded.get());
  FUZZ_CHECK(IsDecoderResult(real.result));
  if (real.result == kelvara::LZW_LEADING_ZERO || real.result == kelvara::LZW_EMPTY_STREAM) {
    FUZZ_CHECK(real.outCount == 0 && real.inUsed == 2);
  }

  auto expected = std::make_unique_for_overwrite<uint8_t[]>(capacity);
  Decoded plain{};
  plain.result = kelvara::fuzz::PlainDecompress(expected.get(), capacity, plain.outCount, stream, streamSize,
                                                plain.inUsed, acceptLeadingZero);
  FUZZ_CHECK(real.result == plain.result);
  FUZZ_CHECK(real.outCount == plain.outCount);
  FUZZ_CHECK(real.inUsed == plain.inUsed);
  FUZZ_CHECK(std::memcmp(decoded.get(), expected.get(), static_cast<size_t>(real.outCount)) == 0);

  if (real.result != kelvara::LZW_OK) return 0;
  // The stream ends at its end code: the bytes after it are never needed.
  const Decoded cut = Decode(stream, real.inUsed, capacity, acceptLeadingZero, nullptr);
  FUZZ_CHECK(cut.result == kelvara::LZW_OK && cut.outCount == real.outCount && cut.inUsed == real.inUsed);
  // An output exactly as long as the block is enough; one byte less is not.
  const auto blockSize = static_cast<uint32_t>(real.outCount);
  const Decoded exact = Decode(stream, streamSize, blockSize, acceptLeadingZero, nullptr);
  FUZZ_CHECK(exact.result == kelvara::LZW_OK && exact.outCount == real.outCount);
  if (blockSize > 0) {
    const Decoded shortOut = Decode(stream, streamSize, blockSize - 1, acceptLeadingZero, nullptr);
    FUZZ_CHECK(shortOut.result == kelvara::LZW_OUTPUT_FULL);
  }
  return 0;
}
