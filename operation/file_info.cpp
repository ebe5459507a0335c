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

constexpr uint64_t kProgressInterval = 100000;
// The header kept for showing; a longer line 1 is cut there (its validity and p come from its start).
constexpr size_t kMaxHeaderChars = size_t{1} << 20;

// The k's of the lines after the header, tracked as the operations read them.
class KLineTally {
 public:
  explicit KLineTally(FileInfo& info) : info_(info) {}

  // Takes the first read of a line (a line longer than one read is judged by its start).
  void Take(const LineView& line) {
    const uint64_t lineNumber = ++info_.kLines + 1;
    int fields;
    if (!info_.hasK) {
      int64_t k = 0;
      fields = reader_.Read(line, k, info_.baseN);
      k_ = k;
      info_.hasK = true;
      info_.firstK = static_cast<uint64_t>(k_);
    } else {
      int64_t k = k_;
      int32_t n = info_.baseN;
      fields = reader_.Read(line, k, n);
      k = NormalizedK(k, n, info_.baseN);
      if (static_cast<uint64_t>(k) < static_cast<uint64_t>(k_)) info_.ascending = false;
      k_ = k;
    }
    info_.lastK = static_cast<uint64_t>(k_);
    if (fields < 2 && info_.unparsedLines++ == 0) info_.firstUnparsedLine = lineNumber;
  }

 private:
  FileInfo& info_;
  KLineReader reader_;
  int64_t k_ = 0;  // normalised k of the latest line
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

  KLineTally tally(info);
  for (;;) {
    if (!in.ReadLineView(line, spill) || line.empty()) break;
    if (!inPiece) {
      tally.Take(line);
      if (info.kLines % kProgressInterval == 0) {
        // A stop request is looked at here, often enough; a read it interrupted ends the input at once.
        if (reporter.StopRequested()) break;
        reporter.Progress(static_cast<uint32_t>(info.kLines), in.BytesConsumed(), in.FileSize());
      }
    }
    inPiece = LineCopier::IsPiece(line);
  }

  info.compressed = in.IsDecoded();
  if (in.ReadError() != 0) {
    // A damaged compressed input's text names the file already.
    reporter.LogError(in.ReadError() == kDamagedInputError ? "*E* Read error " + in.ReadErrorText()
                                                           : "*E* Read error in " + path + ": " + ErrorText(in.ReadError()));
    return RunOutcome::EndedEarly;
  }
  if (reporter.StopRequested()) return RunOutcome::EndedEarly;
  // A pipe has no size of its own: what came through it is its size.
  info.size = in.HasSize() ? in.FileSize() : in.BytesConsumed();
  return RunOutcome::Completed;
}

}  // namespace kelvara
