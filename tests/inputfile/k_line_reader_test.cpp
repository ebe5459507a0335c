// k line reading of lines read without copying: the fast reading of "k n" must give what ReadKLine
// gives for every text, typical or not, whatever bytes follow the text in memory.
#include "inputfile/k_line_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fileio/line_view.h"
#include "inputfile/vantrel_format.h"

namespace kelvara {
namespace {

// Reads `text` both ways, once with each line end that can follow it in memory (CR, LF or a NUL) and
// after that digits a non-digit ends, a blank and digits, more digits than any fast path reads, or
// blanks, and compares the fields and the count.
template <typename Int>
void ExpectSameReading(const std::string& text) {
  for (const std::string& tail :
       {std::string("\r\n4\r\n"), std::string("\n56 8"), std::string(1, '\0') + " 9",
        std::string("\r") + std::string(40, '9'), std::string("\n") + std::string(40, ' ')}) {
    std::string memory = text + tail;
    memory.resize(text.size() + LineView::kReadAhead + 8, '7');  // the read-ahead finds digits
    const LineView view{std::string_view(memory.data(), text.size()), true};
    Int expectedK = 11, k = 11;
    int32_t expectedN = 22, n = 22;
    const int expectedCount = ReadKLine(std::string_view(text), expectedK, expectedN);
    EXPECT_EQ(ReadKLine(view, k, n), expectedCount) << '"' << text << "\" tail \"" << tail << '"';
    EXPECT_EQ(k, expectedK) << '"' << text << "\" tail \"" << tail << '"';
    EXPECT_EQ(n, expectedN) << '"' << text << "\" tail \"" << tail << '"';
  }
}

TEST(KLineView, ReadsAsReadKLine) {
  const std::vector<std::string> texts = {"",
                                          " ",
                                          "7",
                                          "7 ",
                                          "7 1",
                                          "10000000246 100",
                                          "1 2 3",
                                          "12345678 9",
                                          "123456789 1",
                                          "1234567890123456 1234567",
                                          "12345678901234567 1",
                                          "1234567890123456 12345678",
                                          "0 0",
                                          "00000000000000000005 3",
                                          "-5 3",
                                          "+5 3",
                                          "5 -3",
                                          "5 +3",
                                          " 5 3",
                                          "5  3",
                                          "5\t3",
                                          "5\r3",
                                          "5 3\r",
                                          "5 3x",
                                          "5x 3",
                                          "x5 3",
                                          "9223372036854775807 1",
                                          "9223372036854775808 1",
                                          "99999999999999999999 1",
                                          "5 2147483647",
                                          "5 99999999999",
                                          "2147483647 1",
                                          "2147483648 1",
                                          "4294967296 1",
                                          "12345678 ",
                                          "12345678",
                                          "1234567812345678",
                                          "12 3456789",
                                          "12 34567890",
                                          "1:2 3",
                                          "5 3 trailing text"};
  for (const std::string& text : texts) {
    ExpectSameReading<int64_t>(text);
    ExpectSameReading<int32_t>(text);
  }
}

// Random lines near the typical form: digit runs of every length, with now and then a sign, a second
// blank, a tab or a letter in the way.
TEST(KLineView, ReadsRandomNearlyTypicalLinesAsReadKLine) {
  std::mt19937 random(9);
  const std::string odd = "+- \tx0";
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const int parts = 1 + static_cast<int>(random() % 4);
    for (int part = 0; part < parts; ++part) {
      if (part != 0) text += ' ';
      if (random() % 8 == 0) text += odd[random() % odd.size()];
      const unsigned digits = random() % 22;
      for (unsigned d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
    }
    ExpectSameReading<int64_t>(text);
    ExpectSameReading<int32_t>(text);
  }
}

// The reader remembers the last n it converted: a run of lines must read as ReadKLine reads each,
// also where the next n only begins like the last one, ends in another byte, or is no typical n.
TEST(KLineReader, ReadsRunsOfLinesAsReadKLine) {
  const std::vector<std::string> lines = {
      "5 100",  "6 100", "7 1000", "8 10", "9 100x",     "10 100",     "11 100\r",    "12 1",
      "13 -1",  "14 1",  "15",     "x",    "16 1234567", "17 1234567", "18 12345678", "19 1234567",
      "20 7 1", "21\t7", "22 7",   "",     "23 007",     "24 7"};
  std::mt19937 random(4);
  for (int round = 0; round < 200; ++round) {
    KLineReader reader;
    int64_t k = 0, expectedK = 0;
    int32_t n = 0, expectedN = 0;
    for (int i = 0; i < 40; ++i) {
      const std::string& text = lines[round == 0 ? i % lines.size() : random() % lines.size()];
      std::string memory = text + "\r\n" + std::string(LineView::kReadAhead, '5');
      const LineView view{std::string_view(memory.data(), text.size()), true};
      const int expectedCount = ReadKLine(std::string_view(text), expectedK, expectedN);
      EXPECT_EQ(reader.Read(view, k, n), expectedCount) << '"' << text << '"';
      ASSERT_EQ(k, expectedK) << '"' << text << '"';
      ASSERT_EQ(n, expectedN) << '"' << text << '"';
    }
  }
}

// KText gives the digits of k only where they are what "%I64d" writes for its value.
TEST(KLineReader, GivesTheTextOfKOnlyWhereItIsTheTextOfItsValue) {
  struct Case {
    const char* text;
    const char* kText;
  };
  KLineReader reader;
  for (const Case& c :
       {Case{"12 3", "12"}, Case{"0 3", "0"}, Case{"007 3", ""}, Case{"1234567890123 3", "1234567890123"},
        Case{"+5 3", ""}, Case{"5", ""}, Case{"", ""}, Case{"99 3", "99"}}) {
    std::string memory = std::string(c.text) + "\r\n" + std::string(LineView::kReadAhead, '5');
    const LineView view{std::string_view(memory.data(), std::strlen(c.text)), true};
    int64_t k = 0;
    int32_t n = 0;
    reader.Read(view, k, n);
    EXPECT_EQ(reader.KText(view), c.kText) << c.text;
  }
  // A 32-bit k may have been cut to its range: its digits are never given.
  std::string memory = "99999999999 3\r\n" + std::string(LineView::kReadAhead, '5');
  const LineView view{std::string_view(memory.data(), 13), true};
  int32_t k = 0, n = 0;
  reader.Read(view, k, n);
  EXPECT_EQ(k, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(reader.KText(view), "");
}

}  // namespace
}  // namespace kelvara
