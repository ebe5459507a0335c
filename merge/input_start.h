// The start of an input of a merge: its header line and its first k line, kept apart from the input so
// that the many-input union can say what they hold in the two-input merge's order after it has read
// every input's start, and so that the merge frame says the same of every operation's inputs.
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
  bool sizeKnown = false;  // a regular file, not a pipe
};

// How the first k line's k is read: !Intersect compares plain 32-bit k's, and reads every k so.
enum class KWidth { SixtyFourBit, ThirtyTwoBit };

// Reads line 1 into `in.header` and `start.header`.
inline void ReadStartHeader(MergeInput& in, InputStart& start) {
  start.fileSize = in.file.FileSize();
  start.sizeKnown = in.file.HasSize();
  in.ReadHeader();
  start.header = in.header;
  if (in.header.empty()) {
    start.readError = in.ReadError();
    if (start.readError != 0) start.readErrorText = in.file.ReadErrorText();
  }
}

// Reads the first k line, which stays in hand with its k and the base n; a field it lacks stays 0.
inline void ReadStartKLine(MergeInput& in, InputStart& start, KWidth width = KWidth::SixtyFourBit) {
  if (!in.ReadNext()) {
    start.readError = in.ReadError();
    if (start.readError != 0) start.readErrorText = in.file.ReadErrorText();
    return;
  }
  if (width == KWidth::ThirtyTwoBit) {
    int32_t k = 0;
    in.kLines.Read(in.line, k, in.baseN);
    in.k = k;
  } else {
    in.kLines.Read(in.line, in.k, in.baseN);
  }
  start.hasKLine = true;
  start.baseN = in.baseN;
}

// Reads line 1 and, when there is one, the first k line.
inline InputStart ReadInputStart(MergeInput& in) {
  InputStart start;
  ReadStartHeader(in, start);
  if (!start.header.empty()) ReadStartKLine(in, start);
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
