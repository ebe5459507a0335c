#include "inputfile/k_digits_range.h"

#include <cstring>

namespace kelvara {
namespace {

// The smallest k of 16 digits: a typical k has fewer.
constexpr uint64_t kSixteenDigits = 1'000'000'000'000'000;

// The decimal digits of `value` at `text`, padded with zeros to 16 bytes; gives their count.
size_t PutDigits(uint64_t value, char (&text)[16]) {
  char reversed[20];
  size_t count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  std::memset(text, 0, sizeof text);
  for (size_t i = 0; i < count && i < sizeof text; ++i) text[i] = reversed[count - 1 - i];
  return count;
}

}  // namespace

KDigitsRange::Key KDigitsRange::KeyOfValue(uint64_t value) {
  char text[16];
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
    char text[16];
    const size_t digits = PutDigits(static_cast<uint64_t>(baseN), text);
    nMask_ = (uint64_t{1} << (8 * digits)) - 1;
    nText_ = eight_digits::Load(text) & nMask_;
    nStop_ = uint64_t{0x80} << (8 * digits);
  }
}

}  // namespace kelvara
