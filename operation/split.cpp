// Split: the input's k lines go out in consecutive shares, each under a copy of the header line. A line
// longer than one read arrives in pieces; a share never ends after a piece, so every line lands whole
// in one part, and the parts' k lines put together are the input's, byte for byte (CR LF on disk).
#include "operation/split.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "fileio/error_text.h"
#include "fileio/line_copier.h"
#include "fileio/line_view.h"
#include "fileio/run_control.h"
#include "fileio/text_file.h"
#include "operation/frame.h"
#include "operation/messages.h"
#include "operation/one_file_frame.h"
#include "os/file_system.h"

namespace kelvara {

namespace {

// Every part gets the header line, so it is held whole; a longer one is refused rather than held.
constexpr size_t kMaxHeaderChars = size_t{1} << 20;
constexpr uint64_t kUnlimited = std::numeric_limits<uint64_t>::max();
// A No to the overwrite question.
constexpr const char* kSplitAborted = "Split aborted.";

// How many k lines each part takes.
struct Shares {
  uint64_t parts = 0;   // a fixed count; 0 when parts follow one another as long as lines come
  uint64_t lines = 0;   // lines of each part (by count: of the smaller parts)
  uint64_t larger = 0;  // by count: the first parts, which take one line more

  uint64_t Of(uint64_t index) const {
    if (parts == 0) return lines;
    // The last part takes whatever is left, should the file have grown since it was counted.
    if (index + 1 >= parts) return kUnlimited;
    return index < larger ? lines + 1 : lines;
  }
};

// Reads line 1 whole, its pieces too, into `header`. False, after saying why, when the run ends here.
bool ReadHeader(Reporter& reporter, TextFileC& in, std::string& header) {
  if (ReadOneFileHeader(reporter, in, header) == 0) return false;
  LineView piece;
  std::string spill;
  for (bool more = LineCopier::IsPiece(header); more; more = LineCopier::IsPiece(piece)) {
    if (!in.ReadLineView(piece, spill) || piece.empty()) break;
    if (header.size() + piece.text.size() > kMaxHeaderChars) {
      reporter.LogError("*E* Vantrel Input File line 1 is too long to be copied into every part");
      return false;
    }
    header += piece.text;
    if (piece.lf) header += '\n';
  }
  if (in.ReadError() != 0) {
    ReportReadErrorText(reporter, NamedReadErrorText(in));
    return false;
  }
  return true;
}

// Reads past line 1, pieces and all; the reads it took.
uint64_t SkipHeader(TextFileC& in) {
  LineView line;
  std::string spill;
  uint64_t reads = 0;
  do {
    if (!in.ReadLineView(line, spill) || line.empty()) break;
    ++reads;
  } while (LineCopier::IsPiece(line));
  return reads;
}

// Counts the k lines after line 1 as the copy will take them: a read that ends in LF, or the last one,
// ends a line; a piece does not. Runs of CR LF lines are counted where they lie in the read block.
uint64_t CountLines(Reporter& reporter, TextFileC& in) {
  LineView line;
  std::string spill;
  uint64_t lines = 0;
  bool inPiece = false;
  while (!reporter.StopRequested()) {
    if (!inPiece) {
      size_t run;
      in.ReadCrLfLines(std::numeric_limits<size_t>::max(), run);
      lines += run;
      if (run != 0) continue;
    }
    if (!in.ReadLineView(line, spill) || line.empty()) break;
    if (!inPiece) ++lines;
    inPiece = LineCopier::IsPiece(line);
  }
  return lines;
}

class SplitRun {
 public:
  SplitRun(const SplitRequest& request, Reporter& reporter)
      : request_(request),
        reporter_(reporter),
        in_(request.inPath),
        width_(request.parts != 0 ? SplitSuffixWidth(request.parts) : 0) {}

  RunOutcome Run();

 private:
  std::string PartName(uint64_t index) const { return SplitPartName(request_.outPath, index, width_); }
  bool CheckPartName(const std::string& path);
  bool OpenPart(bool checked);
  bool FinishPart();
  bool StartNextPart(bool checked);
  RunOutcome Copy(uint64_t reads);
  // Ends a run that does not complete: the parts it wrote go, the one in hand too.
  RunOutcome Abandon();

  const SplitRequest& request_;
  Reporter& reporter_;
  TextFileC in_;
  const int width_;  // suffix width; 0 for the widening suffixes
  std::string header_;
  Shares shares_;
  std::unique_ptr<TextFileC> part_;  // the part being written, if any
  std::optional<LineCopier> copier_;
  uint64_t nextPart_ = 0;   // index of the next part to open; the parts before it were opened
  uint64_t partLines_ = 0;  // k lines of the part in hand
  uint64_t lines_ = 0;      // k lines read; the one in hand is the latest
};

bool SplitRun::CheckPartName(const std::string& path) {
  if (!CheckDistinctOutput(reporter_, {"output file", path}, {{"input file", request_.inPath}}, true))
    return false;
  return ConfirmOverwrite(reporter_, path, kSplitAborted);
}

// Opens the next part and writes the header line into it; `checked` when its name was checked ahead.
bool SplitRun::OpenPart(bool checked) {
  const std::string path = PartName(nextPart_);
  if (!checked && !CheckPartName(path)) return false;
  part_ = std::make_unique<TextFileC>(path);
  if (!part_->OpenWrite()) {
    std::string error;
    part_->GetErrorText(error);
    part_.reset();
    ReportOpenFailure(reporter_, text::kCannotOpenOutput, path, error, true);
    return false;
  }
  ++nextPart_;
  partLines_ = 0;
  copier_.emplace(*part_->GetFile());
  copier_->Write(header_, false, {1, 1});
  return true;
}

bool SplitRun::FinishPart() {
  copier_.reset();
  const int failure = part_->Commit();
  const std::string path = part_->GetPath();
  part_.reset();
  if (failure != 0) {
    ReportNamedWriteError(reporter_, path, failure);
    return false;
  }
  reporter_.Log("Wrote " + path + ", " + std::to_string(partLines_) + " k lines");
  // The line stays above the progress line.
  reporter_.TakeSnapshot();
  return true;
}

// Finishes the part in hand and opens the next one that takes a line; parts whose share is empty get
// the header alone on the way. False also when a stop ends the run: there may be many such parts.
bool SplitRun::StartNextPart(bool checked) {
  if (part_ && !FinishPart()) return false;
  for (;;) {
    if (reporter_.StopRequested() || !OpenPart(checked)) return false;
    if (shares_.Of(nextPart_ - 1) != 0) return true;
    if (!FinishPart()) return false;
  }
}

RunOutcome SplitRun::Abandon() {
  copier_.reset();
  part_.reset();  // closed: a file that is open cannot be removed on Windows
  // Through a link, a part is emptied rather than removed: neither the link nor its target is the run's.
  for (uint64_t index = 0; index < nextPart_; ++index) {
    const std::string path = PartName(index);
    if (int error = DiscardOutput(path)) {
      reporter_.LogError("*E* Unable to remove the part " + path + ".  " + ErrorText(error));
    }
  }
  nextPart_ = 0;
  return RunOutcome::EndedEarly;
}

RunOutcome SplitRun::Run() {
  if ((request_.parts == 0) == (request_.linesPerPart == 0)) {
    reporter_.LogError("*E* Split needs either a count of parts or a count of lines per part");
    return RunOutcome::EndedEarly;
  }
  if (!CheckInputExists(reporter_, request_.inPath, 1, true)) return RunOutcome::EndedEarly;
  in_.StopOn(reporter_.Stop());
  if (!in_.OpenRead()) {
    std::string error;
    in_.GetErrorText(error);
    ReportOpenFailure(reporter_, text::kCannotOpenInput, request_.inPath, error, true);
    return RunOutcome::EndedEarly;
  }
  const bool fixedCount = request_.parts != 0;
  if (fixedCount && !in_.HasSize()) {
    reporter_.LogError(
        "*E* --parts needs an input file that can be read twice, not a pipe; --lines works on a pipe");
    return RunOutcome::EndedEarly;
  }
  if (!ReadHeader(reporter_, in_, header_)) return RunOutcome::EndedEarly;
  const std::string_view quote = !header_.empty() && header_.back() == '\n'
                                     ? std::string_view(header_).substr(0, header_.size() - 1)
                                     : header_;
  reporter_.Log("Input Line 1 is " + std::string(quote));
  reporter_.TakeSnapshot();

  if (!fixedCount) {
    shares_.lines = request_.linesPerPart;
    return Copy(0);
  }
  // Nothing is written before every part may be.
  for (uint64_t index = 0; index < request_.parts; ++index) {
    if (reporter_.StopRequested() || !CheckPartName(PartName(index))) return RunOutcome::EndedEarly;
  }
  const uint64_t total = CountLines(reporter_, in_);
  if (in_.ReadError() != 0) return ReportReadErrorText(reporter_, NamedReadErrorText(in_));
  if (reporter_.StopRequested()) return RunOutcome::EndedEarly;
  shares_.parts = request_.parts;
  shares_.lines = total / request_.parts;
  shares_.larger = total % request_.parts;
  // Read again from the start. A file cut since it was counted would leave the last parts short.
  const uint64_t countedSize = in_.FileSize();
  if (!in_.OpenRead()) {
    std::string error;
    in_.GetErrorText(error);
    ReportOpenFailure(reporter_, text::kCannotOpenInput, request_.inPath, error, true);
    return RunOutcome::EndedEarly;
  }
  if (in_.FileSize() < countedSize) {
    return ReportReadErrorText(reporter_, NamedErrorText(request_.inPath, ErrorText(kFileShrankError)));
  }
  return Copy(SkipHeader(in_));
}

// Copies the k lines after the header, `reads` reads into the input.
RunOutcome SplitRun::Copy(uint64_t reads) {
  const bool checked = shares_.parts != 0;
  LineView line;
  std::string spill;
  bool inPiece = false;  // the last read was a piece: the next one is more of its line
  for (;;) {
    // Whole CR LF lines go in runs, up to the end of the share or the line before the next progress.
    if (!inPiece && part_) {
      const uint64_t beforeProgress = kProgressInterval - 1 - lines_ % kProgressInterval;
      const uint64_t room = std::min(shares_.Of(nextPart_ - 1) - partLines_, beforeProgress);
      if (room != 0) {
        size_t count;
        const std::string_view run = in_.ReadCrLfLines(static_cast<size_t>(room), count);
        if (count != 0) {
          copier_->WriteCrLfLines(run, {1, reads + 1});
          reads += count;
          lines_ += count;
          partLines_ += count;
          continue;
        }
      }
    }
    if (!in_.ReadLineView(line, spill) || line.empty()) break;
    ++reads;
    if (!inPiece) {
      if ((!part_ || partLines_ == shares_.Of(nextPart_ - 1)) && !StartNextPart(checked)) return Abandon();
      ++partLines_;
      if (++lines_ % kProgressInterval == 0) {
        // A stop request is looked at here, often enough; a read it interrupted ends the input at once.
        if (reporter_.StopRequested()) break;
        reporter_.Progress(static_cast<uint32_t>(lines_), in_.BytesConsumed(), in_.FileSize());
        if (int failure = copier_->writer().Error()) {
          ReportNamedWriteError(reporter_, part_->GetPath(), failure);
          return Abandon();
        }
      }
    }
    copier_->Write(line, {1, reads});
    inPiece = LineCopier::IsPiece(line);
  }

  if (in_.ReadError() != 0) {
    ReportReadErrorText(reporter_, NamedReadErrorText(in_));
    return Abandon();
  }
  // Stopped (a read it interrupted ends the input): no closing line, and no part stays.
  if (reporter_.StopRequested()) return Abandon();
  if (part_ && !FinishPart()) return Abandon();
  // The parts that no line reached: header alone. Without k lines, --lines still writes one part.
  const uint64_t parts = checked ? shares_.parts : std::max<uint64_t>(nextPart_, 1);
  while (nextPart_ < parts) {
    if (reporter_.StopRequested() || !OpenPart(checked) || !FinishPart()) return Abandon();
  }
  reporter_.Log("Split done, " + std::to_string(lines_) + " k lines in " + std::to_string(nextPart_) +
                " files");
  return RunOutcome::Completed;
}

}  // namespace

RunOutcome RunSplit(const SplitRequest& request, Reporter& reporter) {
  return SplitRun(request, reporter).Run();
}

}  // namespace kelvara
