// The eight-byte digit test and conversion against the plain byte-by-byte reading, over every kind of
// byte next to the digits: the neighbours of '0' and '9', bytes with the high bit set, NUL.
#include "fileio/eight_digits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

namespace digits = kelvara::eight_digits;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t PlainLeadingDigits(const char* bytes) {
  size_t count = 0;
  while (count < 8 && IsDigit(bytes[count])) ++count;
  return count;
}

uint64_t PlainValue(const char* bytes, size_t count) {
  uint64_t value = 0;
  for (size_t i = 0; i < count; ++i) value = value * 10 + static_cast<uint64_t>(bytes[i] - '0');
  return value;
}

// Holds one chunk against the plain reading: where the digits stop, whether any prefix is all digits,
// and the value of every all-digit prefix.
void ExpectAsPlain(const char* bytes) {
  SCOPED_TRACE(::testing::PrintToString(std::string(bytes, 8)));
  const uint64_t chunk = digits::Load(bytes);
  const size_t leading = PlainLeadingDigits(bytes);
  const uint64_t nonDigits = digits::NonDigits(chunk);
  EXPECT_EQ(nonDigits == 0, leading == 8);
  if (nonDigits != 0) {
    EXPECT_EQ(digits::FirstNonDigit(nonDigits), leading);
  }
  for (size_t count = 1; count <= 8; ++count) {
    EXPECT_EQ(digits::LeadingDigits(chunk, count), count <= leading) << count;
    if (count <= leading) {
      EXPECT_EQ(digits::Value(chunk, count), PlainValue(bytes, count)) << count;
    }
  }
}

TEST(EightDigits, ReadAsThePlainLoop) {
  const char* const table[] = {
      "00000000",
      "99999999",
      "12345678",
      "01234567",
      "1234567 ",
      "1\n345678",
      "/0000000",
      ":9999999",
      "9/:0\x80\xff 0",
      "7\xf0\xff\xff\xff\xff\xff\xff",
      "87654321",
      "0000000/",
      "9999999:",
      "\xb0\xb9\xb0\xb9\xb0\xb9\xb0\xb9",  // digits with the high bit set
  };
  for (const char* bytes : table) ExpectAsPlain(bytes);

  // Random chunks: mostly digits, the rest drawn from the bytes that sit next to them in some way.
  const char others[] = {'/',    ':',    ' ',    '\r',   '\n',   '\0',   '-', '+',
                         '\x80', '\xb0', '\xb9', '\xc6', '\xff', '\x7f', 'p'};
  std::mt19937 random(8);
  for (int i = 0; i < 200000; ++i) {
    char bytes[8];
    for (char& byte : bytes) {
      byte = random() % 4 != 0 ? static_cast<char>('0' + random() % 10) : others[random() % sizeof others];
    }
    ExpectAsPlain(bytes);
  }
}

}  // namespace
