#include "inputfile/k_digits_range.h"

#include "fileio/decimal_format.h"

namespace kelvara {
namespace {

// The smallest k of 16 digits: a typical k has fewer.
constexpr uint64_t kSixteenDigits = 1'000'000'000'000'000;

// The decimal text of `value` at `text`, as the parsers load it; gives the count of its digits. The
// bytes after them are of no meaning (zero, or what the formatting left): every use masks them off.
size_t PutDigits(uint64_t value, char (&text)[kMaxDecimalChars]) {
  return static_cast<size_t>(FormatInt64(text, static_cast<int64_t>(value)) - text);
}

}  // namespace

KDigitsRange::Key KDigitsRange::KeyOfValue(uint64_t value) {
  char text[kMaxDecimalChars] = {};
  const size_t digits = PutDigits(value, text);
  return KeyOf(eight_digits::Load(text), eight_digits::Load(text + 8), digits);
}

KDigitsRange::KDigitsRange(int64_t lower, int64_t upper, int32_t baseN) {
  // A typical k lies in [0, 10^15): bounds beyond that on either side stand for its ends.
  if (upper >= 0 && lower < static_cast<int64_t>(kSixteenDigits)) {
    lower_ = lower <= 0 ? Key{0} : KeyOfValue(static_cast<uint64_t>(lower));
    upper_ =
        static_cast<uint64_t>(upper) >= kSixteenDigits ? ~Key{0} : KeyOfValue(static_cast<uint64_t>(upper));
  }
  if (baseN >= 0 && baseN <= 9'999'999) {
    char text[kMaxDecimalChars] = {};
    const size_t digits = PutDigits(static_cast<uint64_t>(baseN), text);
    nMask_ = (uint64_t{1} << (8 * digits)) - 1;
    nText_ = eight_digits::Load(text) & nMask_;
    nStop_ = uint64_t{0x80} << (8 * digits);
  }
}

}  // namespace kelvara
