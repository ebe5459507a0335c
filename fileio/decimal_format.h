// Signed decimal numbers written as text, eight digits at a time: the one number format of every output.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace kelvara {

// Longest decimal text of a signed 64-bit number: "-9223372036854775808".
inline constexpr int kMaxDecimalChars = 20;

// A namespace of its own: inline variables of one name and namespace in two headers would be merged
// by the linker, whatever their types.
namespace decimal_detail {

inline constexpr uint64_t kPowersOfTen[20] = {1ULL,
                                              10ULL,
                                              100ULL,
                                              1000ULL,
                                              10000ULL,
                                              100000ULL,
                                              1000000ULL,
                                              10000000ULL,
                                              100000000ULL,
                                              1000000000ULL,
                                              10000000000ULL,
                                              100000000000ULL,
                                              1000000000000ULL,
                                              10000000000000ULL,
                                              100000000000000ULL,
                                              1000000000000000ULL,
                                              10000000000000000ULL,
                                              100000000000000000ULL,
                                              1000000000000000000ULL,
                                              10000000000000000000ULL};

// Digits of `value` (1 for 0): log10 from the bit length (1233 / 4096 is just above log10 2), then one
// comparison to settle it.
[[gnu::always_inline]] inline int DecimalDigits(uint64_t value) {
  const uint64_t odd = value | 1;  // never changes the count, and keeps 0 away from the leading-zero count
  const int bits = 64 - __builtin_clzll(odd);
  const int guess = (bits * 1233) >> 12;
  return guess + 1 - (odd < kPowersOfTen[guess] ? 1 : 0);
}

// The eight decimal digits of `value` (below 10^8, leading zeros included) as characters in the bytes
// of the result, the first digit in the lowest: split into halves, the halves into pairs and the
// pairs into digits, all lanes at once (x * 10486 >> 20 is x / 100 below 10^4, x * 103 >> 10 is
// x / 10 below 100).
[[gnu::always_inline]] inline uint64_t EightDigitChars(uint64_t value) {
  uint64_t x = (value / 10000) | ((value % 10000) << 32);
  uint64_t y = ((x * 10486) >> 20) & 0x0000007F0000007F;
  x = y | ((x - y * 100) << 16);
  y = ((x * 103) >> 10) & 0x000F000F000F000F;
  x = y | ((x - y * 10) << 8);
  return x + 0x3030303030303030;
}

// The four decimal digits of `value` (below 10^4, leading zeros included) in the same way.
[[gnu::always_inline]] inline uint32_t FourDigitChars(uint32_t value) {
  uint32_t x = (value / 100) | ((value % 100) << 16);
  const uint32_t y = ((x * 103) >> 10) & 0x000F000F;
  x = y | ((x - y * 10) << 8);
  return x + 0x30303030;
}

// Stores the eight bytes of `chars` at `out` in memory order.
[[gnu::always_inline]] inline void StoreChars(char* out, uint64_t chars) { std::memcpy(out, &chars, 8); }

// Writes `value` as decimal text of exactly `digits` characters (its own count) at `out`. Writes up to
// eight bytes from `out` on even when the text is shorter.
[[gnu::always_inline]] inline void FormatDigits(char* out, uint64_t value, int digits) {
  static_assert(std::endian::native == std::endian::little, "digits are stored as little-endian words");
  if (value < 100000000) {
    StoreChars(out, EightDigitChars(value) >> (8 * (8 - digits)));
    return;
  }
  // The leading digits first: their eight-byte store is then overwritten by the full groups after it.
  if (value < 10000000000000000) {
    const uint64_t high = value / 100000000;
    const int lead = digits - 8;
    StoreChars(out, EightDigitChars(high) >> (8 * (8 - lead)));
    StoreChars(out + lead, EightDigitChars(value - high * 100000000));
    return;
  }
  const uint64_t top = value / 10000000000000000;
  const uint64_t rest = value - top * 10000000000000000;
  const uint64_t middle = rest / 100000000;
  const int lead = digits - 16;
  StoreChars(out, EightDigitChars(top) >> (8 * (8 - lead)));
  StoreChars(out + lead, EightDigitChars(middle));
  StoreChars(out + lead + 8, EightDigitChars(rest - middle * 100000000));
}

}  // namespace decimal_detail

// Writes `value` in signed decimal ("%I64d") at `out` and returns the end of the text. `out` must have
// room for kMaxDecimalChars bytes: bytes after the text's end may be written too.
[[gnu::always_inline]] inline char* FormatInt64(char* out, int64_t value) {
  // Negated in unsigned arithmetic, so that the smallest value needs no special case.
  uint64_t magnitude = static_cast<uint64_t>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0 - magnitude;
  }
  // Nine to twelve digits, the most common numbers of large files, without counting digits first.
  if (magnitude >= 100000000 && magnitude < 1000000000000) {
    const uint64_t high = magnitude / 100000000;
    const int lead = 1 + (high >= 10 ? 1 : 0) + (high >= 100 ? 1 : 0) + (high >= 1000 ? 1 : 0);
    const uint32_t leadChars =
        decimal_detail::FourDigitChars(static_cast<uint32_t>(high)) >> (8 * (4 - lead));
    std::memcpy(out, &leadChars, 4);
    decimal_detail::StoreChars(out + lead, decimal_detail::EightDigitChars(magnitude - high * 100000000));
    return out + lead + 8;
  }
  const int digits = decimal_detail::DecimalDigits(magnitude);
  decimal_detail::FormatDigits(out, magnitude, digits);
  return out + digits;
}

}  // namespace kelvara
