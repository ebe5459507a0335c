// See plain_codec.h.
#include "fuzz/plain_codec.h"

#include "compress/lzw_reference.h"

namespace kelvara::fuzz {

// Defined here rather than in the header, so code that lzw_reference.h defines inline is built
// with this file's flags, not the calling target's.
int32_t PlainCompress(uint8_t* out, uint32_t outCapacity, int32_t& outCount, const uint8_t* in,
                      uint32_t inCount) {
  return lzwref::Compress(out, outCapacity, outCount, in, inCount);
}

// outCount and inUsed are passed on by reference, so the caller sees exactly what the reference
// decoder leaves there.
int32_t PlainDecompress(uint8_t* out, uint32_t outCapacity, int32_t& outCount, const uint8_t* in,
                        uint32_t inAvailable, uint32_t& inUsed, bool acceptLeadingZero) {
  return lzwref::Decompress(out, outCapacity, outCount, in, inAvailable, inUsed, acceptLeadingZero);
}

}  // namespace kelvara::fuzz
