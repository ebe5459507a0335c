// One input of a merge: its file, the line in hand and its k.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fileio/line_copier.h"
#include "fileio/line_view.h"
#include "fileio/text_file.h"
#include "inputfile/k_line_reader.h"

namespace kelvara::merge {

struct MergeInput {
  // `blockSize` is the file's read block: a merge of many inputs gives each a smaller one.
  MergeInput(const std::string& path, int number, size_t blockSize = TextFileC::kDefaultBlockSize)
      : file(path, blockSize), number(number) {}

  // Reads line 1 into `header`; empty at the end of data or after a failed read.
  void ReadHeader() {
    file.ReadLine(header);
    ++reads;
  }

  // Reads the next line into `line`. False once the data has ended; `ended` is then set, and
  // ReadError() tells whether a failed read ended it.
  [[gnu::always_inline]] bool ReadNext() {
    file.ReadLineView(line, spill);
    ++reads;
    if (!line.empty()) [[likely]]
      return true;
    ended = true;
    return false;
  }
  int ReadError() const { return file.ReadError(); }
  // Where the line in hand came from, for a LineCopier.
  LineOrigin Origin() const { return {number, reads}; }

  TextFileC file;
  int number;          // which input of the merge, from 1: tells lines apart for the LineCopier
  uint64_t reads = 0;  // reads so far; the line in hand is the latest
  std::string header;  // line 1 as read
  LineView line;       // the line in hand, exactly as read; empty once ended
  std::string spill;   // holds the line in hand when the reader cannot hand it over in place
  KLineReader kLines;  // reads k and n from the lines in hand
  // Of a scratch file of the rounds: the offsets where its writer ended a line after a piece that
  // nothing continued (LineCopier::NoteClosedPieces). That line end reads as an empty line of its own,
  // a read the original input never made: it is passed over.
  std::vector<uint64_t> closedPieces;
  size_t nextClosedPiece = 0;
  bool passOverEmptyRead = false;  // the line in hand is such a piece
  bool ended = false;
  int64_t k = 0;      // k of the line in hand, normalised where the mode normalises; kept after the end
  int32_t baseN = 0;  // n of the first k line
};

}  // namespace kelvara::merge
