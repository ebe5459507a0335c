// FormatInt64 gives the text of "%I64d" for every digit count and sign, and writes nothing past the
// kMaxDecimalChars bytes it may use.
#include "fileio/decimal_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kelvara {
namespace {

// Formats into a guarded buffer: the text, and whether every byte past the allowed ones is untouched.
std::string Formatted(int64_t value, bool& guardIntact) {
  char buffer[kMaxDecimalChars + 8];
  std::memset(buffer, '#', sizeof buffer);
  char* const end = FormatInt64(buffer, value);
  guardIntact = true;
  for (size_t i = kMaxDecimalChars; i < sizeof buffer; ++i) guardIntact = guardIntact && buffer[i] == '#';
  return std::string(buffer, static_cast<size_t>(end - buffer));
}

TEST(DecimalFormat, EveryDigitCountAndSignMatchesDecimalText) {
  std::vector<int64_t> values = {0, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                                 std::numeric_limits<int64_t>::min() + 1};
  // Both ends of every digit count, for both signs, and the numbers beside them.
  for (uint64_t power = 1; power <= 1000000000000000000ULL; power *= 10) {
    for (uint64_t value : {power - 1, power, power + 1, 2 * power - 1, 9 * power + (power - 1)}) {
      values.push_back(static_cast<int64_t>(value));
      values.push_back(-static_cast<int64_t>(value));
    }
  }
  // Random values of every size.
  std::mt19937_64 random(17);
  for (int i = 0; i < 200000; ++i) {
    const uint64_t bits = random();
    values.push_back(static_cast<int64_t>(bits >> (bits & 63)));
  }
  for (const int64_t value : values) {
    bool guardIntact = false;
    ASSERT_EQ(Formatted(value, guardIntact), std::to_string(value));
    ASSERT_TRUE(guardIntact) << value;
  }
}

}  // namespace
}  // namespace kelvara
