// Copies lines read by TextFileC into a TextWriter without ever fusing two input lines.
#pragma once

#include <string>

#include "fileio/text_file.h"
#include "fileio/text_writer.h"

namespace kelvara {

// A line that lost its line end (an input's last line, or one cut short at a NUL) gets one before the
// next line is written after it. The pieces of a line longer than one read still follow each other
// unchanged, so such a line comes out as it went in.
class LineCopier {
 public:
  explicit LineCopier(TextWriter& out) : out_(out) {}

  // Whether a line as read is the first part of a longer line: a full read that did not reach an LF.
  static bool IsPiece(const std::string& line) {
    return line.size() == TextFileC::kMaxReadChars && line.back() != '\n';
  }

  void Write(const std::string& line) { Write(line, IsPiece(line)); }
  // For a line rewritten after it was read: `isPiece` tells what the line as read was.
  void Write(const std::string& line, bool isPiece) {
    if (!pieceOpen_ && !out_.AtLineStart()) out_.Write("\n");
    out_.Write(line);
    pieceOpen_ = isPiece;
  }
  TextWriter& writer() { return out_; }

 private:
  TextWriter& out_;
  bool pieceOpen_ = false;  // the last line written is the first part of a longer line
};

}  // namespace kelvara
