// Fuzz target: the text line reader and the reading rules of Vantrel input files.
//
// The whole input is the file. It is read to its end three times, each read held against a plain model
// of the DOS text-mode rules:
// - with ReadLine and the default block, every line through the header check and the k line readers;
// - with ReadLineView and a block of 1 to 16 bytes, which puts block ends everywhere, every line
//   through the k line readers for views (ReadKLine and KLineReader);
// - with ReadCrLfLines taking runs of lines where it can, and ReadLine where it cannot.
// The k line readers are held against plain number parsing.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "fileio/line_view.h"
#include "fileio/text_file.h"
#include "fuzz/fuzz_support.h"
#include "inputfile/k_line_reader.h"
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
  const __int128 limit =
      negative ? -__int128{std::numeric_limits<Int>::min()} : std::numeric_limits<Int>::max();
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

// Runs `read(k, n)`, a k line reader, from values no line gives, so that a field left alone shows, and
// holds its count and fields against plain parsing of `text`. Returns the count.
template <typename Int, typename Read>
int CheckKLine(std::string_view text, Read read, Int* kOut = nullptr) {
  Int k = 7, plainK = 7;
  int32_t n = 7, plainN = 7;
  const int fields = read(k, n);
  FUZZ_CHECK(fields == PlainKLine(text, plainK, plainN));
  FUZZ_CHECK(k == plainK && n == plainN);
  if (kOut != nullptr) *kOut = k;
  return fields;
}

// The rules for lines as ReadLine hands them over.
void ParseLine(std::string_view line, bool first) {
  if (first) {
    const kelvara::HeaderCheck header = kelvara::CheckHeader(line);
    if (header.status == kelvara::HeaderStatus::Valid)
      FUZZ_CHECK(header.colon > 0 && line[header.colon] == ':');
    int64_t p = 0;
    size_t pos = 0;
    PlainNumber(line, pos, p);
    FUZZ_CHECK(kelvara::LeadingNumber(line) == p);
  }
  CheckKLine<int64_t>(line, [&](int64_t& k, int32_t& n) { return kelvara::ReadKLine(line, k, n); });
  CheckKLine<int32_t>(line, [&](int32_t& k, int32_t& n) { return kelvara::ReadKLine(line, k, n); });
  int64_t d = 5, plainD = 5;
  size_t pos = 0;
  FUZZ_CHECK(kelvara::ReadInt64(line, d) == (PlainNumber(line, pos, plainD) ? 1 : 0));
  FUZZ_CHECK(d == plainD);
}

// The rules for lines as ReadLineView hands them over. The readers keep what they learnt of earlier
// lines, as they do over a file.
struct ViewParser {
  kelvara::KLineReader wide;
  kelvara::KLineReader narrow;

  void Parse(const kelvara::LineView& line) {
    const std::string_view text = line.text;
    CheckKLine<int64_t>(text, [&](int64_t& k, int32_t& n) { return kelvara::ReadKLine(line, k, n); });
    CheckKLine<int32_t>(text, [&](int32_t& k, int32_t& n) { return kelvara::ReadKLine(line, k, n); });
    int64_t k = 0;
    if (CheckKLine<int64_t>(
            text, [&](int64_t& kk, int32_t& n) { return wide.Read(line, kk, n); }, &k) == 2) {
      const std::string_view digits = wide.KText(line);
      if (!digits.empty()) FUZZ_CHECK(digits == std::to_string(k));
    }
    CheckKLine<int32_t>(text, [&](int32_t& kk, int32_t& n) { return narrow.Read(line, kk, n); });
  }
};

// After the last line: the end stays the end, and it was no read error.
void CheckEnd(TextFileC& file) {
  std::string line;
  FUZZ_CHECK(file.ReadLine(line) && line.empty());
  FUZZ_CHECK(file.ReadLine(line) && line.empty());
  FUZZ_CHECK(file.ReadError() == 0);
}

void ReadLines(const uint8_t* data, size_t size) {
  TextFileC file(InputPath());
  FUZZ_CHECK(file.OpenRead());
  PlainTextStream model(data, size);
  std::string line;  // one string for every read, as callers use the reader
  for (bool first = true; !model.AtEnd(); first = false) {
    FUZZ_CHECK(file.ReadLine(line));
    FUZZ_CHECK(line == model.Read());
    ParseLine(line, first);
  }
  CheckEnd(file);
}

void ReadViews(const uint8_t* data, size_t size, size_t blockSize) {
  TextFileC file(InputPath(), blockSize);
  FUZZ_CHECK(file.OpenRead());
  PlainTextStream model(data, size);
  kelvara::LineView line;
  std::string spill;
  ViewParser parser;
  while (!model.AtEnd()) {
    FUZZ_CHECK(file.ReadLineView(line, spill));
    FUZZ_CHECK(line.ToString() == model.Read());
    parser.Parse(line);
  }
  CheckEnd(file);
}

void ReadRuns(const uint8_t* data, size_t size, size_t maxLines) {
  TextFileC file(InputPath());
  FUZZ_CHECK(file.OpenRead());
  PlainTextStream model(data, size);
  std::string line;
  while (!model.AtEnd()) {
    size_t count = 0;
    std::string_view run = file.ReadCrLfLines(maxLines, count);
    FUZZ_CHECK(count <= maxLines);
    if (count == 0) {
      FUZZ_CHECK(run.empty());
      FUZZ_CHECK(file.ReadLine(line));
      FUZZ_CHECK(line == model.Read());
      continue;
    }
    // The run is `count` lines exactly as on disk, each a whole read ending in CR LF.
    for (size_t i = 0; i < count; ++i) {
      const size_t lf = run.find('\n');
      FUZZ_CHECK(lf != std::string_view::npos && lf > 0 && run[lf - 1] == '\r');
      FUZZ_CHECK(std::string(run.substr(0, lf - 1)) + '\n' == model.Read());
      run.remove_prefix(lf + 1);
    }
    FUZZ_CHECK(run.empty());
  }
  CheckEnd(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelvara::fuzz::WriteWholeFile(InputPath(), data, size);
  ReadLines(data, size);
  // The block size and the run length come from the length, so that every input keeps its bytes for
  // the file.
  ReadViews(data, size, 1 + size % 16);
  ReadRuns(data, size, 1 + size % 5);
  ::unlink(InputPath().c_str());
  return 0;
}
