// Extract K: copies the header line and the k lines whose normalised k lies between the lower and the
// upper bound typed into the form, both included.
#include <string>

#include "fileio/line_copier.h"
#include "fileio/line_view.h"
#include "fileio/run_control.h"
#include "fileio/text_file.h"
#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "inputfile/k_line_view.h"
#include "inputfile/split_header.h"
#include "inputfile/vantrel_format.h"

void CKelvaraView::OnExtractK() {
  const std::string inPath = m_form.GetControlText(IDC_SPLIT_INFILE);
  const std::string outPath = m_form.GetControlText(IDC_SPLIT_OUTFILE);
  const int64_t lowerK = kelvara::LeadingNumber(m_form.GetControlText(IDC_LOWER_K));
  const int64_t upperK = kelvara::LeadingNumber(m_form.GetControlText(IDC_UPPER_K));
  BeginOperation();

  TextFileC in(inPath);
  TextFileC out(outPath);
  std::string line;
  if (!kelvara::OpenSplitFiles(*this, in, out)) return;
  if (kelvara::ReadSplitHeader(*this, in, line) == 0) return;

  AppendLog("Input Line 1 was " + std::string(kelvara::HeaderQuote(line)));
  TakeLogSnapshot();
  kelvara::LineCopier copier(*out.GetFile());
  copier.Write(line, {1, 1});

  // The k lines are looked at where they lie in the read block.
  kelvara::LineView kLine;
  std::string spill;
  if (!in.ReadLineView(kLine, spill) || kLine.empty()) {
    if (in.ReadError()) return ReportReadError(in.ReadError());
    if (kelvara::StopRequested()) return EndEarly();
    AppendLog("Vantrel Input File is empty");
    // The header line is already written: a failed write shows after the reason for stopping.
    if (int failure = out.Commit()) ReportWriteError(failure);
    return;
  }
  // A first k line without both numbers leaves the missing ones at 0.
  int64_t k = 0;
  int32_t baseN = 0;
  kelvara::KLineReader kLines;
  kLines.Read(kLine, k, baseN);

  uint32_t count = 0;  // k lines so far; the line in hand is read count + 1 of the input (1 is the header)
  for (;;) {
    if (++count % 100000 == 0) {
      // A stop request is looked at here, often enough; a read it interrupted ends the input at once.
      if (kelvara::StopRequested()) break;
      ShowProgress(count, in.BytesConsumed(), in.FileSize());
      if (int failure = copier.writer().Error()) return ReportWriteError(failure);
    }
    if (lowerK <= k && k <= upperK) copier.Write(kLine, {1, count + uint64_t{1}});
    if (!in.ReadLineView(kLine, spill) || kLine.empty()) break;
    // A field the line lacks keeps its value; after normalising, the line counts as at the base n.
    int32_t n = baseN;
    kLines.Read(kLine, k, n);
    k = kelvara::NormalizedK(k, n, baseN);
  }

  if (in.ReadError()) return ReportReadError(in.ReadError());
  // Stopped (a read it interrupted ends the input): no closing line.
  if (kelvara::StopRequested()) return EndEarly();
  if (int failure = out.Commit()) return ReportWriteError(failure);
  LogClosingLine("Extract K is done");
}
