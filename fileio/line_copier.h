// Copies lines read by TextFileC into a TextWriter without ever fusing two input lines.
#pragma once

#include <string>
#include <string_view>

#include "fileio/line_view.h"
#include "fileio/text_file.h"
#include "fileio/text_writer.h"

namespace kelvara {

// A line that lost its line end (an input's last line, or one cut short at a NUL) gets one before the
// next line is written after it. The pieces of a line longer than one read still follow each other
// unchanged, so such a line comes out as it went in. Only a line of the same input can continue a
// piece: a merge passes each line's input as `source`, so that an input's last line that fills a whole
// read is still ended before a line of the other input follows it.
class LineCopier {
 public:
  explicit LineCopier(TextWriter& out) : out_(out) {}

  // Whether a line as read is the first part of a longer line: a full read that did not reach an LF.
  static bool IsPiece(const std::string& line) {
    return line.size() == TextFileC::kMaxReadChars && line.back() != '\n';
  }
  static bool IsPiece(const LineView& line) { return !line.lf && line.text.size() == TextFileC::kMaxReadChars; }

  void Write(const std::string& line) { Write(line, IsPiece(line)); }
  // For a line rewritten after it was read: `isPiece` tells what the line as read was.
  void Write(const std::string& line, bool isPiece, int source = 0) {
    if (!out_.AtLineStart() && !Continues(source)) out_.Write("\n");
    out_.Write(line);
    pieceOpen_ = isPiece;
    pieceSource_ = source;
  }
  // The same for a line read without copying; a line that ended in LF, the typical one, is written
  // without looking for LFs in it.
  [[gnu::always_inline]] void Write(const LineView& line, int source = 0) {
    if (!out_.AtLineStart() && !Continues(source)) [[unlikely]] out_.Write("\n");
    if (line.lf) [[likely]] {
      out_.WriteLine(line.text);
      pieceOpen_ = false;
      return;
    }
    out_.Write(line.text);
    pieceOpen_ = IsPiece(line);
    pieceSource_ = source;
  }
  // Lines taken with TextFileC::ReadCrLfLines, all of one input, whole and ending in CR LF.
  void WriteCrLfLines(std::string_view lines, int source = 0) {
    if (lines.empty()) return;
    if (!out_.AtLineStart() && !Continues(source)) out_.Write("\n");
    out_.WriteCrLfLines(lines);
    pieceOpen_ = false;
  }
  TextWriter& writer() { return out_; }

 private:
  bool Continues(int source) const { return pieceOpen_ && pieceSource_ == source; }

  TextWriter& out_;
  bool pieceOpen_ = false;  // the last line written is the first part of a longer line
  int pieceSource_ = 0;     // the input that line came from
};

}  // namespace kelvara
