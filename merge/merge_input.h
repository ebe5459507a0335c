// One input of a two-input merge: its file, the line in hand and its k.
#pragma once

#include <cstdint>
#include <string>

#include "fileio/text_file.h"

namespace kelvara::merge {

struct MergeInput {
  explicit MergeInput(const std::string& path) : file(path) {}

  // Reads the next line into `line`. False once the data has ended; `ended` is then set, and
  // ReadError() tells whether a failed read ended it.
  bool ReadNext() {
    file.ReadLine(line);
    if (!line.empty()) return true;
    ended = true;
    return false;
  }
  int ReadError() const { return file.ReadError(); }

  TextFileC file;
  std::string line;   // the line in hand, exactly as read (LF included); empty once ended
  bool ended = false;
  int64_t k = 0;      // k of the line in hand, normalised where the mode normalises; kept after the end
  int32_t baseN = 0;  // n of the first k line
};

}  // namespace kelvara::merge
