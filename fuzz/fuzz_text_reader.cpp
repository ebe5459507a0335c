// Fuzz target: the text line reader and the reading rules of Vantrel input files.
//
// The whole input is the file. It is read with TextFileC::ReadLine to its end twice, with the default
// block and with a block of a few bytes that puts block ends everywhere, and every read is held
// against a plain model of the DOS text-mode rules. Each line then goes through the header check and
// the k line readers, which are held against plain number parsing.
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "fileio/text_file.h"
#include "fuzz/fuzz_support.h"
#include "inputfile/vantrel_format.h"

namespace {

const std::string& InputPath() {
  static const std::string path = kelvara::fuzz::ScratchPath("text-reader.in");
  return path;
}

// The reads a C runtime in text mode would give: CR LF becomes LF, 0x1A ends the file, a read takes at
// most 389 characters and stops after an LF, and its text ends at the first NUL.
class PlainTextStream {
 public:
  PlainTextStream(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size && data[i] != 0x1A; ++i) {
      if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') continue;  // the LF follows
      chars_.push_back(static_cast<char>(data[i]));
    }
  }

  // The next read; empty at the end of the data.
  std::string Read() {
    const size_t start = pos_;
    while (pos_ < chars_.size() && pos_ - start < TextFileC::kMaxReadChars) {
      if (chars_[pos_++] == '\n') break;
    }
    std::string text = chars_.substr(start, pos_ - start);
    return text.substr(0, text.find('\0'));
  }
  bool AtEnd() const { return pos_ == chars_.size(); }

 private:
  std::string chars_;
  size_t pos_ = 0;
};

// Reads the file with blocks of `blockSize` bytes, holding every read against the model, and hands each
// line to `parse`.
template <typename Parse>
void ReadAgainstModel(const uint8_t* data, size_t size, size_t blockSize, Parse parse) {
  TextFileC file(InputPath(), blockSize);
  FUZZ_CHECK(file.OpenRead());
  PlainTextStream model(data, size);
  std::string line;  // one string for every read, as callers use the reader
  bool first = true;
  for (;;) {
    const bool atEnd = model.AtEnd();
    FUZZ_CHECK(file.ReadLine(line));
    FUZZ_CHECK(line == model.Read());
    if (atEnd) break;
    parse(line, first);
    first = false;
  }
  // The end stays the end.
  FUZZ_CHECK(file.ReadLine(line) && line.empty());
  FUZZ_CHECK(file.ReadError() == 0);
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A number as the rules read it, one character at a time: white space, an optional sign, digits;
// saturating at the range of Int. False, with `pos` unchanged, when no digit follows the sign.
template <typename Int>
bool PlainNumber(std::string_view text, size_t& pos, Int& value) {
  size_t p = pos;
  while (p < text.size() && IsSpace(text[p])) ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  const size_t digits = p;
  __int128 magnitude = 0;
  const __int128 limit = negative ? -__int128{std::numeric_limits<Int>::min()} : std::numeric_limits<Int>::max();
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
    magnitude = std::min<__int128>(magnitude * 10 + (text[p] - '0'), limit);
  }
  if (p == digits) return false;
  value = static_cast<Int>(negative ? -magnitude : magnitude);
  pos = p;
  return true;
}

// The k line pattern read plainly: the count of fields read.
template <typename Int>
int PlainKLine(std::string_view line, Int& k, int32_t& n) {
  size_t pos = 0;
  if (!PlainNumber(line, pos, k)) return 0;
  return PlainNumber(line, pos, n) ? 2 : 1;
}

template <typename Int>
void CheckKLine(std::string_view line) {
  // Start both from values no line gives, so that a field left alone shows.
  Int k = 7, plainK = 7;
  int32_t n = 7, plainN = 7;
  FUZZ_CHECK(kelvara::ReadKLine(line, k, n) == PlainKLine(line, plainK, plainN));
  FUZZ_CHECK(k == plainK && n == plainN);
}

void ParseLine(std::string_view line, bool first) {
  if (first) {
    const kelvara::HeaderCheck header = kelvara::CheckHeader(line);
    if (header.status == kelvara::HeaderStatus::Valid) FUZZ_CHECK(header.colon > 0 && line[header.colon] == ':');
    int64_t p = 0;
    size_t pos = 0;
    PlainNumber(line, pos, p);
    FUZZ_CHECK(kelvara::LeadingNumber(line) == p);
    return;
  }
  CheckKLine<int64_t>(line);
  CheckKLine<int32_t>(line);
  int64_t d = 5, plainD = 5;
  size_t pos = 0;
  FUZZ_CHECK(kelvara::ReadInt64(line, d) == (PlainNumber(line, pos, plainD) ? 1 : 0));
  FUZZ_CHECK(d == plainD);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelvara::fuzz::WriteWholeFile(InputPath(), data, size);
  ReadAgainstModel(data, size, TextFileC::kDefaultBlockSize, ParseLine);
  // A block of 1 to 16 bytes, chosen by the length so that every input keeps its bytes for the file.
  ReadAgainstModel(data, size, 1 + size % 16, [](std::string_view, bool) {});
  ::unlink(InputPath().c_str());
  return 0;
}
