// Info: one pass over the file, lines taken where they lie in the read block.
#include "operation/file_info.h"

#include <algorithm>
#include <string>

#include "fileio/error_text.h"
#include "fileio/input_source.h"
#include "fileio/line_copier.h"
#include "fileio/line_view.h"
#include "fileio/standard_streams.h"
#include "fileio/text_file.h"
#include "inputfile/k_line_reader.h"
#include "inputfile/vantrel_format.h"

namespace kelvara {

namespace {

// The header kept for showing; a longer line 1 is cut there (its validity and p come from its start).
constexpr size_t kMaxHeaderChars = size_t{1} << 20;

// The k's of the lines after the header, tracked as the operations read them. Kept in members of its
// own while the lines go by (a store through the FileInfo could alias anything) and handed over at
// the end.
class KLineTally {
 public:
  // Takes the first read of a line (a line longer than one read is judged by its start).
  [[gnu::always_inline]] void Take(const LineView& line) {
    ++lines_;
    int fields;
    if (lines_ == 1) [[unlikely]] {
      int64_t k = 0;
      fields = reader_.Read(line, k, baseN_);
      k_ = k;
      firstK_ = k;
    } else {
      int64_t k = k_;
      int32_t n = baseN_;
      fields = reader_.Read(line, k, n);
      k = NormalizedK(k, n, baseN_);
      descents_ += static_cast<uint64_t>(k) < static_cast<uint64_t>(k_) ? 1 : 0;
      k_ = k;
    }
    if (fields < 2) [[unlikely]] {
      if (unparsed_++ == 0) firstUnparsed_ = lines_ + 1;  // the header is line 1
    }
  }

  // Takes up to `most` typical lines from `lines` (fileio/line_view.h), after the first line, as Take()
  // would, with the counts in registers; gives how many it took.
  uint64_t TakeTypical(TypicalLineCursor& lines, uint64_t most) {
    KLineReader reader = reader_;
    int64_t last = k_;
    uint64_t descents = descents_;
    uint64_t taken = 0;
    std::string_view text;
    while (taken < most && lines.Next(text)) {
      ++taken;
      int64_t k = last;
      int32_t n = baseN_;
      if (reader.Read(LineView{text, true}, k, n) < 2) [[unlikely]] {
        if (unparsed_++ == 0) firstUnparsed_ = lines_ + taken + 1;
      }
      k = NormalizedK(k, n, baseN_);
      descents += static_cast<uint64_t>(k) < static_cast<uint64_t>(last) ? 1 : 0;
      last = k;
    }
    reader_ = reader;
    k_ = last;
    descents_ = descents;
    lines_ += taken;
    return taken;
  }

  uint64_t Lines() const { return lines_; }

  void Fill(FileInfo& info) const {
    info.kLines = lines_;
    info.hasK = lines_ != 0;
    if (!info.hasK) return;
    info.firstK = firstK_;
    info.lastK = k_;
    info.baseN = baseN_;
    info.ascending = descents_ == 0;
    info.unparsedLines = unparsed_;
    info.firstUnparsedLine = firstUnparsed_;
  }

 private:
  KLineReader reader_;
  uint64_t lines_ = 0;
  int64_t k_ = 0;  // normalised k of the latest line
  int64_t firstK_ = 0;
  int32_t baseN_ = 0;
  uint64_t descents_ = 0;
  uint64_t unparsed_ = 0;
  uint64_t firstUnparsed_ = 0;
};

}  // namespace

RunOutcome ReadFileInfo(const std::string& path, FileInfo& info, Reporter& reporter) {
  info = FileInfo{};
  info.path = path;

  TextFileC in(path);
  if (!IsStandardStream(path) && !in.Exists()) {
    reporter.LogError("*E* Vantrel input file " + path + " does not exist.");
    return RunOutcome::EndedEarly;
  }
  in.StopOn(reporter.Stop());
  // Info's own work per byte is small: reading on another core takes a good share of its time away.
  in.ReadAheadOnDisk();
  if (!in.OpenRead()) {
    if (reporter.StopRequested()) return RunOutcome::EndedEarly;  // a stop broke off the open
    std::string error;
    in.GetErrorText(error);
    reporter.LogError("*E* Unable to open Vantrel input file " + path + ".  " + error);
    return RunOutcome::EndedEarly;
  }

  // Line 1, its pieces too.
  LineView line;
  std::string spill;
  bool inPiece = false;  // the last read was a piece: the next one is more of its line
  if (in.ReadLineView(line, spill) && !line.empty()) {
    info.header.assign(line.text);
    const HeaderCheck check = CheckHeader(line.ToString());
    info.headerValid = check.status == HeaderStatus::Valid;
    if (info.headerValid) info.p = LeadingNumber(line.text);
    for (inPiece = LineCopier::IsPiece(line); inPiece; inPiece = LineCopier::IsPiece(line)) {
      if (!in.ReadLineView(line, spill) || line.empty()) break;
      const size_t room = kMaxHeaderChars - std::min(kMaxHeaderChars, info.header.size());
      info.header.append(line.text.substr(0, room));
    }
  }

  KLineTally tally;
  uint64_t nextProgress = kProgressInterval;
  for (;;) {
    if (!in.ReadLineView(line, spill) || line.empty()) break;
    if (!inPiece) [[likely]] {
      tally.Take(line);
      if (tally.Lines() == nextProgress) [[unlikely]] {
        nextProgress += kProgressInterval;
        // A stop request is looked at here, often enough; a read it interrupted ends the input at once.
        if (reporter.StopRequested()) break;
        reporter.Progress(static_cast<uint32_t>(tally.Lines()), in.BytesConsumed(), in.FileSize());
      }
    }
    inPiece = LineCopier::IsPiece(line);
    // The common stretch, up to the line before the next progress: typical lines, where they lie.
    if (line.lf) {
      TypicalLineCursor lines = in.TypicalLines();
      tally.TakeTypical(lines, nextProgress - tally.Lines() - 1);
      in.Resume(lines);
    }
  }
  tally.Fill(info);

  info.compressed = in.IsDecoded();
  if (in.ReadError() != 0) {
    // A damaged compressed input's text names the file already.
    reporter.LogError(in.ReadError() == kDamagedInputError
                          ? "*E* Read error " + in.ReadErrorText()
                          : "*E* Read error in " + path + ": " + ErrorText(in.ReadError()));
    return RunOutcome::EndedEarly;
  }
  if (reporter.StopRequested()) return RunOutcome::EndedEarly;
  // A pipe has no size of its own: what came through it is its size.
  info.size = in.HasSize() ? in.FileSize() : in.BytesConsumed();
  return RunOutcome::Completed;
}

}  // namespace kelvara
