// The compression job: an input file becomes a compressed Vantrel file of difference text, the header
// line and the first k line kept as read and every further k line stored as the difference of its
// normalised k to the one before.
#include <memory>
#include <string>

#include "compress/block_stream.h"
#include "compress/block_writer.h"
#include "compress/jobs.h"
#include "fileio/bin_file.h"
#include "fileio/decimal_format.h"
#include "fileio/error_text.h"
#include "fileio/line_view.h"
#include "fileio/run_control.h"
#include "fileio/text_file.h"
#include "inputfile/k_line_reader.h"
#include "inputfile/vantrel_format.h"
#include "operation/messages.h"

namespace {

// A stored line that lost its line end (cut short at the end of the file or at a NUL, or the first
// piece of a line longer than one read) gets one: the expansion takes the stored text line by line, and
// a line without its end would swallow the difference line after it. The rest of a longer line is read
// as a line of its own, so it is stored as one.
void EndStoredLine(std::string& line) {
  if (!line.empty() && line.back() != '\n') line += '\n';
}

bool Store(kelvara::Reporter& reporter, kelvara::BlockStreamWriter& stream, const std::string& line,
           CEBinFile& output) {
  if (stream.PutBuffer(reinterpret_cast<const uint8_t*>(line.data()), static_cast<int32_t>(line.size()),
                       output)) {
    return true;
  }
  reporter.LogError("PutBuffer failed");
  return false;
}

// A block written in the background failed: its line, then the job's.
void ReportBlockFailure(kelvara::Reporter& reporter, const kelvara::AsyncBlockWriter& blocks) {
  reporter.LogError(blocks.Failure());
  reporter.LogError("PutBuffer failed");
}

// Reports why a read gave no line: a failed read, or the given reason. A read that a stop request
// ended is neither: the job then ends without a line of its own.
void ReportNoLine(kelvara::Reporter& reporter, const TextFileC& input, const char* reason) {
  if (input.ReadError() == 0 && reporter.StopRequested()) return;
  if (input.ReadError() != 0) {
    reporter.LogError(kelvara::text::kReadError + input.ReadErrorText());
    return;
  }
  reporter.LogError(reason);
}

// Sets `completed` when the job gets to its closing lines.
void Compress(kelvara::Reporter& reporter, const kelvara::CompressionRequest& request, bool& completed) {
  const std::string& inPath = request.inPath;
  const std::string& outPath = request.outPath;
  if (!kelvara::CheckJobPaths(inPath, outPath, reporter)) return;
  // A stop request ends a compression as Abort does. Both are looked at for every line.
  const kelvara::StopToken& stop = reporter.Stop();
  const auto aborted = [&] {
    return (request.abort != nullptr && request.abort->load(std::memory_order_relaxed) != 0) ||
           stop.Requested();
  };
  TextFileC input(inPath);
  input.StopOn(reporter.Stop());
  std::string error;
  // An open that a stop request broke off is no failure: the job just ends.
  if (!input.OpenRead()) {
    if (reporter.StopRequested()) return;
    input.GetErrorText(error);
    return reporter.LogError(kelvara::text::kCannotOpenInput + inPath + ".  " + error);
  }
  CEBinFile output(outPath);
  if (!output.sglWriteOpenNew(error)) {
    if (reporter.StopRequested()) return;
    reporter.LogError("*E* Output file " + outPath + " failed to open.");
    return reporter.Log("   " + error);
  }
  reporter.Log("Compression started " + inPath);
  // Too large for a worker's stack.
  const auto stream = std::make_unique<kelvara::BlockStreamWriter>(reporter);

  std::string line;
  input.ReadLine(line);
  if (line.empty()) return ReportNoLine(reporter, input, "Vantrel Input File 1 is empty");
  EndStoredLine(line);
  if (!Store(reporter, *stream, line, output)) return;

  input.ReadLine(line);
  if (line.empty()) return ReportNoLine(reporter, input, "Vantrel Input File 1 has no data");
  int64_t baseK = 0;
  int32_t baseN = 0;
  if (kelvara::ReadKLine(line, baseK, baseN) != 2)
    return reporter.LogError("Base n value not found in 2nd line");
  EndStoredLine(line);
  if (!Store(reporter, *stream, line, output)) return;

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
    if (aborted() || kLine.empty()) break;
    int64_t k = 0;
    int32_t n = 0;
    if (reader.Read(kLine, k, n) != 2) {
      if (!blocks.Wait()) return ReportBlockFailure(reporter, blocks);
      reporter.LogError("Invalid line");
      return reporter.Log(kLine.ToString());
    }
    k = kelvara::NormalizedK(k, n, baseN);
    // Differences wrap in 64 bits; the expansion adds them back the same way. The line is collected
    // in place: below a block, the buffer has room for any line.
    const auto d = static_cast<int64_t>(static_cast<uint64_t>(k) - static_cast<uint64_t>(previousK));
    char* const collected = reinterpret_cast<char*>(stream->m_rawBuffer.data());
    char* end = kelvara::FormatInt64(collected + stream->m_nRawCount, d);
    *end++ = '\n';
    stream->m_nRawCount = static_cast<int32_t>(end - collected);
    previousK = k;
    ++count;
    if (stream->m_nRawCount >= kelvara::BLOCK_SIZE) {
      if (!blocks.Submit(stream->m_rawBuffer.data(), stream->m_nRawCount))
        return ReportBlockFailure(reporter, blocks);
      stream->m_nRawCount = 0;
      stream->m_nCompCount = 0;
    }
  }
  if (!blocks.Wait()) return ReportBlockFailure(reporter, blocks);
  if (input.ReadError() != 0) return ReportNoLine(reporter, input, "");
  if (!stream->FlushBuffer(output)) return reporter.LogError("PutBuffer failed");
  // The file counts as written only once it is closed without an error.
  if (const int failure = output.Close()) {
    return reporter.LogError(kelvara::text::kWriteError + kelvara::ErrorText(failure));
  }
  if (aborted()) reporter.Log("Compression aborted");
  reporter.Log(std::to_string(count + 2) + " lines processed");
  reporter.Log("Compression finished " + inPath);
  completed = true;
}

}  // namespace

namespace kelvara {

RunOutcome RunCompression(const CompressionRequest& request, Reporter& reporter) {
  bool completed = false;
  Compress(reporter, request, completed);
  return completed ? RunOutcome::Completed : RunOutcome::EndedEarly;
}

}  // namespace kelvara
