// One input of a two-input merge: its file, the line in hand and its k.
#pragma once

#include <cstdint>
#include <string>

#include "fileio/line_view.h"
#include "fileio/text_file.h"
#include "inputfile/k_line_view.h"

namespace kelvara::merge {

struct MergeInput {
  explicit MergeInput(const std::string& path) : file(path) {}

  // Reads the next line into `line`. False once the data has ended; `ended` is then set, and
  // ReadError() tells whether a failed read ended it.
  [[gnu::always_inline]] bool ReadNext() {
    file.ReadLineView(line, spill);
    if (!line.empty()) [[likely]] return true;
    ended = true;
    return false;
  }
  int ReadError() const { return file.ReadError(); }

  TextFileC file;
  std::string header;  // line 1 as read
  LineView line;       // the line in hand, exactly as read; empty once ended
  std::string spill;   // holds the line in hand when the reader cannot hand it over in place
  KLineReader kLines;  // reads k and n from the lines in hand
  bool ended = false;
  int64_t k = 0;      // k of the line in hand, normalised where the mode normalises; kept after the end
  int32_t baseN = 0;  // n of the first k line
};

}  // namespace kelvara::merge
