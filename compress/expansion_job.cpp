// The expansion job: a compressed Vantrel file becomes an input file again. The header line and the
// first k line are written as stored; every further k line is rebuilt from its difference, in the
// normalised output form (odd k) unless "Expand - Do Not normalize output" was ticked.
#include <limits>
#include <string>

#include "compress/job_guard.h"
#include "fileio/bin_file.h"
#include "fileio/error_text.h"
#include "fileio/text_file.h"
#include "form/kelvara_view.h"
#include "form/messages.h"
#include "inputfile/vantrel_format.h"

namespace {

// Brings a positive even k into the form with odd k, raising n by one per halving; n stops at the
// largest 32-bit value.
void Normalize(int64_t& k, int32_t& n) {
  if (k <= 0 || (k & 1) != 0) return;
  const int64_t room = int64_t{std::numeric_limits<int32_t>::max()} - n;
  const int64_t shift = std::min<int64_t>(__builtin_ctzll(static_cast<uint64_t>(k)), room);
  k >>= shift;
  n = static_cast<int32_t>(n + shift);
}

// Takes the next stored line; false (with the reason posted) when there is none.
bool TakeStoredLine(CKelvaraView& view, std::string& line, CEBinFile& input) {
  if (!view.GetBuffer(line, input)) {
    view.PostError("GetBuffer failed");
    return false;
  }
  if (line.empty()) {
    view.PostError("GetBuffer first line is empty");
    return false;
  }
  return true;
}

void Expand(CKelvaraView& view, const std::string& inPath, const std::string& outPath, bool normalize) {
  TextFileC output(outPath);
  std::string error;
  if (!output.OpenWrite()) {
    output.GetErrorText(error);
    return view.PostError(kelvara::text::kCannotOpenJobOutput + outPath + ".  " + error);
  }
  CEBinFile input(inPath);
  if (!input.sglReadOpen(error)) {
    view.PostError("*E* Input file " + inPath + " failed to open.");
    return view.PostLog("   " + error);
  }
  view.PostLog("Expansion started " + inPath);
  if (!view.OpenBuffer(input)) return view.PostError("OpenBuffer failed");

  kelvara::TextWriter& out = *output.GetFile();
  std::string line;
  if (!TakeStoredLine(view, line, input)) return;
  out.Write(line);
  if (!TakeStoredLine(view, line, input)) return;
  out.Write(line);
  int64_t k = 0;
  int32_t baseN = 0;
  if (kelvara::ReadKLine(line, k, baseN) != 2) return view.PostError("Base n value not found in 2nd line");

  uint64_t count = 0;
  for (;;) {
    // A failed take ends the data like its end; GetBuffer has posted why.
    if (!view.GetBuffer(line, input) || line.empty()) break;
    int64_t d = 0;
    if (kelvara::ReadInt64(line, d) != 1) return view.PostError("Diff value not found in line");
    k = static_cast<int64_t>(static_cast<uint64_t>(k) + static_cast<uint64_t>(d));
    int64_t shownK = k;
    int32_t n = baseN;
    if (normalize) Normalize(shownK, n);
    out.WriteInt64(shownK);
    out.Write(" ");
    out.WriteInt64(n);
    out.Write("\n");
    ++count;
  }
  // The output counts as written only once it is flushed and closed without an error.
  if (int failure = output.Commit()) return view.PostError(kelvara::text::kWriteError + kelvara::ErrorText(failure));
  view.PostLog(std::to_string(count + 2) + " lines processed");
  view.PostLog("Expansion finished " + inPath);
  view.MarkCompleted();
}

}  // namespace

void CKelvaraView::RunExpansionJob() {
  m_nRawCount = 0;
  m_nCompCount = 0;
  kelvara::BusyScope busy(*this);
  const std::string inPath = m_strJobInFile;
  const std::string outPath = m_strJobOutFile;
  Expand(*this, inPath, outPath, m_bNoNormalize == 0);
}
