// The reading rules of Vantrel input files: header check, p value, leading number, k line reading,
// normalised k and header quote.
//
// A Vantrel input file is a header line carrying p before its first ':', then k lines of "k n".
// The k line readers are on every operation's hot path, so they are inline and allocation-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "fileio/eight_digits.h"

namespace kelvara {

enum class HeaderStatus { Empty, InvalidFormat, Valid };

struct HeaderCheck {
  HeaderStatus status;
  size_t colon;  // position of the first ':' when valid (always 1 or more)
};

// Checks line 1 as read: empty, no ':' or one at position 0 (invalid), otherwise valid.
HeaderCheck CheckHeader(std::string_view line);

// The header line less its last character (its LF, for a header read whole); for log messages.
inline std::string_view HeaderQuote(std::string_view line) {
  return line.empty() ? line : line.substr(0, line.size() - 1);
}

namespace detail {

// White space as the C library's isspace knows it.
inline bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// Reads eight decimal digits at once when the eight bytes at `s` are all digits (little-endian SWAR).
inline bool ReadEightDigits(const char* s, uint64_t& value) {
  const uint64_t chunk = eight_digits::Load(s);
  if (eight_digits::NonDigits(chunk) != 0) return false;
  value = value * 100000000 + eight_digits::Value(chunk, 8);
  return true;
}

// Reads an optional sign and decimal digits at `p`, saturating at the range of Int. Returns false (and
// leaves `out` alone) when no digit follows the sign.
template <typename Int>
inline bool ParseSigned(const char*& p, const char* end, Int& out) {
  const char* s = p;
  bool negative = false;
  if (s != end && (*s == '+' || *s == '-')) {
    negative = (*s == '-');
    ++s;
  }
  const char* digits = s;
  // Leading zeros add nothing to the value: skipped, they do not count towards the digits that can
  // overflow, so 000000000000000000005 reads as 5.
  while (s != end && *s == '0') ++s;
  // Nineteen decimal digits always fit in 64 bits unsigned, so the common case needs no overflow test.
  const char* safeEnd = end - s > 19 ? s + 19 : end;
  uint64_t value = 0;
  while (safeEnd - s >= 8 && ReadEightDigits(s, value)) s += 8;
  while (s != safeEnd && IsDigit(*s)) value = value * 10 + static_cast<unsigned>(*s++ - '0');
  if (s == digits) return false;
  bool saturated = false;
  while (s != end && IsDigit(*s)) {
    saturated = true;
    ++s;
  }
  const uint64_t limit =
      negative ? uint64_t(std::numeric_limits<Int>::max()) + 1 : uint64_t(std::numeric_limits<Int>::max());
  if (saturated || value > limit) value = limit;
  p = s;
  out = negative ? static_cast<Int>(uint64_t(0) - value) : static_cast<Int>(value);
  return true;
}

inline const char* SkipSpace(const char* p, const char* end) {
  while (p != end && IsSpace(*p)) ++p;
  return p;
}

}  // namespace detail

// The leading number of a text: white space, an optional sign, digits; 0 without digits. Values
// beyond the signed 64-bit range saturate. Never fails.
int64_t LeadingNumber(std::string_view text);

// k line reading with the pattern "%I64d %d" (Int = int64_t) or "%d %d" (Int = int32_t): returns the
// count of fields read (0, 1 or 2). A field that is not read keeps its value. Values beyond the
// field's range saturate.
template <typename Int>
inline int ReadKLine(std::string_view line, Int& k, int32_t& n) {
  const char* p = line.data();
  const char* end = p + line.size();
  p = detail::SkipSpace(p, end);
  if (!detail::ParseSigned(p, end, k)) return 0;
  p = detail::SkipSpace(p, end);
  if (!detail::ParseSigned(p, end, n)) return 1;
  return 2;
}

// The difference line pattern "%I64d": 1 when a number was read into `value`, else 0.
inline int ReadInt64(std::string_view line, int64_t& value) {
  const char* p = line.data();
  const char* end = p + line.size();
  p = detail::SkipSpace(p, end);
  return detail::ParseSigned(p, end, value) ? 1 : 0;
}

// k at the base n: a line whose n exceeds the base n stands for k shifted left by the difference, in
// 64-bit two's complement (a difference of 64 or more gives 0); otherwise k as written.
inline int64_t NormalizedK(int64_t k, int32_t n, int32_t baseN) {
  if (n <= baseN) return k;
  const int64_t shift = int64_t{n} - int64_t{baseN};
  if (shift >= 64) return 0;
  return static_cast<int64_t>(static_cast<uint64_t>(k) << shift);
}

}  // namespace kelvara
