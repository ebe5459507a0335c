// Sizes of the compressed block stream: difference text is cut into blocks of about BLOCK_SIZE bytes,
// each compressed into one self-contained LZW stream.
#pragma once

#include <cstdint>

namespace kelvara {

// Collected text at which a block is compressed; also the encoder's output capacity, the largest
// chunk read from the file at once and the refill threshold on reading.
inline constexpr int32_t BLOCK_SIZE = 30000;
// Output capacity given to the decoder: the largest block that can be read back. A block ends with the
// line that took it to BLOCK_SIZE bytes or more, and the longest difference line is 21 bytes, so the
// writer makes blocks of up to 30020 bytes; the window must hold them all.
inline constexpr int32_t DECODE_WINDOW = 30021;
// Size of each of the view's two stream buffers.
inline constexpr int32_t STREAM_BUFFER_SIZE = 61000;

static_assert(BLOCK_SIZE + DECODE_WINDOW <= STREAM_BUFFER_SIZE, "undelivered text must fit the raw buffer");
static_assert(2 * BLOCK_SIZE <= STREAM_BUFFER_SIZE, "pending compressed bytes must fit the buffer");

}  // namespace kelvara
