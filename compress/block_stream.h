// Sizes of the compressed block stream: difference text is cut into blocks of about BLOCK_SIZE bytes,
// each compressed into one self-contained LZW stream.
#pragma once

#include <cstdint>
#include <string_view>

class CKelvaraView;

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

// The whole lines, from the next one on, that GetBuffer would hand out one per call without reading
// the file or decoding a stream first: a reader may take them in one go and then skip them with
// SkipDeliveredText, with the same outcome as that many GetBuffer calls. Empty when the next call
// has to read or decode, at the end of the data, and when the next line is the unfinished last one.
std::string_view DeliverableLines(const CKelvaraView& view);
// Marks the first `bytes` bytes of DeliverableLines as handed out.
void SkipDeliveredText(CKelvaraView& view, int32_t bytes);

}  // namespace kelvara
