// Copying of line-sized pieces of text.
#pragma once

#include <cstddef>
#include <cstring>

namespace kelvara {

// Copies `size` bytes between buffers that do not overlap. Lines run to a few dozen bytes: a few
// fixed-size moves, overlapping where the size is not a multiple of theirs, beat a call to memcpy.
// Nothing outside [in, in + size) is read.
[[gnu::always_inline]] inline void CopyShort(char* out, const char* in, size_t size) {
  if (size >= 16) {
    for (size_t i = 16; i + 16 < size; i += 16) std::memcpy(out + i, in + i, 16);
    std::memcpy(out, in, 16);
    std::memcpy(out + size - 16, in + size - 16, 16);
  } else if (size >= 8) {
    std::memcpy(out, in, 8);
    std::memcpy(out + size - 8, in + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(out, in, 4);
    std::memcpy(out + size - 4, in + size - 4, 4);
  } else {
    for (size_t i = 0; i < size; ++i) out[i] = in[i];
  }
}

}  // namespace kelvara
