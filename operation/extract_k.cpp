// Extract K: copies the header line and the k lines whose normalised k lies between the lower and the
// upper bound, both included.
#include "operation/extract_k.h"

#include <string>

#include "fileio/line_copier.h"
#include "fileio/line_view.h"
#include "fileio/text_file.h"
#include "fileio/typical_line_output.h"
#include "inputfile/k_digits_range.h"
#include "inputfile/k_line_reader.h"
#include "inputfile/vantrel_format.h"
#include "operation/frame.h"
#include "operation/input_texts.h"
#include "operation/one_file_frame.h"

namespace kelvara {

RunOutcome RunExtractK(const ExtractKRequest& request, Reporter& reporter) {
  TextFileC in(request.inPath);
  TextFileC out(request.outPath);
  // Every k is parsed and few lines are written: the reads and the line-break scan go to another thread.
  in.ReadAheadOnDisk();
  std::string line;
  if (!OpenOneFileOperation(reporter, in, out)) return RunOutcome::EndedEarly;
  if (ReadOneFileHeader(reporter, in, line) == 0) return RunOutcome::EndedEarly;

  reporter.Log("Input Line 1 was " + std::string(HeaderQuote(line)));
  reporter.TakeSnapshot();
  LineCopier copier(*out.GetFile());
  copier.Write(line, {1, 1});

  // The k lines are looked at where they lie in the read block.
  LineView kLine;
  std::string spill;
  if (!in.ReadLineView(kLine, spill) || kLine.empty()) {
    if (in.ReadError()) return ReportReadError(reporter, in);
    if (reporter.StopRequested()) return RunOutcome::EndedEarly;
    reporter.Log(text::InputFile(0) + text::kIsEmpty);
    // The header line is already written: a failed write shows after the reason for stopping.
    if (int failure = out.Commit()) ReportWriteError(reporter, failure);
    return RunOutcome::EndedEarly;
  }
  // A first k line without both numbers leaves the missing ones at 0.
  int64_t k = 0;
  int32_t baseN = 0;
  KLineReader kLines;
  kLines.Read(kLine, k, baseN);
  const KDigitsRange range(request.lowerK, request.upperK, baseN);
  // A field a line lacks keeps its value; after normalising, the line counts as at the base n.
  const auto readK = [&](const LineView& line) {
    int32_t n = baseN;
    kLines.Read(line, k, n);
    k = NormalizedK(k, n, baseN);
  };

  uint32_t count = 0;  // k lines so far; the line in hand is read count + 1 of the input (1 is the header)
  for (;;) {
    if (++count % kProgressInterval == 0) {
      // A stop request is looked at here, often enough; a read it interrupted ends the input at once.
      if (reporter.StopRequested()) break;
      reporter.Progress(count, in.BytesConsumed(), in.FileSize());
      if (int failure = copier.writer().Error()) return ReportWriteError(reporter, failure);
    }
    if (request.lowerK <= k && k <= request.upperK) copier.Write(kLine, {1, count + uint64_t{1}});
    // The common stretch, up to the line before the next progress: typical lines read and copied with
    // their state in registers, as the general path below would.
    if (kLine.lf && copier.TakesWholeLines()) {
      TypicalLineCursor lines = in.TypicalLines();
      TypicalLineOutput output(*out.GetFile());
      std::string_view text;
      // The last line whose k was not read, since its digits told the range apart: read before a line
      // that lacks a field, which keeps that k, and at the end of the stretch.
      std::string_view unread;
      uint32_t taken = 0;
      for (uint32_t budget = kProgressInterval - 1 - count % kProgressInterval;
           taken < budget && output.HasRoom() && lines.Next(text);) {
        ++taken;
        const KDigitsRange::Verdict verdict = range.Look(text.data());
        if (verdict != KDigitsRange::Verdict::Unknown) [[likely]] {
          if (verdict == KDigitsRange::Verdict::In) output.Put(text);
          unread = text;
          continue;
        }
        if (!unread.empty()) readK(LineView{unread, true});
        unread = {};
        readK(LineView{text, true});
        if (request.lowerK <= k && k <= request.upperK) output.Put(text);
      }
      if (!unread.empty()) readK(LineView{unread, true});
      in.Resume(lines);
      output.GiveBack();
      if (taken != 0) {
        copier.WroteWholeLines();
        count += taken;
      }
    }
    if (!in.ReadLineView(kLine, spill) || kLine.empty()) break;
    readK(kLine);
  }

  return EndOneFileOperation(reporter, in, out, "Extract K is done");
}

}  // namespace kelvara
