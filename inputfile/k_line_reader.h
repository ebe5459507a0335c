// k line reading for lines read without copying (LineView). The k lines of a large file are nearly
// always in the form the program writes, "k n" with one blank and no sign; those are read eight bytes
// at a time, anything else by ReadKLine, with the same result either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "fileio/eight_digits.h"
#include "fileio/line_view.h"
#include "inputfile/vantrel_format.h"

namespace kelvara {

// Helpers of their own namespace: detail is shared with other headers, whose inline names must not meet
// these.
namespace detail::kline {

using eight_digits::FirstNonDigit;
using eight_digits::NonDigits;
using eight_digits::Value;

inline constexpr uint64_t kPowersOfTen[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The n of a typical k line: 1 to 7 digits at `text`, then a non-digit. False for anything else.
[[gnu::always_inline]] inline bool ReadTypicalN(uint64_t chunk, int32_t& n, size_t& digits) {
  const uint64_t stops = NonDigits(chunk);
  if ((stops & 0x80) != 0 || stops == 0) return false;  // no digit first (a sign, say), or 8 or more
  digits = FirstNonDigit(stops);
  n = static_cast<int32_t>(Value(chunk, digits));
  return true;
}

// The k of a typical k line: 1 to 15 digits at `text`, then one blank. Gives the value and the
// position of the blank; false for anything else.
[[gnu::always_inline]] inline bool ReadTypicalK(const char* text, uint64_t& value, size_t& blank) {
  const uint64_t high = eight_digits::Load(text);
  const uint64_t highStops = NonDigits(high);
  if ((highStops & 0x80) != 0) return false;  // no digit first: a sign, white space or no number
  if (highStops != 0) {
    blank = FirstNonDigit(highStops);
    value = Value(high, blank);
  } else {
    const uint64_t low = eight_digits::Load(text + 8);
    const uint64_t lowStops = NonDigits(low);
    if (lowStops == 0) return false;  // 16 digits or more
    const size_t lowDigits = FirstNonDigit(lowStops);
    value = Value(high, 8);
    if (lowDigits != 0) value = value * kPowersOfTen[lowDigits] + Value(low, lowDigits);
    blank = 8 + lowDigits;
  }
  return text[blank] == ' ';
}

// Sixteen digits fit in 64 bits, seven in 32: only a narrow k can go beyond its range.
template <typename Int>
[[gnu::always_inline]] inline Int Saturated(uint64_t value) {
  if constexpr (sizeof(Int) < sizeof(uint64_t)) {
    constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<Int>::max());
    if (value > kMax) value = kMax;
  }
  return static_cast<Int>(value);
}

// "k n": k of 1 to 15 digits, one blank, n of 1 to 7 digits, then the end of the text or a non-digit.
// False, with nothing changed, for any other text. Loads up to 25 bytes from the start of the text;
// the line end or NUL right after the text stops every run of digits and is no blank, so the text's
// size needs no test.
template <typename Int>
[[gnu::always_inline]] inline bool ReadTypicalKLine(const LineView& line, Int& k, int32_t& n) {
  static_assert(LineView::kReadAhead >= 25);
  const char* const text = line.text.data();
  uint64_t value;
  size_t blank;
  size_t nDigits;
  if (!ReadTypicalK(text, value, blank)) return false;
  if (!ReadTypicalN(eight_digits::Load(text + blank + 1), n, nDigits)) return false;
  k = Saturated<Int>(value);
  return true;
}

}  // namespace detail::kline

// ReadKLine for a line read by TextFileC::ReadLineView, which may load past the line's text (see
// LineView::kReadAhead).
template <typename Int>
[[gnu::always_inline]] inline int ReadKLine(const LineView& line, Int& k, int32_t& n) {
  if (detail::kline::ReadTypicalKLine(line, k, n)) [[likely]]
    return 2;
  return ReadKLine(line.text, k, n);
}

// Reads the k lines of one file as ReadKLine does. The k lines of a file nearly all carry the same n:
// the reader keeps the text of the last n it converted, with the byte after it, and takes the value
// again without converting when the next line repeats them.
class KLineReader {
 public:
  template <typename Int>
  [[gnu::always_inline]] int Read(const LineView& line, Int& k, int32_t& n) {
    const char* const text = line.text.data();
    uint64_t value;
    size_t blank;
    if (!detail::kline::ReadTypicalK(text, value, blank)) [[unlikely]]
      return ReadAny(line, k, n);
    const uint64_t nChunk = eight_digits::Load(text + blank + 1);
    if ((nChunk & nMask_) == nText_) [[likely]] {
      n = nValue_;
    } else {
      size_t digits;
      int32_t fresh;
      if (!detail::kline::ReadTypicalN(nChunk, fresh, digits)) return ReadAny(line, k, n);
      // The digits and the non-digit after them: at most eight bytes.
      nMask_ = digits == 7 ? ~uint64_t{0} : (uint64_t{1} << (8 * (digits + 1))) - 1;
      nText_ = nChunk & nMask_;
      nValue_ = n = fresh;
    }
    k = detail::kline::Saturated<Int>(value);
    kDigits_ = sizeof(Int) == sizeof(int64_t) ? blank : 0;  // a narrow k may have been saturated
    return 2;
  }

  // The digits of the k just read from `line` when they are the very text "%I64d" makes of its value:
  // a 64-bit k of a typical line without leading zeros. Empty otherwise.
  std::string_view KText(const LineView& line) const {
    if (kDigits_ > 1 && line.text[0] == '0') return {};
    return {line.text.data(), kDigits_};
  }

 private:
  template <typename Int>
  int ReadAny(const LineView& line, Int& k, int32_t& n) {
    kDigits_ = 0;
    return ReadKLine(line.text, k, n);
  }

  size_t kDigits_ = 0;  // digits of the last k when it was read from a typical line as 64 bits
  uint64_t nMask_ = 0xFF;
  uint64_t nText_ = 0x100;  // matches no text until an n has been converted
  int32_t nValue_ = 0;
};

}  // namespace kelvara
