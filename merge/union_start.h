// The start of each input of a many-input union: its header line and its first k line, read before
// anything is said about them, so that the reports come in the two-input merge's order whatever
// input they concern.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fileio/text_file.h"
#include "merge/merge_input.h"

namespace kelvara::merge {

struct InputStart {
  std::string header;         // line 1 as read; empty when the input is empty or the read failed
  bool hasKLine = false;      // a first k line was read
  int readError = 0;          // the failed read that ended the start early, 0 when none
  std::string readErrorText;  // what it says
  int32_t baseN = 0;          // n of the first k line
  uint64_t fileSize = 0;
};

// Reads line 1 and the first k line, which stays in hand with its k and the base n; a field the
// first k line lacks stays 0.
inline InputStart ReadInputStart(MergeInput& in) {
  InputStart start;
  start.fileSize = in.file.FileSize();
  in.ReadHeader();
  start.header = in.header;
  if (in.header.empty() || !in.ReadNext()) {
    start.readError = in.ReadError();
    if (start.readError != 0) start.readErrorText = in.file.ReadErrorText();
    return start;
  }
  in.kLines.Read(in.line, in.k, in.baseN);
  start.hasKLine = true;
  start.baseN = in.baseN;
  return start;
}

// The read block of each of `inputs` files read at once: the blocks together stay near 32 MiB, and
// none is larger than a single input's.
inline size_t UnionBlockSize(size_t inputs) {
  constexpr size_t kAllBlocks = size_t{32} << 20;
  constexpr size_t kSmallest = size_t{16} << 10;
  return std::clamp(kAllBlocks / std::max<size_t>(inputs, 1), kSmallest, TextFileC::kDefaultBlockSize);
}

}  // namespace kelvara::merge
