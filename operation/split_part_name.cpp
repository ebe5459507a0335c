// Part names of Split.
#include "operation/split_part_name.h"

#include <cstdint>
#include <string>

namespace kelvara {

namespace {

// `value` in decimal, padded with zeros to `width` digits.
void AppendPadded(std::string& text, uint64_t value, size_t width) {
  const std::string digits = std::to_string(value);
  if (digits.size() < width) text.append(width - digits.size(), '0');
  text += digits;
}

}  // namespace

int SplitSuffixWidth(uint64_t parts) {
  const uint64_t last = parts == 0 ? 0 : parts - 1;
  const int digits = static_cast<int>(std::to_string(last).size());
  return digits < 2 ? 2 : digits;
}

std::string SplitPartName(const std::string& outPath, uint64_t index, int fixedWidth) {
  std::string name = outPath;
  if (fixedWidth > 0) {
    AppendPadded(name, index, static_cast<size_t>(fixedWidth));
    return name;
  }
  // Suffixes of 2m digits: m - 1 nines, then m + 1 digits that run through 9 * 10^m values, the first
  // of them never 9. Built as text, so that no width overflows.
  size_t m = 1;
  uint64_t span = 90;
  while (index >= span) {
    index -= span;
    ++m;
    // Once 9 * 10^m no longer fits, it exceeds every index that is left.
    span = span > UINT64_MAX / 10 ? UINT64_MAX : span * 10;
  }
  name.append(m - 1, '9');
  AppendPadded(name, index, m + 1);
  return name;
}

}  // namespace kelvara
