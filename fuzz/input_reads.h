// What the targets that copy lines check their outputs against: the reads of each input as TextFileC
// hands them over, and an output's lines as written.
#pragma once

#include <string>
#include <vector>

#include "fileio/text_file.h"
#include "fuzz/fuzz_support.h"

namespace kelvara::fuzz {

// Characters of a read that did not reach an LF: a piece of a longer line.
inline constexpr size_t kPiece = TextFileC::kMaxReadChars;

// One read of an input, as TextFileC hands it over.
struct Read {
  std::string text;  // without its LF
  bool lf = false;
  bool piece = false;  // a full read that did not reach an LF: the line goes on in the next read
  int input = 0;
};

// Every read of the file up to the end of its data (the first empty read), added to `reads`.
inline void ReadAllReads(const std::string& path, int input, std::vector<Read>& reads) {
  TextFileC file(path);
  if (!file.OpenRead()) return;
  std::string line;
  while (file.ReadLine(line) && !line.empty()) {
    Read read;
    read.lf = line.back() == '\n';
    read.text.assign(line, 0, line.size() - (read.lf ? 1 : 0));
    read.piece = !read.lf && line.size() == kPiece;
    read.input = input;
    reads.push_back(std::move(read));
  }
}

// The lines of an output as written: each LF was written as CR LF; a last line may lack its end.
inline std::vector<std::string> OutputLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    FUZZ_CHECK(i > start && bytes[i - 1] == '\r');
    lines.emplace_back(bytes, start, i - 1 - start);
    start = i + 1;
  }
  if (start < bytes.size()) lines.emplace_back(bytes, start);
  return lines;
}

}  // namespace kelvara::fuzz
