// Decimal digits read eight bytes at a time (little-endian SWAR): the one digit test and the one
// conversion behind every fast number reader (k lines, their n, leading numbers, difference lines).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kelvara::eight_digits {

inline constexpr uint64_t kEveryByte = 0x0101010101010101;

[[gnu::always_inline]] inline uint64_t Load(const char* p) {
  uint64_t chunk;
  std::memcpy(&chunk, p, 8);
  return chunk;
}

// The high bit of each byte of `chunk` that is not a decimal digit, in memory order from the low byte.
// Exact up to and including the first non-digit; a carry out of that byte may mark bytes after it as
// well. So the result is 0 exactly when all eight bytes are digits, and its lowest bit marks the first
// non-digit.
[[gnu::always_inline]] inline uint64_t NonDigits(uint64_t chunk) {
  const uint64_t t = chunk ^ (0x30 * kEveryByte);  // a digit becomes 0 to 9, anything else 10 or more
  return ((t + 0x76 * kEveryByte) | t) & (0x80 * kEveryByte);
}

// Whether the first `count` (1 to 8) bytes of `chunk` are all digits.
[[gnu::always_inline]] inline bool LeadingDigits(uint64_t chunk, size_t count) {
  return (NonDigits(chunk) & (~uint64_t{0} >> (64 - 8 * count))) == 0;
}

// Position (0 to 7) of the first non-digit; `nonDigits` (from NonDigits) is not 0.
[[gnu::always_inline]] inline size_t FirstNonDigit(uint64_t nonDigits) {
  return static_cast<size_t>(__builtin_ctzll(nonDigits)) >> 3;
}

// The value of the first `count` (1 to 8) bytes of `chunk`, all digits, the first the most significant.
// The digits move up behind leading zeros, then combine in pairs, fours and eights.
[[gnu::always_inline]] inline uint64_t Value(uint64_t chunk, size_t count) {
  uint64_t digits = (chunk - 0x30 * kEveryByte) << (8 * (8 - count));
  digits = digits * 10 + (digits >> 8);
  return (((digits & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
          (((digits >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
         32;
}

}  // namespace kelvara::eight_digits
