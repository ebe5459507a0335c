// Telling a k line in range from its digits must agree with reading the line and comparing values,
// for every text and every pair of bounds; and it must answer for the lines the program writes.
#include "inputfile/k_digits_range.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fileio/line_view.h"
#include "inputfile/vantrel_format.h"

namespace kelvara {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Looks at `text` with the bytes `tail` after it in memory, as a block holds a line. Where the range
// answers, the answer must be that of the line's normalised k (read as a line of a file at the base n
// is read) against the bounds; returns whether it answered.
bool ExpectAgreement(const std::string& text, const std::string& tail, int64_t lower, int64_t upper,
                     int32_t baseN) {
  std::string memory = text + tail;
  memory.resize(text.size() + LineView::kReadAhead, '7');
  const KDigitsRange::Verdict verdict = KDigitsRange(lower, upper, baseN).Look(memory.data());
  if (verdict == KDigitsRange::Verdict::Unknown) return false;
  int64_t k = 0;
  int32_t n = baseN;
  ReadKLine(std::string_view(text), k, n);
  k = NormalizedK(k, n, baseN);
  const bool in = lower <= k && k <= upper;
  EXPECT_EQ(verdict == KDigitsRange::Verdict::In, in)
      << '"' << text << "\" in [" << lower << ", " << upper << "] at base n " << baseN;
  return true;
}

// Bounds at, next to and far from the line's own k, and at the ends of every range there is.
std::vector<int64_t> BoundsAround(int64_t k) {
  const int64_t tenfold = k > kMax / 10 || k < kMin / 10 ? kMax : k * 10;
  return {k, k - 1, k + 1, 0, -1, 1, kMin, kMax, 999'999'999'999'999, 1'000'000'000'000'000, k / 10, tenfold};
}

TEST(KDigitsRange, AnswersAsTheValueForEveryLineAndBounds) {
  std::mt19937_64 random(17);
  const std::vector<int32_t> baseNs = {100, 0, 1, 9'999'999, 10'000'000, -1};
  const std::vector<std::string> tails = {"\r\n", "\n", std::string(1, '\0'), " 12", "5"};
  for (int i = 0; i < 30000; ++i) {
    const int32_t baseN = baseNs[random() % baseNs.size()];
    // k: 0 to 18 digits, now and then with leading zeros or a sign.
    std::string k;
    const unsigned digits = static_cast<unsigned>(random() % 19);
    for (unsigned d = 0; d < digits; ++d)
      k += static_cast<char>('0' + (d == 0 ? 1 + random() % 9 : random() % 10));
    if (random() % 10 == 0) k = "0" + k;
    if (random() % 20 == 0) k = "-" + k;
    // n: the base n, another n, the base n with a leading zero or with more text, or none.
    std::string n = std::to_string(baseN);
    switch (random() % 8) {
      case 0:
        n = std::to_string(random() % 200);
        break;
      case 1:
        n = "0" + n;
        break;
      case 2:
        n += static_cast<char>('0' + random() % 10);
        break;
      case 3:
        n += "x";
        break;
      case 4:
        n = "";
        break;
      default:
        break;
    }
    const std::string text = k + (random() % 20 == 0 ? "  " : " ") + n;
    int64_t value = 0;
    int32_t unused = 0;
    ReadKLine(std::string_view(text), value, unused);
    const std::vector<int64_t> bounds = BoundsAround(value);
    const int64_t lower = bounds[random() % bounds.size()];
    const int64_t upper = bounds[random() % bounds.size()];
    ExpectAgreement(text, tails[random() % tails.size()], lower, upper, baseN);
  }
}

// The lines the program writes at the base n are told apart without reading them, from 1 to 15 digits,
// at the edges of the range and away from them.
TEST(KDigitsRange, AnswersForTypicalLinesAtTheBaseN) {
  std::vector<int64_t> ks = {0};
  for (int64_t smallest = 1; smallest < 1'000'000'000'000'000; smallest *= 10) {
    ks.insert(ks.end(), {smallest, smallest * 10 - 1, smallest * 7 + smallest / 3});
  }
  for (const int32_t baseN : {0, 7, 100, 1234567}) {
    for (const int64_t k : ks) {
      const std::string text = std::to_string(k) + " " + std::to_string(baseN);
      for (const int64_t lower : BoundsAround(k)) {
        for (const int64_t upper : {k, k + 1, k - 1, kMax}) {
          EXPECT_TRUE(ExpectAgreement(text, "\r\n", lower, upper, baseN)) << text;
        }
      }
    }
  }
}

}  // namespace
}  // namespace kelvara
