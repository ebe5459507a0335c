// Whether the k of a typical k line lies between two bounds, told from its digits without converting
// them: a filter looks at every k and needs no value, only the answer. Lines it cannot answer for are
// left to ReadKLine and a comparison of values.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fileio/eight_digits.h"

namespace kelvara {

class KDigitsRange {
 public:
  enum class Verdict { In, Out, Unknown };

  // The k's from `lower` to `upper`, both included, on lines at the n `baseN`.
  KDigitsRange(int64_t lower, int64_t upper, int32_t baseN);

  // For "k n" where k has 1 to 15 digits without leading zeros, one blank follows, and n is the base n
  // as its digits are written, then a non-digit: whether k lies in the range. Unknown for any other
  // text; such a line's k has to be read. Loads up to 25 bytes from `text`, as the fast k line reading
  // does (see LineView::kReadAhead).
  [[gnu::always_inline]] Verdict Look(const char* text) const {
    const uint64_t high = eight_digits::Load(text);
    const uint64_t highStops = eight_digits::NonDigits(high);
    if ((highStops & 0x80) != 0) return Verdict::Unknown;  // no digit first
    size_t digits;
    uint64_t low = 0;
    if (highStops != 0) {
      digits = eight_digits::FirstNonDigit(highStops);
    } else {
      low = eight_digits::Load(text + 8);
      const uint64_t lowStops = eight_digits::NonDigits(low);
      if (lowStops == 0) return Verdict::Unknown;  // 16 digits or more
      digits = 8 + eight_digits::FirstNonDigit(lowStops);
    }
    if (text[digits] != ' ') return Verdict::Unknown;
    if ((high & 0xFF) == '0' && digits > 1) return Verdict::Unknown;  // leading zeros
    const uint64_t n = eight_digits::Load(text + digits + 1);
    if ((n & nMask_) != nText_ || (eight_digits::NonDigits(n) & nStop_) == 0) return Verdict::Unknown;
    const Key key = KeyOf(high, low, digits);
    return lower_ <= key && key <= upper_ ? Verdict::In : Verdict::Out;
  }

 private:
  // A k's place in the order of values: the count of its digits less one in the top four bits, then
  // its digits as big-endian bytes with the high four bits of the first one dropped, zero after the
  // last. Leading zeros would break the order, so a k with them never gets a key.
  using Key = unsigned __int128;

  // `high` and `low` hold the digits as loaded from the text, the first in the low byte; `low` is only
  // read beyond eight digits.
  [[gnu::always_inline]] static Key KeyOf(uint64_t high, uint64_t low, size_t digits) {
    uint64_t top = __builtin_bswap64(high);
    uint64_t rest = 0;
    if (digits < 8) {
      top &= ~(~uint64_t{0} >> (8 * digits));
    } else {
      rest = __builtin_bswap64(low) & ~(~uint64_t{0} >> (8 * (digits - 8)));
    }
    top = (top & ~(uint64_t{0xF0} << 56)) | (uint64_t{digits - 1} << 60);
    return (Key{top} << 64) | rest;
  }
  static Key KeyOfValue(uint64_t value);

  Key lower_ = 1;
  Key upper_ = 0;  // lower_ above upper_: no line is in range
  uint64_t nMask_ = 0;
  uint64_t nText_ = 1;  // matches no text where the base n is no typical n
  uint64_t nStop_ = 0;
};

}  // namespace kelvara
