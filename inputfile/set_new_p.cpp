// Set New P: copies an input file with the p in front of its header line's first ':' replaced by the
// value typed into the form.
#include <string>

#include "fileio/line_copier.h"
#include "fileio/line_view.h"
#include "fileio/run_control.h"
#include "fileio/text_file.h"
#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "form/messages.h"
#include "inputfile/split_header.h"
#include "inputfile/vantrel_format.h"

namespace text = kelvara::text;

void CKelvaraView::OnSetNewP() {
  const std::string inPath = m_form.GetControlText(IDC_SPLIT_INFILE);
  const std::string outPath = m_form.GetControlText(IDC_SPLIT_OUTFILE);
  const int64_t newP = kelvara::LeadingNumber(m_form.GetControlText(IDC_NEW_P));
  BeginOperation();

  TextFileC in(inPath);
  TextFileC out(outPath);
  std::string line;
  if (!kelvara::OpenSplitFiles(*this, in, out)) return;
  const size_t colon = kelvara::ReadSplitHeader(*this, in, line);
  if (colon == 0) return;

  AppendLog("Input Line 1 was " + std::string(kelvara::HeaderQuote(line)));
  const bool isPiece = kelvara::LineCopier::IsPiece(line);
  line.replace(0, colon, std::to_string(newP));
  AppendLog("Output Line 1 is " + std::string(kelvara::HeaderQuote(line)));
  TakeLogSnapshot();

  kelvara::LineCopier copier(*out.GetFile());
  copier.Write(line, isPiece, {1, 1});  // line 1, the first of the count; progress comes at multiples of 100000
  // The other lines are copied from where they lie in the read block; every line read is written, so
  // the count of lines read tells where each came from. Lines that end in CR LF come out as they are,
  // so a run of them goes in one piece, up to the line before the next progress line.
  kelvara::LineView next;
  std::string spill;
  uint32_t count = 1;
  for (;;) {
    if (const uint32_t beforeProgress = 99999 - count % 100000; beforeProgress != 0) {
      size_t lines;
      const std::string_view run = in.ReadCrLfLines(beforeProgress, lines);
      if (lines != 0) {
        copier.WriteCrLfLines(run, {1, count + 1u});
        count += static_cast<uint32_t>(lines);
        continue;
      }
    }
    if (!in.ReadLineView(next, spill) || next.empty()) break;
    if (++count % 100000 == 0) {
      // A stop request is looked at here, often enough; a read it interrupted ends the input at once.
      if (kelvara::StopRequested()) break;
      ShowProgress(count, in.BytesConsumed(), in.FileSize());
      if (int failure = copier.writer().Error()) return ReportWriteError(failure);
    }
    copier.Write(next, {1, count});
  }

  if (in.ReadError()) return ReportReadError(in.ReadError());
  // Stopped (a read it interrupted ends the input): no closing line.
  if (kelvara::StopRequested()) return EndEarly();
  if (int failure = out.Commit()) return ReportWriteError(failure);
  LogClosingLine("Split is done");
}
