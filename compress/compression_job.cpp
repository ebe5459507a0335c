// The compression job: an input file becomes a compressed Vantrel file of difference text, the header
// line and the first k line kept as read and every further k line stored as the difference of its
// normalised k to the one before.
#include <string>

#include "compress/block_stream.h"
#include "compress/block_writer.h"
#include "compress/job_guard.h"
#include "fileio/bin_file.h"
#include "fileio/decimal_format.h"
#include "fileio/error_text.h"
#include "fileio/run_control.h"
#include "fileio/line_view.h"
#include "fileio/text_file.h"
#include "form/kelvara_view.h"
#include "operation/messages.h"
#include "inputfile/k_line_view.h"
#include "inputfile/vantrel_format.h"

namespace {

// A stored line that lost its line end (cut short at the end of the file or at a NUL, or the first
// piece of a line longer than one read) gets one: the expansion takes the stored text line by line, and
// a line without its end would swallow the difference line after it. The rest of a longer line is read
// as a line of its own, so it is stored as one.
void EndStoredLine(std::string& line) {
  if (!line.empty() && line.back() != '\n') line += '\n';
}

bool Store(CKelvaraView& view, const std::string& line, CEBinFile& output) {
  if (view.PutBuffer(reinterpret_cast<const uint8_t*>(line.data()), static_cast<int32_t>(line.size()), output)) {
    return true;
  }
  view.PostError("PutBuffer failed");
  return false;
}

// A block written in the background failed: its line, then the job's.
void ReportBlockFailure(CKelvaraView& view, const kelvara::AsyncBlockWriter& blocks) {
  view.PostError(blocks.Failure());
  view.PostError("PutBuffer failed");
}

// Reports why a read gave no line: a failed read, or the given reason. A read that a stop request
// ended is neither: the job then ends without a line of its own.
void ReportNoLine(CKelvaraView& view, const TextFileC& input, const char* reason) {
  if (input.ReadError() == 0 && kelvara::StopRequested()) return;
  if (input.ReadError() != 0) {
    view.PostError(kelvara::text::kReadError + kelvara::ErrorText(input.ReadError()));
    return;
  }
  view.PostError(reason);
}

void Compress(CKelvaraView& view, const std::string& inPath, const std::string& outPath) {
  if (!DosObjC(inPath).Exists()) return view.PostError(inPath + kelvara::text::kInput1Missing);
  TextFileC input(inPath);
  std::string error;
  // An open that a stop request broke off is no failure: the job just ends.
  if (!input.OpenRead()) {
    if (kelvara::StopRequested()) return;
    input.GetErrorText(error);
    return view.PostError(kelvara::text::kCannotOpenInput + inPath + ".  " + error);
  }
  CEBinFile output(outPath);
  if (!output.sglWriteOpenNew(error)) {
    if (kelvara::StopRequested()) return;
    view.PostError("*E* Output file " + outPath + " failed to open.");
    return view.PostLog("   " + error);
  }
  view.PostLog("Compression started " + inPath);

  std::string line;
  input.ReadLine(line);
  if (line.empty()) return ReportNoLine(view, input, "Vantrel Input File 1 is empty");
  EndStoredLine(line);
  if (!Store(view, line, output)) return;

  input.ReadLine(line);
  if (line.empty()) return ReportNoLine(view, input, "Vantrel Input File 1 has no data");
  int64_t baseK = 0;
  int32_t baseN = 0;
  if (kelvara::ReadKLine(line, baseK, baseN) != 2) return view.PostError("Base n value not found in 2nd line");
  EndStoredLine(line);
  if (!Store(view, line, output)) return;

  int64_t previousK = baseK;
  uint64_t count = 0;
  // Full blocks are coded and written in the background while the next lines are read. Before the job
  // reports anything of its own it waits for them: a block that failed ends the job as it would have
  // when its last line was collected, before any later line was read.
  kelvara::AsyncBlockWriter blocks(output.GetHandle());
  // The k lines are read where they lie in the input's block, without a copy.
  kelvara::LineView kLine;
  kelvara::KLineReader reader;
  for (;;) {
    input.ReadLineView(kLine, line);
    // Abort drops the line just read; what came before is written as a complete file.
    if (view.m_bAbort.load(std::memory_order_relaxed) != 0 || kLine.empty()) break;
    int64_t k = 0;
    int32_t n = 0;
    if (reader.Read(kLine, k, n) != 2) {
      if (!blocks.Wait()) return ReportBlockFailure(view, blocks);
      view.PostError("Invalid line");
      return view.PostLog(kLine.ToString());
    }
    k = kelvara::NormalizedK(k, n, baseN);
    // Differences wrap in 64 bits; the expansion adds them back the same way. The line is collected
    // in place: below a block, the buffer has room for any line.
    const auto d = static_cast<int64_t>(static_cast<uint64_t>(k) - static_cast<uint64_t>(previousK));
    char* const collected = reinterpret_cast<char*>(view.m_rawBuffer.data());
    char* end = kelvara::FormatInt64(collected + view.m_nRawCount, d);
    *end++ = '\n';
    view.m_nRawCount = static_cast<int32_t>(end - collected);
    previousK = k;
    ++count;
    if (view.m_nRawCount >= kelvara::BLOCK_SIZE) {
      if (!blocks.Submit(view.m_rawBuffer.data(), view.m_nRawCount)) return ReportBlockFailure(view, blocks);
      view.m_nRawCount = 0;
      view.m_nCompCount = 0;
    }
  }
  if (!blocks.Wait()) return ReportBlockFailure(view, blocks);
  if (input.ReadError() != 0) return ReportNoLine(view, input, "");
  if (!view.FlushBuffer(output)) return view.PostError("PutBuffer failed");
  // The file counts as written only once it is closed without an error.
  if (const int failure = output.Close()) {
    return view.PostError(kelvara::text::kWriteError + kelvara::ErrorText(failure));
  }
  if (view.m_bAbort != 0) view.PostLog("Compression aborted");
  view.PostLog(std::to_string(count + 2) + " lines processed");
  view.PostLog("Compression finished " + inPath);
  view.MarkCompleted();
}

}  // namespace

void CKelvaraView::RunCompressionJob() {
  m_nRawCount = 0;
  m_nCompCount = 0;
  kelvara::BusyScope busy(*this);
  // The launch made these copies while no job ran; nothing changes them until the job ends.
  const std::string inPath = m_strJobInFile;
  const std::string outPath = m_strJobOutFile;
  Compress(*this, inPath, outPath);
}
