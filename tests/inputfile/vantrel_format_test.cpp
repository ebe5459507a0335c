// The shared reading rules of Vantrel input files, as tables of lines and expected readings.
#include "inputfile/vantrel_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace kelvara {
namespace {

// Pins down how header lines, k lines and single numbers are read, and how a k is shifted to a
// base n. Most checks are rows of a table: a struct holds the input and the expected result, a
// fixture class hands one row to a TEST_P body, and INSTANTIATE_TEST_SUITE_P supplies the rows, so
// a new case is normally just a new row. The remaining tests are plain ones, where several calls
// may share variables to show what a failed read leaves behind. Numbers beyond the target type are
// expected to saturate at the limits below, not wrap.
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();

// Rows whose status is not Valid carry 0 in colon and p as filler, which the test never compares.
struct HeaderCase {
  std::string line;
  HeaderStatus status;
  size_t colon;
  int64_t p;  // leading number, for valid headers
};

class HeaderTest : public ::testing::TestWithParam<HeaderCase> {};

// The status is compared first, and the early return keeps colon and p unchecked for a rejected
// header.
TEST_P(HeaderTest, ChecksAndReadsP) {
  const HeaderCase& c = GetParam();
  HeaderCheck check = CheckHeader(c.line);
  EXPECT_EQ(check.status, c.status);
  if (c.status != HeaderStatus::Valid) return;
  EXPECT_EQ(check.colon, c.colon);
  EXPECT_EQ(LeadingNumber(c.line), c.p);
}

// A header needs a colon with at least one character before it, and the first colon counts:
// "12:34:56" gives 2. The text before it need not be a number, so "abc:def" is valid with p 0.
INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderTest,
    ::testing::Values(HeaderCase{"", HeaderStatus::Empty, 0, 0},
                      HeaderCase{":abc\n", HeaderStatus::InvalidFormat, 0, 0},
                      HeaderCase{"12345\n", HeaderStatus::InvalidFormat, 0, 0},
                      HeaderCase{"\n", HeaderStatus::InvalidFormat, 0, 0},
                      HeaderCase{"123:\n", HeaderStatus::Valid, 3, 123},
                      HeaderCase{"12:34:56\n", HeaderStatus::Valid, 2, 12},
                      HeaderCase{"abc:def\n", HeaderStatus::Valid, 3, 0},
                      HeaderCase{"99999999999999999999:x\n", HeaderStatus::Valid, 20, kMax64},
                      HeaderCase{"-99999999999999999999:x\n", HeaderStatus::Valid, 21, kMin64},
                      HeaderCase{"-5:x", HeaderStatus::Valid, 2, -5}));

struct NumberCase {
  std::string text;
  int64_t value;
};

class LeadingNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumberTest, ReadsOrGivesZero) { EXPECT_EQ(LeadingNumber(GetParam().text), GetParam().value); }

// Blanks and tabs may precede the sign, but none may follow it, so "- 5" gives 0. Reading stops at
// the first character that is not a digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingNumberTest,
    ::testing::Values(NumberCase{"", 0}, NumberCase{"abc", 0}, NumberCase{"-", 0}, NumberCase{"+", 0},
                      NumberCase{"- 5", 0}, NumberCase{"  \t-5x", -5}, NumberCase{"+7", 7},
                      NumberCase{"9999", 9999}, NumberCase{"9223372036854775807", kMax64},
                      NumberCase{"9223372036854775808", kMax64}, NumberCase{"-9223372036854775808", kMin64},
                      NumberCase{"-9223372036854775809", kMin64},
                      NumberCase{"123456789012345678901234567890", kMax64}, NumberCase{"0012", 12},
                      // Leading zeros do not count towards the range.
                      NumberCase{"0000000000000000000000000012", 12},
                      NumberCase{"-00000000000000000000000", 0},
                      NumberCase{"-0000000000000000000009223372036854775808", kMin64},
                      NumberCase{"00000000000000000000009223372036854775808", kMax64}));

struct KLineCase {
  std::string line;
  int fields;
  int64_t k;  // expected after reading, starting from k = 111, n = 222
  int32_t n;
};

class KLine64Test : public ::testing::TestWithParam<KLineCase> {};

// The start values 111 and 222 occur in no input line, so finding them afterwards proves that the
// field was left untouched.
TEST_P(KLine64Test, ReadsFieldsAndKeepsTheRest) {
  const KLineCase& c = GetParam();
  int64_t k = 111;
  int32_t n = 222;
  EXPECT_EQ(ReadKLine(c.line, k, n), c.fields);
  EXPECT_EQ(k, c.k);
  EXPECT_EQ(n, c.n);
}

// No blank is needed between the fields when a sign starts the second: "5-3" reads as 5 and -3. If
// k cannot be read, n is not tried, so "x 5" leaves both alone.
INSTANTIATE_TEST_SUITE_P(
    Lines, KLine64Test,
    ::testing::Values(KLineCase{"3 10\n", 2, 3, 10}, KLineCase{"3\t10\n", 2, 3, 10},
                      KLineCase{"  -3   -4 extra\n", 2, -3, -4}, KLineCase{"3 10 x\n", 2, 3, 10},
                      KLineCase{"5-3\n", 2, 5, -3}, KLineCase{"3\n", 1, 3, 222},
                      KLineCase{"5 x\n", 1, 5, 222}, KLineCase{"\n", 0, 111, 222},
                      KLineCase{" \t \n", 0, 111, 222}, KLineCase{"x 5\n", 0, 111, 222},
                      KLineCase{"+-5 1\n", 0, 111, 222}, KLineCase{"-\n", 0, 111, 222},
                      KLineCase{"", 0, 111, 222}, KLineCase{"99999999999999999999 1", 2, kMax64, 1},
                      KLineCase{"-99999999999999999999 1", 2, kMin64, 1},
                      KLineCase{"5 99999999999", 2, 5, kMax32}, KLineCase{"5 -99999999999", 2, 5, kMin32},
                      KLineCase{"000000000000000000000003 -0000000000000000000000010", 2, 3, -10},
                      KLineCase{"3 10\r\n", 2, 3, 10}));

// The calls share k and n, so their order matters: the second line has no n, and the 5 checked
// after it is left from the first.
TEST(KLine32Test, ReadsKAsThirtyTwoBitsAndSaturates) {
  int32_t k = 7;
  int32_t n = 8;
  EXPECT_EQ(ReadKLine("3000000000 5\n", k, n), 2);
  EXPECT_EQ(k, kMax32);
  EXPECT_EQ(ReadKLine("-3000000000\n", k, n), 1);
  EXPECT_EQ(k, kMin32);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(ReadKLine("-2147483648 1\n", k, n), 2);
  EXPECT_EQ(k, kMin32);
}

// The second call finds no number, returns 0 and must keep the -15 from the first.
TEST(ReadInt64Test, ReadsADifference) {
  int64_t d = 9;
  EXPECT_EQ(ReadInt64("-15\n", d), 1);
  EXPECT_EQ(d, -15);
  EXPECT_EQ(ReadInt64("\n", d), 0);
  EXPECT_EQ(d, -15);
}

struct NormalizeCase {
  int64_t k;
  int32_t n;
  int32_t baseN;
  int64_t expected;
};

class NormalizedKTest : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizedKTest, ShiftsToTheBaseN) {
  const NormalizeCase& c = GetParam();
  EXPECT_EQ(NormalizedK(c.k, c.n, c.baseN), c.expected);
}

// For n above baseN the result is k * 2^(n - baseN), so 3 at 102 against 100 gives 3 * 4 = 12;
// otherwise k is unchanged. A shift of 63 keeps just the lowest bit, as the sign, and 64 or more
// gives 0. The last two rows have differences that overflow 32 bits: wrapped, they would be -1 and
// 1 and give 5 and 10 instead of 0 and 5.
INSTANTIATE_TEST_SUITE_P(Cases, NormalizedKTest,
                         ::testing::Values(NormalizeCase{3, 102, 100, 12}, NormalizeCase{3, 100, 100, 3},
                                           NormalizeCase{3, 99, 100, 3}, NormalizeCase{3, 164, 100, 0},
                                           NormalizeCase{1, 163, 100, kMin64},
                                           NormalizeCase{3, 163, 100, kMin64},
                                           NormalizeCase{-1, 101, 100, -2},
                                           NormalizeCase{5, kMax32, kMin32, 0},
                                           NormalizeCase{5, kMin32, kMax32, 5}));

// The last character goes whether or not it is a line end, so "12:ab" loses its b, and an empty
// line stays empty.
TEST(HeaderQuoteTest, DropsTheLastCharacter) {
  EXPECT_EQ(HeaderQuote("12:ab\n"), "12:ab");
  EXPECT_EQ(HeaderQuote("12:ab"), "12:a");
  EXPECT_EQ(HeaderQuote(""), "");
}

}  // namespace
}  // namespace kelvara
