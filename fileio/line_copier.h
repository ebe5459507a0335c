// Copies lines read by TextFileC into a TextWriter without ever fusing two input lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/line_view.h"
#include "fileio/text_file.h"
#include "fileio/text_writer.h"

namespace kelvara {

// Where a line came from: which input, and which read of that input (1 for its first line).
struct LineOrigin {
  int input = 0;
  uint64_t read = 0;
};

// A line that lost its line end (an input's last line, or one cut short at a NUL) gets one before the
// next line is written after it. A line longer than one read comes in pieces; a piece is continued
// only by the very next read of the same input, so such a line comes out as it went in. Anything
// else that follows a piece, a line of the other input or a later line of the same one when the
// continuation went elsewhere, starts a line of its own.
class LineCopier {
 public:
  explicit LineCopier(TextWriter& out) : out_(out) {}

  // Notes in `offsets` where each line end goes that follows a piece nothing continued: read again,
  // such a line of whole reads gives one more read there, an empty line (see MergeInput::closedPieces).
  void NoteClosedPieces(std::vector<uint64_t>& offsets) { closedPieces_ = &offsets; }

  // Whether a line as read is the first part of a longer line: a full read that did not reach an LF.
  static bool IsPiece(const std::string& line) {
    return line.size() == TextFileC::kMaxReadChars && line.back() != '\n';
  }
  static bool IsPiece(const LineView& line) {
    return !line.lf && line.text.size() == TextFileC::kMaxReadChars;
  }

  void Write(const std::string& line, LineOrigin from) { Write(line, IsPiece(line), from); }
  // For a line rewritten after it was read: `isPiece` tells what the line as read was.
  void Write(const std::string& line, bool isPiece, LineOrigin from) {
    if (!out_.AtLineStart() && !Continues(from)) EndOpenLine();
    out_.Write(line);
    Remember(isPiece, from);
  }
  // The same for a line read without copying; a line that ended in LF, the typical one, is written
  // without looking for LFs in it.
  [[gnu::always_inline]] void Write(const LineView& line, LineOrigin from) {
    if (!out_.AtLineStart() && !Continues(from)) [[unlikely]]
      EndOpenLine();
    if (line.lf) [[likely]] {
      out_.WriteLine(line.text);
      pieceOpen_ = false;
      return;
    }
    out_.Write(line.text);
    Remember(IsPiece(line), from);
  }
  // Lines taken with TextFileC::ReadCrLfLines, all of one input, whole and ending in CR LF; `first`
  // is the origin of the first of them.
  void WriteCrLfLines(std::string_view lines, LineOrigin first) {
    if (lines.empty()) return;
    if (!out_.AtLineStart() && !Continues(first)) EndOpenLine();
    out_.WriteCrLfLines(lines);
    pieceOpen_ = false;
  }
  TextWriter& writer() { return out_; }
  // Whether whole lines (text and LF) may go straight to writer() now: nothing written waits for the
  // rest of its line. WroteWholeLines() then notes that they were.
  bool TakesWholeLines() const { return out_.AtLineStart(); }
  void WroteWholeLines() { pieceOpen_ = false; }

 private:
  bool Continues(LineOrigin from) const {
    return pieceOpen_ && from.input == piece_.input && from.read == piece_.read + 1;
  }
  void EndOpenLine() {
    if (pieceOpen_ && closedPieces_ != nullptr) closedPieces_->push_back(out_.BytesWritten());
    out_.Write("\n");
  }
  void Remember(bool isPiece, LineOrigin from) {
    pieceOpen_ = isPiece;
    piece_ = from;
  }

  TextWriter& out_;
  bool pieceOpen_ = false;  // the last line written is the first part of a longer line
  LineOrigin piece_;        // where that line came from
  std::vector<uint64_t>* closedPieces_ = nullptr;
};

}  // namespace kelvara
