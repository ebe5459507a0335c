// The LZW block codec: one block of bytes to one self-contained stream of 9- to 15-bit codes and back.
//
// Codes 0-255 are bytes, 256 ends a stream, 257 clears the dictionary (decoder only), 258-32765 are
// dictionary entries. Codes are packed most significant bit first; a stream ends with the end code and
// is completed to a whole byte. Result values are stable: they reach the user in log lines.
#pragma once

#include <cstdint>

namespace kelvara {

enum LzwResult : int32_t {
  LZW_OK = 0,
  LZW_LEADING_ZERO = 1,     // first code 0 and leading zero not accepted; nothing decoded
  LZW_EMPTY_STREAM = 2,     // first code is the end code; nothing decoded
  LZW_INVALID_CODE = 12,    // a code of 32767 was read
  LZW_TOO_MANY_CODES = 13,  // the block needs a code wider than 15 bits
  LZW_OUTPUT_FULL = 14,     // the output buffer is too small
  LZW_BAD_DICTIONARY = 15,  // dictionary full, a bad first code, or a broken prefix chain
  LZW_TRUNCATED = 16,       // the input ends before the end code
};

// Codes `inCount` bytes of `in` into `out`. `outCount` receives the bytes written, on every return.
int32_t CompressBuffer(uint8_t* out, uint32_t outCapacity, int32_t& outCount, const uint8_t* in,
                       uint32_t inCount);

// Decodes the stream at `in`, reading at most `inAvailable` bytes and writing at most `outCapacity`.
// `outCount` receives the bytes of the strings written whole; `inUsed` the bytes read (on success the
// stream's length, so the next stream begins at in + inUsed).
int32_t DecompressBuffer(uint8_t* out, uint32_t outCapacity, int32_t& outCount, const uint8_t* in,
                         uint32_t inAvailable, uint32_t& inUsed, bool acceptLeadingZero);

// Each thread keeps the codec's tables between calls; the encoder's hash slots carry a generation
// stamp, so a slot of an earlier call counts as empty without the table being cleared. Tests only:
// moves the calling thread's last used generation forward to `generation` (never back), to reach
// the wrap-around: the table is cleared when the stamp runs out.
namespace lzw_testing {
void AdvanceEncoderGeneration(uint32_t generation);
uint32_t MaxEncoderGeneration();
}  // namespace lzw_testing

}  // namespace kelvara
