// The LZW block codec: the worked examples and edge cases as golden tables, streams built code by
// code, and the real codec compared with a plain reference codec (lzw_reference.h) on generated,
// damaged and random inputs.
#include "compress/lzw_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "compress/block_stream.h"
#include "tests/compress/lzw_reference.h"

namespace kelvara {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies by length, so zero bytes survive, but a bare literal ends at its first zero byte: a text
// that holds one is passed as a string_view with its length, as in the leading-zero cases below.
Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Reads two digits at a time, with blanks allowed only between the pairs. There is no check of the
// form: a byte written with one digit would shift every pair after it, and std::stoi throws on
// text that starts with no hex digit.
Bytes Hex(std::string_view hex) {
  Bytes out;
  for (size_t i = 0; i < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    i += 2;
  }
  return out;
}

std::string ToHex(const Bytes& bytes) {
  std::string s;
  // Room for the longest piece: the separating blank, two digits and the terminating zero.
  char buf[4];
  for (uint8_t b : bytes) {
    std::snprintf(buf, sizeof buf, "%s%02X", s.empty() ? "" : " ", b);
    s += buf;
  }
  return s;
}

// What one encoder call left behind. On failure the stream holds the bytes written before it,
// which the tests compare as well.
struct Encoded {
  int32_t result;
  Bytes stream;  // the outCount bytes written
};

// Encodes into a buffer of exactly `capacity` bytes (heap, so that sanitizers see any overrun).
Encoded Encode(const Bytes& in, uint32_t capacity = 100000) {
  Bytes input(in);  // exactly sized as well
  Bytes out(capacity);
  // The start value of -1 makes a call that never sets the count fail the check below instead of
  // passing as an empty stream.
  int32_t outCount = -1;
  int32_t r =
      CompressBuffer(out.data(), capacity, outCount, input.data(), static_cast<uint32_t>(input.size()));
  EXPECT_GE(outCount, 0);
  EXPECT_LE(static_cast<uint32_t>(outCount), capacity);
  // The clamp keeps a negative count, already reported above, from becoming a huge size_t in the
  // resize.
  out.resize(static_cast<size_t>(std::max(outCount, 0)));
  return {r, out};
}

// The full outcome of one decoder call. The defaulted comparison covers all three fields, so one
// EXPECT_EQ checks the result code, the bytes and the input length together.
struct Decoded {
  int32_t result;
  Bytes out;  // the outCount bytes decoded
  uint32_t inUsed;
  bool operator==(const Decoded&) const = default;
};

// GoogleTest finds this overload by its name and argument when a comparison fails. It prints the
// size of the output, since a block can run to tens of thousands of bytes.
void PrintTo(const Decoded& d, std::ostream* os) {
  *os << "{result " << d.result << ", " << d.out.size() << " bytes, inUsed " << d.inUsed << "}";
}

// The defaults suit streams of the compressor: a whole window of room, and a first code 0 taken as
// a byte, which blocks that start with a zero byte need. Input and output are heap copies of the
// exact size, so that a sanitizer sees a read or write past either end.
Decoded Decode(const Bytes& stream, uint32_t capacity = DECODE_WINDOW, bool acceptLeadingZero = true) {
  Bytes input(stream);
  Bytes out(capacity);
  int32_t outCount = -1;
  // Larger than any input used here, so a call that leaves the count unset fails the check against
  // input.size().
  uint32_t inUsed = 0xFFFFFFFF;
  int32_t r = DecompressBuffer(out.data(), capacity, outCount, input.data(),
                               static_cast<uint32_t>(input.size()), inUsed, acceptLeadingZero);
  EXPECT_GE(outCount, 0);
  EXPECT_LE(static_cast<uint32_t>(outCount), capacity);
  EXPECT_LE(inUsed, input.size());
  out.resize(static_cast<size_t>(std::max(outCount, 0)));
  return {r, out, inUsed};
}

// Same contract as Decode, run on the plain codec. It makes no checks of its own: a wrong count
// shows when its Decoded is compared with the one of the real codec.
Decoded DecodeReference(const Bytes& stream, uint32_t capacity = DECODE_WINDOW,
                        bool acceptLeadingZero = true) {
  Bytes out(capacity);
  int32_t outCount = -1;
  uint32_t inUsed = 0;
  int32_t r = lzwref::Decompress(out.data(), capacity, outCount, stream.data(),
                                 static_cast<uint32_t>(stream.size()), inUsed, acceptLeadingZero);
  out.resize(static_cast<size_t>(std::max(outCount, 0)));
  return {r, out, inUsed};
}

// The default capacity equals that of Encode, so that both codecs run out of room at the same byte
// when their results are compared.
Encoded EncodeReference(const Bytes& in, uint32_t capacity = 100000) {
  Bytes out(capacity);
  int32_t outCount = -1;
  int32_t r = lzwref::Compress(out.data(), capacity, outCount, in.data(), static_cast<uint32_t>(in.size()));
  out.resize(static_cast<size_t>(std::max(outCount, 0)));
  return {r, out};
}

// The width of the code at position i (from 1) of a stream without clear codes: the bits of
// 257 + i, at least 9.
uint32_t WidthAt(uint32_t position) {
  // Position 254 gives 511, which fits 9 bits; position 255 gives 512 and so 10. The formula has
  // no upper stop and holds up to position 32510, where 257 + 32510 is 32767, the last value of 15
  // bits.
  uint32_t width = 9;
  while ((257 + position) >> width) ++width;
  return width;
}

// Packs codes most significant bit first, each in the width the decoder expects at its place: 9 bits
// at the start and after a clear code, one more once an entry brings the next free code plus one to
// the next power of two; zero-fills the last byte.
Bytes PackCodes(const std::vector<uint32_t>& codes) {
  Bytes out;
  uint64_t acc = 0;
  uint32_t pending = 0;
  auto put = [&](uint32_t code, uint32_t width) {
    // The bits already written are never masked off. They move up and out of the 64-bit value, and
    // the cast below keeps just the eight bits wanted. At most 7 bits wait here before a code of
    // up to 15 is added.
    acc = (acc << width) | code;
    pending += width;
    while (pending >= 8) {
      pending -= 8;
      out.push_back(static_cast<uint8_t>(acc >> pending));
    }
  };
  // Codes 0 to 255 are the bytes, 256 ends the stream and 257 clears the dictionary, so 258 is the
  // first free one.
  uint32_t width = 9, next = 258;
  bool first = true, afterClear = false;
  for (uint32_t code : codes) {
    put(code, width);
    // The first code makes no entry, whatever it is, because an entry joins the string before it
    // to the first byte of the current one.
    if (first) {
      first = false;
    } else if (code == 257) {
      width = 9;
      next = 258;
      afterClear = true;
    } else if (code == 256) {
    } else if (afterClear) {
      // The code after a clear makes no entry either, so `next` stays at 258 for one more code.
      afterClear = false;
    } else {
      // Every other code takes one entry. After the code at position 254, `next` is 511 and 511 +
      // 1 reaches 512, so position 255 is packed with 10 bits, as WidthAt says. The stop at 15
      // matters once `next` is 32767, where the rule would ask for a 16th bit.
      ++next;
      if (next + 1 >= (1u << width) && width < 15) ++width;
    }
  }
  // The seven 9-bit codes of the clear-code example are 63 bits: seven whole bytes and 7 bits,
  // which move up by one to make the eighth byte.
  if (pending > 0) out.push_back(static_cast<uint8_t>(acc << (8 - pending)));
  return out;
}

// The codes of plain LZW over a map, end code included: the sequence the encoder must write.
std::vector<uint32_t> LzwCodes(const Bytes& in) {
  // Greedy matching: `w` is the code of the longest known string so far. A known pair only extends
  // it; an unknown one becomes an entry, `w` goes out and matching restarts at the current byte.
  // For "aaaa" this gives 97, 258, 97, 256. Neither a dictionary limit nor a clear code is
  // applied, so it describes the encoder only for inputs of at most 32509 codes.
  std::vector<uint32_t> codes;
  if (!in.empty()) {
    std::map<std::pair<uint32_t, uint8_t>, uint32_t> dict;
    uint32_t next = 258, w = in[0];
    for (size_t i = 1; i < in.size(); ++i) {
      auto it = dict.find({w, in[i]});
      if (it != dict.end()) {
        w = it->second;
        continue;
      }
      dict[{w, in[i]}] = next++;
      codes.push_back(w);
      w = in[i];
    }
    // The string still being matched when the input ends has not gone out yet. An empty input has
    // none and gives the end code alone.
    codes.push_back(w);
  }
  codes.push_back(256);
  return codes;
}

// Reads `width` bits at bit position `bit` of a stream.
uint32_t BitsAt(const Bytes& stream, size_t bit, uint32_t width) {
  // Bit 0 is the top bit of the first byte, so 9 bits at position 0 of 30 98 are 001100001, which
  // is 97. The caller must keep bit + width inside the stream, as there is no bounds check.
  uint32_t v = 0;
  for (uint32_t i = 0; i < width; ++i, ++bit) v = (v << 1) | ((stream[bit / 8] >> (7 - bit % 8)) & 1);
  return v;
}

// A de Bruijn sequence of order 2 over all 256 byte values, XOR 0x55 so that it does not start
// with a zero byte: no byte pair occurs twice in it, so every byte becomes a code of its own.
Bytes DistinctPairs(size_t length) {
  // The recursion builds the two-symbol words in ascending order and appends the first p symbols
  // of each: one symbol when both are equal, else two. The 256 equal words and 32640 ascending
  // ones give 256 + 2 * 32640 = 65536 bytes, one for each possible pair.
  Bytes seq;
  std::vector<int> a(3, 0);
  auto db = [&](auto&& self, int t, int p) -> void {
    if (t > 2) {
      if (2 % p == 0)
        for (int j = 1; j <= p; ++j) seq.push_back(static_cast<uint8_t>(a[j] ^ 0x55));
      return;
    }
    a[t] = a[t - p];
    self(self, t + 1, p);
    for (int j = a[t - p] + 1; j < 256; ++j) {
      a[t] = j;
      self(self, t + 1, t);
    }
  };
  db(db, 1, 1);
  // The length must not exceed 65536: a longer one would be padded with zeros, and pairs would
  // repeat.
  seq.resize(length);
  return seq;
}

// Difference text: signed decimal numbers, mostly short, one per line.
std::string DecimalLines(uint32_t seed, size_t atLeast) {
  // The seed fixes the text, so a failing case comes back on each run. About 70 in 100 numbers are
  // 0 to 199, 20 are within 50000 of zero and 10 are any 64-bit value. Whole lines are added until
  // the length is reached, so the text can be up to 20 bytes longer than asked, and atLeast 0
  // gives an empty text.
  std::mt19937_64 rng(seed);
  std::string text;
  while (text.size() < atLeast) {
    uint64_t kind = rng() % 100;
    int64_t v;
    if (kind < 70)
      v = static_cast<int64_t>(rng() % 200);
    else if (kind < 90)
      v = static_cast<int64_t>(rng() % 100000) - 50000;
    else
      v = static_cast<int64_t>(rng());
    text += std::to_string(v) + "\n";
  }
  return text;
}

// ---------------------------------------------------------------------------------------------
// Golden: encoder

struct EncodeCase {
  const char* name;
  Bytes block;
  Bytes stream;
};

// "abc" is 97, 98, 99 and the end code 256, four codes of 9 bits: 36 bits, hence five bytes with
// four fill bits. "aaaa" takes as many because its second code, 258, stands for two letters. An
// empty block is the end code alone, 100000000 and seven fill bits.
const EncodeCase kEncodeCases[] = {
    {"abc", B("abc"), Hex("30 98 8C 70 00")},
    {"aaaa", B("aaaa"), Hex("30 C0 8C 30 00")},
    {"digit7", B("7"), Hex("1B C0 00")},
    {"empty", B(""), Hex("80 00")},
    {"file_example", B("7:a\n3 10\n2\n7\n"), Hex("1B 8E 8C 20 A1 98 80 62 30 05 0C 81 43 70 54 00")},
};

class EncodeGolden : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeGolden, WritesTheWorkedStream) {
  const EncodeCase& c = GetParam();
  Encoded e = Encode(c.block);
  EXPECT_EQ(e.result, LZW_OK);
  EXPECT_EQ(ToHex(e.stream), ToHex(c.stream));
}

TEST_P(EncodeGolden, FitsAnExactBufferButNotOneByteLess) {
  const EncodeCase& c = GetParam();
  const uint32_t size = static_cast<uint32_t>(c.stream.size());
  Encoded exact = Encode(c.block, size);
  EXPECT_EQ(exact.result, LZW_OK);
  EXPECT_EQ(ToHex(exact.stream), ToHex(c.stream));
  // The last byte may hold no more than a part of the end code: "7" needs 18 bits, so its third
  // byte carries two of them. Losing even those must be reported, for the decoder could not find
  // the end of the stream.
  Encoded shorter = Encode(c.block, size - 1);
  EXPECT_EQ(shorter.result, LZW_OUTPUT_FULL);
  EXPECT_EQ(shorter.stream.size(), size - 1);  // every byte that fit was written
  EXPECT_EQ(ToHex(shorter.stream), ToHex(Bytes(c.stream.begin(), c.stream.end() - 1)));
}

TEST_P(EncodeGolden, DecodesBack) {
  const EncodeCase& c = GetParam();
  Decoded d = Decode(c.stream);
  // A stream with no byte before its end code has a result code of its own and still reports its
  // two bytes as used, which a reader needs to step over it.
  if (c.block.empty()) {
    EXPECT_EQ(d, (Decoded{LZW_EMPTY_STREAM, {}, 2}));
  } else {
    EXPECT_EQ(d, (Decoded{LZW_OK, c.block, static_cast<uint32_t>(c.stream.size())}));
  }
}

// The case name becomes part of the test name, so each must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, EncodeGolden, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Even an empty block needs two bytes for its end code, so no block at all fits a capacity of 0.
TEST(LzwEncode, ZeroCapacity) {
  Encoded e = Encode(B(""), 0);
  EXPECT_EQ(e.result, LZW_OUTPUT_FULL);
  EXPECT_TRUE(e.stream.empty());
  e = Encode(B("abc"), 0);
  EXPECT_EQ(e.result, LZW_OUTPUT_FULL);
}

// ---------------------------------------------------------------------------------------------
// Golden: decoder

struct DecodeCase {
  const char* name;
  Bytes stream;
  bool acceptLeadingZero;
  uint32_t capacity;
  int32_t result;
  // Holds the strings written before a failure. A string that does not fit is left out whole:
  // "aaaa" with room for 2 gives only "a", because the next code stands for two letters.
  Bytes out;
  // Bytes touched up to the code that decided the result, with a partly read byte counted: a
  // failure at the third 9-bit code has read 27 bits and gives 4. Bytes after the end code do not
  // count.
  uint32_t inUsed;
};

// A code at or above the next free one means the previous string plus its own first byte, so 97,
// 300 gives "aaa". A clear resets the numbering but not the previous string: after "ab", clear and
// 300 give "aba". In chain_to_entry_never_made, 259 is built on 300, which has no entry. In
// chain_loop, entries 258 and 259 come to name each other as prefix, and the decoder must give up
// instead of circling.
const DecodeCase kDecodeCases[] = {
    {"abc", Hex("30 98 8C 70 00"), true, DECODE_WINDOW, LZW_OK, B("abc"), 5},
    {"aaaa_code_at_next", Hex("30 C0 8C 30 00"), true, DECODE_WINDOW, LZW_OK, B("aaaa"), 5},
    {"digit7", Hex("1B C0 00"), true, DECODE_WINDOW, LZW_OK, B("7"), 3},
    {"empty_stream", Hex("80 00"), true, DECODE_WINDOW, LZW_EMPTY_STREAM, {}, 2},
    {"empty_stream_strict", Hex("80 00"), false, DECODE_WINDOW, LZW_EMPTY_STREAM, {}, 2},
    {"file_example", Hex("1B 8E 8C 20 A1 98 80 62 30 05 0C 81 43 70 54 00"), true, DECODE_WINDOW, LZW_OK,
     B("7:a\n3 10\n2\n7\n"), 16},
    {"followed_by_more_bytes", Hex("30 98 8C 70 00 1B C0 00 FF"), true, DECODE_WINDOW, LZW_OK, B("abc"), 5},
    {"followed_by_garbage", Hex("30 98 8C 70 00 FF FF FF FF"), false, DECODE_WINDOW, LZW_OK, B("abc"), 5},
    {"clear_code", PackCodes({97, 98, 257, 99, 99, 258, 256}), true, DECODE_WINDOW, LZW_OK, B("abcccc"), 8},
    {"code_above_next", PackCodes({97, 300, 256}), true, DECODE_WINDOW, LZW_OK, B("aaa"), 4},
    {"entry_before_clear_readable", PackCodes({97, 98, 99, 258, 257, 300, 256}), true, DECODE_WINDOW, LZW_OK,
     B("abcababa"), 8},
    {"leading_zero_rejected", PackCodes({0, 97, 256}), false, DECODE_WINDOW, LZW_LEADING_ZERO, {}, 2},
    {"leading_zero_accepted", PackCodes({0, 97, 256}), true, DECODE_WINDOW, LZW_OK,
     B(std::string_view("\0a", 2)), 4},
    {"zero_later_is_a_byte", PackCodes({97, 0, 256}), false, DECODE_WINDOW, LZW_OK,
     B(std::string_view("a\0", 2)), 4},
    {"first_code_clear", PackCodes({257, 97, 256}), true, DECODE_WINDOW, LZW_BAD_DICTIONARY, {}, 2},
    {"first_code_258", PackCodes({258, 256}), true, DECODE_WINDOW, LZW_BAD_DICTIONARY, {}, 2},
    {"first_code_300", PackCodes({300, 256}), true, DECODE_WINDOW, LZW_BAD_DICTIONARY, {}, 2},
    {"first_code_511", PackCodes({511, 256}), true, DECODE_WINDOW, LZW_BAD_DICTIONARY, {}, 2},
    {"no_input", {}, true, DECODE_WINDOW, LZW_TRUNCATED, {}, 0},
    {"one_byte", Hex("30"), true, DECODE_WINDOW, LZW_TRUNCATED, {}, 1},
    {"one_byte_of_empty_stream", Hex("80"), true, DECODE_WINDOW, LZW_TRUNCATED, {}, 1},
    {"cut_before_end_code", Hex("30 98 8C 70"), true, DECODE_WINDOW, LZW_TRUNCATED, B("abc"), 4},
    {"cut_after_first_code", Hex("30 98"), true, DECODE_WINDOW, LZW_TRUNCATED, B("a"), 2},
    {"cut_file_example", Hex("1B 8E 8C 20 A1 98 80 62 30 05 0C 81 43 70 54"), true, DECODE_WINDOW,
     LZW_TRUNCATED, B("7:a\n3 10\n2\n7\n"), 15},
    {"no_end_code", PackCodes({97, 98, 99}), true, DECODE_WINDOW, LZW_TRUNCATED, B("abc"), 4},
    {"chain_to_entry_never_made", PackCodes({97, 300, 98, 259, 256}), true, DECODE_WINDOW, LZW_BAD_DICTIONARY,
     B("aaab"), 5},
    {"chain_loop", PackCodes({97, 97, 97, 257, 259, 258, 97, 258, 256}), true, DECODE_WINDOW,
     LZW_BAD_DICTIONARY, B("aaaaaaaaa"), 9},
    {"output_one_byte_short", Hex("30 98 8C 70 00"), true, 2, LZW_OUTPUT_FULL, B("ab"), 4},
    {"output_short_multi_byte_string", Hex("30 C0 8C 30 00"), true, 2, LZW_OUTPUT_FULL, B("a"), 3},
    {"output_one_byte_short_aaaa", Hex("30 C0 8C 30 00"), true, 3, LZW_OUTPUT_FULL, B("aaa"), 4},
    {"output_empty", Hex("30 98 8C 70 00"), true, 0, LZW_OUTPUT_FULL, {}, 2},
    {"output_empty_empty_stream", Hex("80 00"), true, 0, LZW_EMPTY_STREAM, {}, 2},
    {"output_exact", Hex("30 C0 8C 30 00"), true, 4, LZW_OK, B("aaaa"), 5},
};

class DecodeGolden : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeGolden, GivesResultOutputAndLength) {
  const DecodeCase& c = GetParam();
  Decoded expected{c.result, c.out, c.inUsed};
  EXPECT_EQ(Decode(c.stream, c.capacity, c.acceptLeadingZero), expected);
  // The reference codec is held to the same table, so that its word counts in the generated
  // comparisons further down.
  EXPECT_EQ(DecodeReference(c.stream, c.capacity, c.acceptLeadingZero), expected);
}

INSTANTIATE_TEST_SUITE_P(Streams, DecodeGolden, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LzwDecode, ClearCodeStreamIsNineBitCodes) {
  // The clear-code example is seven 9-bit codes.
  Bytes s = PackCodes({97, 98, 257, 99, 99, 258, 256});
  ASSERT_EQ(s.size(), 8u);
  const uint32_t codes[] = {97, 98, 257, 99, 99, 258, 256};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(BitsAt(s, i * 9, 9), codes[i]);
}

TEST(LzwDecode, Code32767IsInvalid) {
  // 16126 codes, then 32767 at position 16127, the first one with 15 bits.
  std::vector<uint32_t> codes(16126, 'a');
  // 32767 has all 15 bits set, so no earlier position could carry it. The 16126 letters before it
  // are plain byte codes that only move the width up.
  codes.push_back(32767);
  codes.push_back(256);
  Bytes s = PackCodes(codes);
  Decoded d = Decode(s, 40000);
  EXPECT_EQ(d.result, LZW_INVALID_CODE);
  EXPECT_EQ(d.out, Bytes(16126, 'a'));
  EXPECT_EQ(d, DecodeReference(s, 40000));
}

TEST(LzwDecode, DictionaryFull) {
  // 32509 codes and the end code: the largest stream, fine.
  std::vector<uint32_t> codes(32509, 'a');
  codes.push_back(256);
  Bytes full = PackCodes(codes);
  Decoded d = Decode(full, 40000);
  EXPECT_EQ(d.result, LZW_OK);
  // After 32509 codes the next free code is 257 + 32509 = 32766. The end code makes no entry, so
  // the full dictionary does no harm.
  EXPECT_EQ(d.out, Bytes(32509, 'a'));
  EXPECT_EQ(d.inUsed, full.size());
  // One code more: the next free code has reached 32766 when its entry is due.
  codes.back() = 'b';
  codes.push_back(256);
  Bytes over = PackCodes(codes);
  d = Decode(over, 40000);
  EXPECT_EQ(d.result, LZW_BAD_DICTIONARY);
  Bytes expected(32509, 'a');
  expected.push_back('b');  // a code's string is written before the dictionary's room is checked
  EXPECT_EQ(d.out, expected);
  EXPECT_EQ(d, DecodeReference(over, 40000));
}

TEST(LzwDecode, OneByteShortOutputCountsWholeStringsOnly) {
  const Bytes block = B(DecimalLines(7, 5000));
  Encoded e = Encode(block);
  ASSERT_EQ(e.result, LZW_OK);
  // With one byte too few, the decoder drops the whole string that no longer fits, so the output
  // can end well before `cap`. It must still be a true beginning of the block.
  const uint32_t cap = static_cast<uint32_t>(block.size()) - 1;
  Decoded d = Decode(e.stream, cap);
  EXPECT_EQ(d.result, LZW_OUTPUT_FULL);
  EXPECT_LT(d.out.size(), block.size());
  EXPECT_TRUE(std::equal(d.out.begin(), d.out.end(), block.begin()));
  EXPECT_EQ(d, DecodeReference(e.stream, cap));
  EXPECT_EQ(Decode(e.stream, static_cast<uint32_t>(block.size())).result, LZW_OK);
}

TEST(LzwDecode, StreamsFollowOneAnother) {
  const std::string texts[] = {"7:a\n3 10\n", "2\n", "", "7\n-15\n", std::string(1000, '9')};
  Bytes file;
  for (const auto& t : texts) {
    Encoded e = Encode(B(t));
    ASSERT_EQ(e.result, LZW_OK);
    file.insert(file.end(), e.stream.begin(), e.stream.end());
  }
  size_t at = 0;
  for (const auto& t : texts) {
    // The decoder gets the rest of the file, not one stream, and has to find the end by the end
    // code. Each stream starts on a byte boundary, so inUsed leads exactly to the next; one byte
    // read ahead and counted would spoil all that follow.
    Decoded d = Decode(Bytes(file.begin() + static_cast<ptrdiff_t>(at), file.end()));
    EXPECT_EQ(d.result, t.empty() ? LZW_EMPTY_STREAM : LZW_OK);
    EXPECT_EQ(d.out, B(t));
    at += d.inUsed;
  }
  EXPECT_EQ(at, file.size());
}

// ---------------------------------------------------------------------------------------------
// Widths and limits

TEST(LzwWidths, WidthTable) {
  // The two ends of each width: 257 + 766 is 1023 and still fits 10 bits, 257 + 767 is 1024 and
  // needs 11.
  const std::pair<uint32_t, uint32_t> bounds[] = {
      {1, 9},     {254, 9},   {255, 10},  {766, 10},  {767, 11},   {1790, 11},  {1791, 12},
      {3838, 12}, {3839, 13}, {7934, 13}, {7935, 14}, {16126, 14}, {16127, 15}, {32510, 15}};
  for (auto [position, width] : bounds) EXPECT_EQ(WidthAt(position), width) << position;
}

TEST(LzwWidths, The255thCodeIsTheFirstTenBitOne) {
  // Bytes 1..255 and 0: no pair repeats, so code i is byte i (i from 1) and 256 codes precede the end.
  Bytes block;
  for (int i = 1; i <= 256; ++i) block.push_back(static_cast<uint8_t>(i & 0xFF));
  Encoded e = Encode(block);
  ASSERT_EQ(e.result, LZW_OK);
  for (uint32_t i = 1; i <= 254; ++i) ASSERT_EQ(BitsAt(e.stream, (i - 1) * 9, 9), i) << i;
  EXPECT_EQ(BitsAt(e.stream, 254 * 9, 10), 255u);       // position 255, 10 bits
  EXPECT_EQ(BitsAt(e.stream, 254 * 9 + 10, 10), 0u);    // position 256
  EXPECT_EQ(BitsAt(e.stream, 254 * 9 + 20, 10), 256u);  // end code
  // 254 codes of 9 bits and three of 10 are 2316 bits, which round up to 290 bytes.
  EXPECT_EQ(e.stream.size(), (254 * 9 + 30 + 7) / 8u);
  EXPECT_EQ(Decode(e.stream), (Decoded{LZW_OK, block, static_cast<uint32_t>(e.stream.size())}));
}

TEST(LzwWidths, EncoderMatchesPlainLzwPackedByTheSchedule) {
  // Long enough to pass the 10-, 11-, 12- and 13-bit boundaries.
  const Bytes inputs[] = {DistinctPairs(5000), DistinctPairs(20000), B(DecimalLines(3, 30000)),
                          B(std::string(30000, 'x'))};
  for (const Bytes& in : inputs) {
    Encoded e = Encode(in);
    ASSERT_EQ(e.result, LZW_OK);
    // Checks the code sequence and the packing against the two helpers above instead of the
    // reference codec. LzwCodes knows no limit, so an input added here must stay within 32509
    // codes.
    EXPECT_EQ(e.stream, PackCodes(LzwCodes(in))) << in.size();
  }
}

TEST(LzwLimits, LargestBlockOfSingleByteCodes) {
  // 32509 codes before the end code: the most a stream holds.
  Bytes block = DistinctPairs(32509);
  Encoded e = Encode(block);
  ASSERT_EQ(e.result, LZW_OK);
  EXPECT_EQ(e.stream, EncodeReference(block).stream);
  // The widths add up to 456927 bits; with the 15 of the end code that is 57118 bytes, well inside
  // the default capacity, so room plays no part here.
  size_t bits = 0;
  for (uint32_t i = 1; i <= 32509; ++i) bits += WidthAt(i);
  EXPECT_EQ(BitsAt(e.stream, bits, 15), 256u);  // the end code, position 32510, in 15 bits
  EXPECT_EQ(e.stream.size(), (bits + 15 + 7) / 8);
  Decoded d = Decode(e.stream, 40000);
  EXPECT_EQ(d, (Decoded{LZW_OK, block, static_cast<uint32_t>(e.stream.size())}));
  EXPECT_EQ(d, DecodeReference(e.stream, 40000));
}

TEST(LzwLimits, MoreThan32509CodesGives13) {
  // No pair repeats, so n bytes are n codes, and 32510 is the first count that is too many.
  for (size_t n : {size_t{32510}, size_t{32511}, size_t{40000}}) {
    Bytes block = DistinctPairs(n);
    Encoded e = Encode(block);
    EXPECT_EQ(e.result, LZW_TOO_MANY_CODES) << n;
    Encoded r = EncodeReference(block);
    EXPECT_EQ(r.result, LZW_TOO_MANY_CODES);
    // The bytes written before the refusal must agree too, so both codecs have to stop at the same
    // code.
    EXPECT_EQ(e.stream, r.stream);
  }
}

TEST(LzwLimits, LongBlockWithFewCodesIsFine) {
  // 200000 bytes of one letter code to about 630 codes.
  Bytes block(200000, 'z');
  Encoded e = Encode(block);
  ASSERT_EQ(e.result, LZW_OK);
  EXPECT_LT(e.stream.size(), 1200u);
  EXPECT_EQ(Decode(e.stream, 200000).out, block);
}

TEST(LzwLimits, BlockOf30020BytesOfDecimalLines) {
  // A length of 0 returns an empty text, so the lines come from the loop below. Each takes at most
  // 12 bytes and is added only while 25 are free, so 13 to 24 bytes remain and the unsigned
  // subtractions cannot wrap.
  std::string text = DecimalLines(11, 0);
  std::mt19937 rng(5);
  while (29999 - text.size() >= 25) text += std::to_string(static_cast<int64_t>(rng()) - 2000000000) + "\n";
  size_t rem = 29999 - text.size();
  if (rem > 21) {
    text += "1\n";
    rem -= 2;
  }
  // Fills the text to exactly 29999 bytes of whole lines; the 21 bytes of the lowest 64-bit number
  // and its LF then make 30020.
  text += std::string(rem - 1, '7') + "\n";
  text += "-9223372036854775808\n";  // the longest difference line completes the block
  ASSERT_EQ(text.size(), 30020u);
  const Bytes block = B(text);
  Encoded e = Encode(block, BLOCK_SIZE);
  ASSERT_EQ(e.result, LZW_OK);
  EXPECT_LT(e.stream.size(), 20000u);
  EXPECT_EQ(e.stream, EncodeReference(block, BLOCK_SIZE).stream);
  Decoded d = Decode(e.stream, DECODE_WINDOW);
  EXPECT_EQ(d, (Decoded{LZW_OK, block, static_cast<uint32_t>(e.stream.size())}));
  EXPECT_EQ(Decode(e.stream, 30019).result, LZW_OUTPUT_FULL);
}

// ---------------------------------------------------------------------------------------------
// Properties: real codec against the plain reference codec

std::vector<Bytes> GeneratedBlocks() {
  std::vector<Bytes> blocks;
  // A fixed seed gives the same blocks on each call. No block is empty and none needs more than
  // 32509 codes: the tests below rely on LZW_OK for all of them and on streams of at least 3
  // bytes.
  std::mt19937_64 rng(2024);
  for (size_t size : {1, 2, 3, 4, 5, 17, 100, 1000, 4096, 29999, 30000, 30020})
    blocks.push_back(B(DecimalLines(static_cast<uint32_t>(size), size)));
  for (size_t size : {1, 2, 31, 500, 3000, 20000}) {
    Bytes r(size);
    for (auto& b : r) b = static_cast<uint8_t>(rng());
    blocks.push_back(r);
  }
  for (size_t size : {2, 3, 5, 100, 1000, 30000}) blocks.push_back(Bytes(size, 'a'));
  // Blocks of zero bytes begin with code 0 and decode only because Decode accepts a leading zero
  // by default.
  for (size_t size : {2, 100, 30000}) blocks.push_back(Bytes(size, 0));
  Bytes cycle;
  for (int i = 0; i < 30000; ++i) cycle.push_back(static_cast<uint8_t>(i % 7 + '0'));
  blocks.push_back(cycle);
  Bytes all;
  for (int rep = 0; rep < 3; ++rep)
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>((i * 37 + rep) & 0xFF));
  blocks.push_back(all);
  // Few distinct bytes with longer and longer runs: deep chains, many code-at-next cases.
  Bytes runs;
  for (int i = 1; runs.size() < 25000; ++i) runs.insert(runs.end(), static_cast<size_t>(i % 97), "ab"[i % 2]);
  blocks.push_back(runs);
  return blocks;
}

TEST(LzwProperty, RoundTripAndBitExactWithReference) {
  for (const Bytes& block : GeneratedBlocks()) {
    SCOPED_TRACE(block.size());
    Encoded e = Encode(block);
    ASSERT_EQ(e.result, LZW_OK);
    Encoded r = EncodeReference(block);
    ASSERT_EQ(e.stream, r.stream);
    const uint32_t cap = static_cast<uint32_t>(block.size());
    Decoded d = Decode(e.stream, cap);
    EXPECT_EQ(d, (Decoded{LZW_OK, block, static_cast<uint32_t>(e.stream.size())}));
    EXPECT_EQ(d, DecodeReference(e.stream, cap));
    // Followed by more bytes, and with too little room.
    Bytes more = e.stream;
    // The bytes after the end code must change nothing: inUsed still has to be the length of the
    // stream alone.
    more.insert(more.end(), {0xFF, 0x00, 0x12});
    EXPECT_EQ(Decode(more, cap).inUsed, e.stream.size());
    if (cap > 0) {
      EXPECT_EQ(Decode(e.stream, cap - 1), DecodeReference(e.stream, cap - 1));
    }
    EXPECT_EQ(Decode(e.stream, cap / 2), DecodeReference(e.stream, cap / 2));
  }
}

// The encoder finds a pair through a table of its own when the byte is one of decimal text (digits,
// LF, '-', blank, CR, '+', ':'), and through the hash otherwise. Blocks of random bytes of that
// alphabet, alone and mixed with other bytes, fill the dictionary to its end both ways.
TEST(LzwProperty, DecimalAlphabetAndOtherBytesMatchReference) {
  const std::string alphabet = "0123456789\n- \r+:";
  std::mt19937_64 rng(31);
  for (int otherPercent : {0, 1, 30, 90}) {
    for (size_t size : {size_t{3}, size_t{1000}, size_t{30020}, size_t{90000}, size_t{250000}}) {
      SCOPED_TRACE(std::to_string(otherPercent) + "% other bytes, " + std::to_string(size) + " bytes");
      Bytes block(size);
      for (auto& b : block) {
        b = static_cast<int>(rng() % 100) < otherPercent
                ? static_cast<uint8_t>(rng())
                : static_cast<uint8_t>(alphabet[rng() % alphabet.size()]);
      }
      // Room for far more than 32509 codes of 15 bits, about 61000 bytes, so a large block can
      // fail only by its number of codes.
      const Encoded e = Encode(block, 400000);
      const Encoded r = EncodeReference(block, 400000);
      // Compared with the reference and not with LZW_OK, because the larger blocks may pass the
      // code limit, depending on the mix. The digits at the end make sure that the limit is
      // reached at least once.
      ASSERT_EQ(e.result, r.result);
      ASSERT_EQ(e.stream, r.stream);
      if (e.result == LZW_OK) {
        EXPECT_EQ(Decode(e.stream, static_cast<uint32_t>(size)).out, block);
      }
    }
  }
  // The largest blocks need more than 32509 codes whatever their bytes.
  Bytes digits(250000);
  for (auto& b : digits) b = static_cast<uint8_t>('0' + rng() % 10);
  EXPECT_EQ(Encode(digits, 400000).result, LZW_TOO_MANY_CODES);
}

TEST(LzwProperty, EncoderOutOfRoomMatchesReference) {
  for (const Bytes& block : GeneratedBlocks()) {
    Encoded full = Encode(block);
    // Even a block of one byte makes a stream of 3 bytes, so each of these capacities is too small
    // and LZW_OUTPUT_FULL is the only right result.
    for (uint32_t cap : {0u, 1u, 2u, static_cast<uint32_t>(full.stream.size() / 2),
                         static_cast<uint32_t>(full.stream.size()) - 1}) {
      Encoded e = Encode(block, cap);
      Encoded r = EncodeReference(block, cap);
      EXPECT_EQ(e.result, LZW_OUTPUT_FULL);
      EXPECT_EQ(e.result, r.result);
      EXPECT_EQ(e.stream, r.stream);
    }
  }
}

TEST(LzwProperty, DamagedStreamsMatchReference) {
  std::mt19937_64 rng(99);
  const std::vector<Bytes> blocks = GeneratedBlocks();
  int trials = 0;
  for (const Bytes& block : blocks) {
    Encoded e = Encode(block);
    // k picks the kind of damage by k % 4 and the room by k % 3, and 40 values take in all twelve
    // pairs of the two. What is tested is agreement: a damaged stream may still decode, as long as
    // both codecs give the same result, bytes and length.
    for (int k = 0; k < 40; ++k, ++trials) {
      Bytes s = e.stream;
      switch (k % 4) {
        case 0:  // flip one bit
          if (!s.empty()) s[rng() % s.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
          break;
        case 1:  // cut off
          s.resize(rng() % (s.size() + 1));
          break;
        case 2:  // overwrite a few bytes
          for (int j = 0; j < 3 && !s.empty(); ++j) s[rng() % s.size()] = static_cast<uint8_t>(rng());
          break;
        case 3:  // flip a bit and append garbage
          if (!s.empty()) s[rng() % s.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
          for (int j = 0; j < 8; ++j) s.push_back(static_cast<uint8_t>(rng()));
          break;
      }
      // Every third trial has the full window; the others get 0 to one byte more than the original
      // block, so damage and lack of room also meet.
      const uint32_t cap = (k % 3 == 0) ? DECODE_WINDOW : static_cast<uint32_t>(rng() % (block.size() + 2));
      const bool accept = (k % 2) == 0;
      ASSERT_EQ(Decode(s, cap, accept), DecodeReference(s, cap, accept)) << trials;
    }
  }
}

TEST(LzwProperty, RandomCodeStreamsMatchReference) {
  // Random codes in the right widths, with clear codes and codes above the next free code: these
  // reach the decoder's prefix-chain walk, undefined entries and loops.
  std::mt19937_64 rng(7);
  int ok = 0, bad = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    std::vector<uint32_t> codes{static_cast<uint32_t>(rng() % 256)};
    // Follows the next free code roughly, to steer the choice of codes below. PackCodes keeps its
    // own count for the widths.
    uint32_t next = 258;
    // Every tenth stream has up to 3001 more codes and so passes several changes of width; the
    // short ones reach many different small dictionaries.
    const int length = 2 + static_cast<int>(rng() % (trial % 10 == 0 ? 3000 : 60));
    for (int i = 0; i < length; ++i) {
      uint64_t kind = rng() % 100;
      uint32_t code;
      if (kind < 3) {
        code = 257;
        next = 258;
      } else if (kind < 40) {
        code = static_cast<uint32_t>(rng() % 256);
        ++next;
      } else if (kind < 90) {
        code = 258 + static_cast<uint32_t>(rng() % (next - 257));  // up to next itself
        ++next;
      } else {
        // Reaches from 258 to next + 19, so part of these codes lie above the next free one.
        code = 258 + static_cast<uint32_t>(rng() % (next + 20 - 258));  // may be above next
        ++next;
      }
      codes.push_back(code);
    }
    codes.push_back(256);
    Bytes s = PackCodes(codes);
    const uint32_t cap = trial % 5 == 0 ? static_cast<uint32_t>(rng() % 200) : 200000;
    Decoded d = Decode(s, cap);
    ASSERT_EQ(d, DecodeReference(s, cap)) << trial;
    (d.result == LZW_OK ? ok : bad)++;
  }
  // Guards the generator itself: if a change made nearly all streams good or nearly all bad, the
  // comparison above would still pass but cover only one side.
  EXPECT_GT(ok, 100);
  EXPECT_GT(bad, 100);
}

TEST(LzwProperty, RandomBytesNeverOverrun) {
  std::mt19937_64 rng(12345);
  for (int trial = 0; trial < 2000; ++trial) {
    Bytes s(rng() % 64);
    for (auto& b : s) b = static_cast<uint8_t>(rng());
    const uint32_t cap = static_cast<uint32_t>(rng() % 300);
    const bool accept = rng() & 1;
    Decoded d = Decode(s, cap, accept);
    ASSERT_EQ(d, DecodeReference(s, cap, accept)) << trial;
    const int32_t r = d.result;
    // 13 is not in the list: it is the encoder's answer to a block of too many codes, and a
    // decoder must not return it.
    EXPECT_TRUE(r == 0 || r == 1 || r == 2 || r == 12 || r == 14 || r == 15 || r == 16) << r;
  }
}

TEST(LzwTables, GenerationWrapAroundClearsTheTable) {
  const Bytes block = B(DecimalLines(1, 3000));
  const Bytes other = B(DecimalLines(2, 3000));
  // Both expected streams are made before the generation is moved, so that they come from ordinary
  // calls. The texts then alternate below, because a slot left by one could change the codes of
  // the other if it were taken for current.
  const Encoded expected = Encode(block);
  const Encoded expectedOther = Encode(other);
  // Stamp the table with the last generation, then wrap: the slots of that call must not be seen.
  lzw_testing::AdvanceEncoderGeneration(lzw_testing::MaxEncoderGeneration() - 1);
  EXPECT_EQ(Encode(other).stream, expectedOther.stream);  // uses the last generation
  EXPECT_EQ(Encode(block).stream, expected.stream);       // wraps: table cleared, generation 1
  EXPECT_EQ(Encode(other).stream, expectedOther.stream);
  EXPECT_EQ(Encode(block).stream, expected.stream);
}

TEST(LzwTables, ThreadsCodeIndependently) {
  std::vector<Bytes> blocks;
  for (uint32_t i = 0; i < 4; ++i) blocks.push_back(B(DecimalLines(100 + i, 30000)));
  std::vector<Bytes> streams;
  for (const Bytes& b : blocks) streams.push_back(Encode(b).stream);
  // One counter for each thread, so none of them writes to another's element and no lock is
  // needed. The counters are read only after the joins.
  std::vector<int> failures(blocks.size(), 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < blocks.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int rep = 0; rep < 20; ++rep) {
        // Thread t starts at block t and moves on by one each round, so threads in step code
        // different blocks at the same time, and each thread goes through all four blocks five
        // times.
        const Bytes& b = blocks[(t + static_cast<size_t>(rep)) % blocks.size()];
        const Bytes& s = streams[(t + static_cast<size_t>(rep)) % blocks.size()];
        Bytes out(40000);
        int32_t n = 0;
        if (CompressBuffer(out.data(), 40000, n, b.data(), static_cast<uint32_t>(b.size())) != 0 ||
            !std::equal(s.begin(), s.end(), out.begin(), out.begin() + n) ||
            static_cast<size_t>(n) != s.size())
          ++failures[t];
        uint32_t used = 0;
        // Decodes from the stored stream `s`, not from `out`, since this call overwrites the bytes
        // just packed there.
        if (DecompressBuffer(out.data(), 40000, n, s.data(), static_cast<uint32_t>(s.size()), used, true) !=
                0 ||
            !std::equal(b.begin(), b.end(), out.begin(), out.begin() + n) ||
            static_cast<size_t>(n) != b.size())
          ++failures[t];
      }
    });
  }
  // The threads hold references to the vectors above, so all must end before the counters are read
  // and the vectors go away.
  for (auto& th : threads) th.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace
}  // namespace kelvara
