// Lines read by TextFileC without copying them: the hot loops of the operations look at a typical
// line where it lies in the read block and copy it once, straight into the output's buffer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fileio/line_break_scan.h"
#include "fileio/text_file.h"

namespace kelvara {

// A line as TextFileC::ReadLine would hand it over, split into its text and its line end: the text
// never holds an LF (a read stops after the first one). Only valid until the next read of its file.
struct LineView {
  // Bytes that may be loaded from text.data() of a view that ReadLineView handed over, whatever the
  // size of its text, so that a parser can take eight bytes at a time. The byte right after the text
  // is its line end (CR or LF) or, for a line without one, a NUL; the bytes after that are of no
  // meaning, but initialised (zero, or what an earlier read left there).
  static constexpr size_t kReadAhead = 32;

  std::string_view text;  // the line less its LF
  bool lf = false;        // the line ended in LF (on disk: CR LF or a lone LF)

  // The line as ReadLine hands it over.
  static LineView Of(std::string_view line) {
    if (!line.empty() && line.back() == '\n') return {line.substr(0, line.size() - 1), true};
    return {line, false};
  }

  // End of data: the read yielded an empty line. A blank line is an LF alone and not empty.
  bool empty() const { return text.empty() && !lf; }
  // The line as ReadLine hands it over, for messages.
  std::string ToString() const {
    std::string line(text);
    if (lf) line += '\n';
    return line;
  }
};

// The typical lines ahead in a TextFileC's block (TextFileC::TypicalLines), walked by a loop that keeps
// this in registers: the file's own members would be loaded again after every store of a line's bytes.
struct TypicalLineCursor {
  const char* block;
  const uint32_t* controls;
  uint32_t next;   // the file's m_nControlNext
  uint32_t count;  // the file's m_nControlCount
  size_t pos;      // the file's m_nPos

  // Takes the next line when it is typical, as ReadLineView would hand it over (its text; it ends in
  // LF). False, with nothing taken, when it is not, or when the recorded part of the block is used up.
  [[gnu::always_inline]] bool Next(std::string_view& text) {
    if (next == count) return false;
    const size_t stop = controls[next];
    const size_t length = TextFileC::TypicalLength(block, pos, stop);
    if (length >= TextFileC::kMaxReadChars) return false;
    text = std::string_view(block + pos, length);
    ++next;
    pos = stop + 1;
    return true;
  }
};

}  // namespace kelvara

inline kelvara::TypicalLineCursor TextFileC::TypicalLines() const {
  return {m_block.get(), m_controls.get(), m_nControlNext, m_nControlCount, m_nPos};
}

inline void TextFileC::Resume(const kelvara::TypicalLineCursor& cursor) {
  m_nControlNext = cursor.next;
  m_nPos = cursor.pos;
}

// The typical line (see TypicalLength) is handed over where it lies in the block; any other line is
// read into `spill` by the same path that ReadLine takes.
[[gnu::always_inline]] inline bool TextFileC::ReadLineView(kelvara::LineView& line, std::string& spill) {
  // The read-ahead stays inside the block's padding, or inside the capacity that a read gives `spill`.
  static_assert(kelvara::kLineBreakScanPadding >= kelvara::LineView::kReadAhead);
  static_assert(kLineCapacity >= kelvara::LineView::kReadAhead);
  const uint32_t next = m_nControlNext;
  if (next != m_nControlCount) [[likely]] {
    const char* const block = m_block.get();
    const size_t stop = m_controls[next];
    const size_t start = m_nPos;
    const size_t length = TypicalLength(block, start, stop);
    if (length < kMaxReadChars) [[likely]] {
      m_nControlNext = next + 1;
      m_nPos = stop + 1;
      line.text = std::string_view(block + start, length);
      line.lf = true;
      return true;
    }
  }
  if (!ReadLineSlow(spill)) return false;
  line = kelvara::LineView::Of(spill);
  return true;
}

// Walks the recorded control characters while each is the LF of a CR LF that ends a line within the
// read limit, recording more of the block as needed; stops at anything else, at the end of the block
// or of the stream, for ReadLine's paths to take over.
inline std::string_view TextFileC::ReadCrLfLines(size_t maxLines, size_t& count) {
  count = 0;
  const char* const block = m_block.get();
  const size_t start = m_nPos;
  size_t pos = start;
  uint32_t next = m_nControlNext;
  while (count < maxLines) {
    if (next == m_nControlCount) {
      // The control characters stay unrecorded once the stream has reported its end.
      if (!m_bReading || m_bEof || std::max(m_nScanned, pos) >= m_nEnd) break;
      m_nPos = pos;
      ScanAhead();
      next = m_nControlNext;
      if (next == m_nControlCount) break;
    }
    const size_t stop = m_controls[next];
    // A typical line whose length lost a CR: it ended in CR LF.
    const size_t length = TypicalLength(block, pos, stop);
    if (length >= kMaxReadChars || length == stop - pos) break;
    pos = stop + 1;
    ++next;
    ++count;
  }
  m_nPos = pos;
  m_nControlNext = next;
  return {block + start, pos - start};
}
