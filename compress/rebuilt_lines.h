// The pieces of the expansion that rebuild k lines from difference text: the difference line readers,
// the running k, and the k line formatter. The Expand job and the reader of compressed inputs share them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fileio/decimal_format.h"
#include "fileio/eight_digits.h"
#include "inputfile/vantrel_format.h"

namespace kelvara {

// The longest k line a KLineFormatter makes, without its line end: a 64-bit k, a blank and an n.
inline constexpr size_t kMaxRebuiltLineChars = kMaxDecimalChars + 16;

// Formats rebuilt k values as k lines "%I64d %d": in the normalised output form (k halved and n raised
// while k is positive and even) or at the base n.
class KLineFormatter {
 public:
  KLineFormatter(int32_t baseN, bool normalize)
      : normalize_(normalize),
        // n stops at the largest 32-bit value: k halves no further then.
        room_(std::min<int64_t>(int64_t{std::numeric_limits<int32_t>::max()} - baseN, 63)) {
    // The n of a line depends only on how often its k halves: one text per count up to room_ (a
    // positive k halves at most 62 times).
    for (int64_t halvings = 0; halvings <= room_; ++halvings) {
      NText& text = nTexts_[halvings];
      text.chars[0] = ' ';
      text.size = static_cast<uint32_t>(FormatInt64(text.chars + 1, baseN + halvings) - text.chars);
    }
  }
  KLineFormatter(const KLineFormatter&) = delete;
  KLineFormatter& operator=(const KLineFormatter&) = delete;

  // Writes the line of `k` at `line`, which has room for kMaxRebuiltLineChars; returns its length.
  [[gnu::always_inline]] size_t Format(char* line, int64_t k) const {
    int halvings = 0;
    if (normalize_ && k > 0) {
      halvings = static_cast<int>(std::min<int64_t>(__builtin_ctzll(static_cast<uint64_t>(k)), room_));
      k >>= halvings;
    }
    char* const end = FormatInt64(line, k);
    std::memcpy(end, nTexts_[halvings].chars, sizeof nTexts_[halvings].chars);
    return static_cast<size_t>(end - line) + nTexts_[halvings].size;
  }

  // Writes the line of `k` and its CR LF at `line`, which has room for kMaxRebuiltLineChars and the
  // line end; returns the end.
  [[gnu::always_inline]] char* PutLine(char* line, int64_t k) const {
    const size_t length = Format(line, k);
    line[length] = '\r';
    line[length + 1] = '\n';
    return line + length + 2;
  }

  // Writes the lines of `count` values through `out.WriteLineMadeBy`.
  template <typename Out>
  void Format(Out& out, const int64_t* ks, size_t count) const {
    for (size_t i = 0; i < count; ++i) {
      out.template WriteLineMadeBy<kMaxRebuiltLineChars>([&](char* line) __attribute__((always_inline)) {
        return Format(line, ks[i]);
      });
    }
  }

 private:
  struct NText {
    char chars[16];  // " n" for an n of this many halvings: at most 12 characters
    uint32_t size;
  };
  // Format copies the whole of chars behind the k's digits.
  static_assert(kMaxRebuiltLineChars >= kMaxDecimalChars + sizeof(NText::chars));

  const bool normalize_;
  const int64_t room_;  // most halvings a line's k may take
  NText nTexts_[64];
};

// Bit i set where text[i] is an LF, for the 64 bytes from `text` on, or the fewer up to `end`. Found
// ahead of the parsing, the line ends do not wait on one another.
inline uint64_t LineFeedBits(const char* text, const char* end) {
  uint64_t bits = 0;
  if (end - text >= 64) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    for (int i = 0; i < 4; ++i) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16 * i));
      bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)))} << (16 * i);
    }
    return bits;
#else
    end = text + 64;
#endif
  }
  for (int i = 0; text + i < end; ++i) bits |= uint64_t{text[i] == '\n'} << i;
  return bits;
}

// Reads the usual difference line [start, lf): an optional minus and one to eight digits, with eight
// bytes readable from the first digit on (below `readable`). False for every other line, which the
// general reader then takes; both give the same number wherever this one answers.
inline bool ReadShortDifference(const char* start, const char* lf, const char* readable, int64_t& d) {
  const bool negative = *start == '-';
  const char* const digits = start + (negative ? 1 : 0);
  const auto count = static_cast<size_t>(lf - digits);
  if (count - 1 >= 8 || readable - digits < 8) return false;  // count 0 wraps around
  const uint64_t chunk = eight_digits::Load(digits);
  if (!eight_digits::LeadingDigits(chunk, count)) return false;
  const uint64_t v = eight_digits::Value(chunk, count);
  d = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  return true;
}

// Differences wrap in 64 bits, as the compression made them.
inline int64_t AddedDifference(int64_t k, int64_t d) {
  return static_cast<int64_t>(static_cast<uint64_t>(k) + static_cast<uint64_t>(d));
}

// Rebuilds k values from the difference lines that `text` begins with (whole lines, each ending with
// an LF): adds each line's difference to the running `k` and stores the sum at values[count++], until
// `room` values are stored or a line holds no number (`bad` is then set). Bytes up to `readable` may be
// read. Returns the bytes of the lines taken.
[[gnu::always_inline]] inline size_t RebuildDifferences(std::string_view text, const char* readable,
                                                        int64_t& k, int64_t* values, size_t& count,
                                                        size_t room, bool& bad) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* lineStart = begin;
  // The running k and the count live in locals: kept where the caller has them, each store of a value
  // could change them, and every line would load them back.
  int64_t running = k;
  size_t filled = count;
  bool stop = filled == room;
  for (const char* block = begin; block < end && !stop; block += 64) {
    for (uint64_t lfs = LineFeedBits(block, end); lfs != 0; lfs &= lfs - 1) {
      const char* const lf = block + __builtin_ctzll(lfs);
      int64_t d = 0;
      if (!ReadShortDifference(lineStart, lf, readable, d) &&
          ReadInt64(std::string_view(lineStart, static_cast<size_t>(lf + 1 - lineStart)), d) != 1) {
        bad = stop = true;
        break;
      }
      running = AddedDifference(running, d);
      values[filled++] = running;
      lineStart = lf + 1;
      if (filled == room) {
        stop = true;
        break;
      }
    }
  }
  k = running;
  count = filled;
  return static_cast<size_t>(lineStart - begin);
}

}  // namespace kelvara
