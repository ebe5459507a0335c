// k line reading for lines read without copying (LineView). The k lines of a large file are nearly
// always in the form the program writes, "k n" with one blank and no sign; those are read eight bytes
// at a time, anything else by ReadKLine, with the same result either way.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "fileio/line_view.h"
#include "inputfile/vantrel_format.h"

namespace kelvara {

// Helpers of their own namespace: detail is shared with other headers, whose inline names must not meet
// these.
namespace detail::kline {

inline constexpr uint64_t kEveryByte = 0x0101010101010101;

inline uint64_t LoadEight(const char* p) {
  uint64_t chunk;
  std::memcpy(&chunk, p, 8);
  return chunk;
}

// The high bit of every byte of `chunk` that is not a decimal digit, and of every byte from `size` on
// (which lie past the text). A carry can only spoil the bytes after the first non-digit.
inline uint64_t StopBytes(uint64_t chunk, size_t size) {
  const uint64_t t = chunk ^ (0x30 * kEveryByte);  // a digit becomes 0 to 9
  uint64_t stops = ((t + 0x76 * kEveryByte) | t) & (0x80 * kEveryByte);
  if (size < 8) stops |= (0x80 * kEveryByte) & (~uint64_t{0} << (8 * size));
  return stops;
}

// Index of the first stop byte; `stops` is not 0.
inline size_t FirstStop(uint64_t stops) { return static_cast<size_t>(__builtin_ctzll(stops)) >> 3; }

// The value of the first `count` (1 to 8) bytes of `chunk`, all digits, the first the most significant.
inline uint64_t DigitsValue(uint64_t chunk, size_t count) {
  uint64_t digits = (chunk - 0x30 * kEveryByte) << (8 * (8 - count));  // leading zeros fill the gap
  digits = digits * 10 + (digits >> 8);
  return (((digits & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
          (((digits >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
         32;
}

inline constexpr uint64_t kPowersOfTen[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// "k n": k of 1 to 16 digits, one blank, n of 1 to 7 digits, then the end of the text or a non-digit.
// False, with nothing changed, for any other text. Loads LineView::kReadAhead bytes from its start.
template <typename Int>
[[gnu::always_inline]] inline bool ReadTypicalKLine(const LineView& line, Int& k, int32_t& n) {
  const char* const text = line.text.data();
  const size_t size = line.text.size();
  const uint64_t high = LoadEight(text);
  const uint64_t highStops = StopBytes(high, size);
  if ((highStops & 0x80) != 0) return false;  // no digit first: a sign, white space or no number
  uint64_t value;
  size_t blank;  // where k ends
  if (highStops != 0) {
    blank = FirstStop(highStops);
    value = DigitsValue(high, blank);
  } else {
    const uint64_t low = LoadEight(text + 8);
    const uint64_t lowStops = StopBytes(low, size - 8);  // no stop in `high`: size is 8 or more
    if (lowStops == 0) return false;  // more than 16 digits
    const size_t lowDigits = FirstStop(lowStops);
    value = DigitsValue(high, 8);
    if (lowDigits != 0) value = value * kPowersOfTen[lowDigits] + DigitsValue(low, lowDigits);
    blank = 8 + lowDigits;
  }
  if (blank + 1 >= size || text[blank] != ' ') return false;
  const uint64_t nChunk = LoadEight(text + blank + 1);
  const uint64_t nStops = StopBytes(nChunk, size - blank - 1);
  if ((nStops & 0x80) != 0 || nStops == 0) return false;  // n lacks a digit, has a sign, or is long
  const size_t nDigits = FirstStop(nStops);
  // Sixteen digits fit in 64 bits, seven in 32: only a narrow k can go beyond its range.
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<Int>::max());
  k = static_cast<Int>(value > kMax ? kMax : value);
  n = static_cast<int32_t>(DigitsValue(nChunk, nDigits));
  return true;
}

}  // namespace detail::kline

// ReadKLine for a line read by TextFileC::ReadLineView, which may load past the line's text.
template <typename Int>
[[gnu::always_inline]] inline int ReadKLine(const LineView& line, Int& k, int32_t& n) {
  if (detail::kline::ReadTypicalKLine(line, k, n)) [[likely]] return 2;
  return ReadKLine(line.text, k, n);
}

}  // namespace kelvara
