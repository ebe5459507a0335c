// The plain codec of the tests, for the codec targets to hold the real one against. It is compiled in
// its own file without the fuzzer's coverage instrumentation: it is the yardstick, not the code under
// test, so its branches must not steer the fuzzer, and traced comparisons in its probe loop would make
// it the slowest part of every run.
#pragma once

#include <cstdint>

namespace kelvara::fuzz {

int32_t PlainCompress(uint8_t* out, uint32_t outCapacity, int32_t& outCount, const uint8_t* in,
                      uint32_t inCount);

int32_t PlainDecompress(uint8_t* out, uint32_t outCapacity, int32_t& outCount, const uint8_t* in,
                        uint32_t inAvailable, uint32_t& inUsed, bool acceptLeadingZero);

}  // namespace kelvara::fuzz
