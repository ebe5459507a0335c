// The vector scan that finds where lines may end in a block of text, ahead of the line reads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvara {

// Bytes that must be readable past `dataEnd`: the scan loads whole 64-byte chunks.
inline constexpr size_t kLineBreakScanPadding = 64;
// Entries past the result that the scan may write junk into.
inline constexpr size_t kLineBreakScanSlack = 4;

// Writes to `out` the offsets in `block` of the bytes of [start, end) that a line read must stop at or
// look at: every control character (byte < 0x20) except a CR that an LF follows, so that CR LF
// counts once, at its LF. `dataEnd` (>= end) is the end of the block's data: a CR at end - 1 is left
// out when the byte at `end` is an LF, and kept when `end` is `dataEnd`, where the next byte is
// unknown. Returns the number of offsets written; `out` needs room for end - start of them and
// kLineBreakScanSlack more, which it may overwrite.
size_t ScanLineBreaks(const char* block, size_t start, size_t end, size_t dataEnd, uint32_t* out);

namespace detail {
// The realisations behind ScanLineBreaks, for tests that hold them against each other. The vector
// ones are null where the processor or the build lacks them.
using LineBreakScan = size_t (*)(const char*, size_t, size_t, size_t, uint32_t*);
LineBreakScan ScanLineBreaksBytes();
LineBreakScan ScanLineBreaksSse2();
LineBreakScan ScanLineBreaksAvx2();
}  // namespace detail

}  // namespace kelvara
