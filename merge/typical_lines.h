// The merges' common stretch: runs of typical lines (fileio/line_view.h) merged with each input's
// state in registers. The general step loads everything from its members after every line it writes,
// since a store of the line's bytes could have changed any of them.
#pragma once

#include <cstdint>
#include <string_view>

#include "fileio/line_view.h"
#include "fileio/typical_line_output.h"
#include "inputfile/k_line_reader.h"
#include "inputfile/vantrel_format.h"
#include "merge/merge_input.h"

namespace kelvara::merge {

// An input's line in hand, taken out of its MergeInput for such a run and given back after it. `Int`
// is the width k is read in: int64_t (normalised to the base n) or int32_t (plain, as !Intersect has
// it).
template <typename Int>
struct TypicalHand {
  explicit TypicalHand(const MergeInput& in)
      : lines(in.file.TypicalLines()),
        text(in.line.text),
        k(in.k),
        reads(in.reads),
        baseN(in.baseN),
        kLines(in.kLines) {}

  // Takes the next line when it is typical, with its k read as the general step reads it: a field the
  // line lacks keeps its value. False, with nothing taken, when the line needs the general read.
  [[gnu::always_inline]] bool Next() {
    if (!lines.Next(text)) return false;
    ++reads;
    auto lineK = static_cast<Int>(k);
    int32_t n = baseN;
    kLines.Read(LineView{text, true}, lineK, n);
    if constexpr (sizeof(Int) == sizeof(int64_t)) {
      k = NormalizedK(lineK, n, baseN);
    } else {
      k = lineK;
    }
    return true;
  }

  void GiveBack(MergeInput& in) const {
    in.file.Resume(lines);
    in.line = LineView{text, true};
    in.k = k;
    in.reads = reads;
    in.kLines = kLines;
  }

  TypicalLineCursor lines;
  std::string_view text;
  int64_t k;
  uint64_t reads;
  int32_t baseN;
  KLineReader kLines;
};

// Which inputs a run's last step left to the general read: the line it needed next was not typical.
enum class Left { None, Input1, Input2, Both };

// Whether input 1, or input 2, has to read on after the run.
constexpr bool LeftInput1(Left left) { return left == Left::Input1 || left == Left::Both; }
constexpr bool LeftInput2(Left left) { return left == Left::Input2 || left == Left::Both; }

}  // namespace kelvara::merge
