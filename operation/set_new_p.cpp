// Set New P: copies an input file with the p in front of its header line's first ':' replaced.
#include "operation/set_new_p.h"

#include <string>

#include "fileio/line_copier.h"
#include "fileio/line_view.h"
#include "fileio/text_file.h"
#include "inputfile/vantrel_format.h"
#include "operation/frame.h"
#include "operation/one_file_frame.h"

namespace kelvara {

RunOutcome RunSetNewP(const SetNewPRequest& request, Reporter& reporter) {
  TextFileC in(request.inPath);
  TextFileC out(request.outPath);
  std::string line;
  if (!OpenOneFileOperation(reporter, in, out)) return RunOutcome::EndedEarly;
  const size_t colon = ReadOneFileHeader(reporter, in, line);
  if (colon == 0) return RunOutcome::EndedEarly;

  reporter.Log("Input Line 1 was " + std::string(HeaderQuote(line)));
  const bool isPiece = LineCopier::IsPiece(line);
  line.replace(0, colon, std::to_string(request.newP));
  reporter.Log("Output Line 1 is " + std::string(HeaderQuote(line)));
  reporter.TakeSnapshot();

  LineCopier copier(*out.GetFile());
  copier.Write(line, isPiece,
               {1, 1});  // line 1, the first of the count; progress comes at multiples of kProgressInterval
  // The other lines are copied from where they lie in the read block; every line read is written, so
  // the count of lines read tells where each came from. Lines that end in CR LF come out as they are,
  // so a run of them goes in one piece, up to the line before the next progress line.
  LineView next;
  std::string spill;
  uint32_t count = 1;
  for (;;) {
    if (const uint32_t beforeProgress = kProgressInterval - 1 - count % kProgressInterval;
        beforeProgress != 0) {
      size_t lines;
      const std::string_view run = in.ReadCrLfLines(beforeProgress, lines);
      if (lines != 0) {
        copier.WriteCrLfLines(run, {1, count + 1u});
        count += static_cast<uint32_t>(lines);
        continue;
      }
    }
    if (!in.ReadLineView(next, spill) || next.empty()) break;
    if (++count % kProgressInterval == 0) {
      // A stop request is looked at here, often enough; a read it interrupted ends the input at once.
      if (reporter.StopRequested()) break;
      reporter.Progress(count, in.BytesConsumed(), in.FileSize());
      if (int failure = copier.writer().Error()) return ReportWriteError(reporter, failure);
    }
    copier.Write(next, {1, count});
  }

  return EndOneFileOperation(reporter, in, out, "Split is done");
}

}  // namespace kelvara
