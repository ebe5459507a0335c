// Fuzz target: the five file operations (Union, Intersect, !Intersect, Set New P, Extract K) and a
// Compress-then-Expand round trip, each pressed on the real view with the files on disk.
//
// Input layout: a flags byte, then two bytes (little-endian) for the length of file 1 (taken modulo
// what is left), two bytes for each of two parameters, then file 1 and, after it, file 2.
//   flags bits 0-2  operation, modulo 6: Union, Intersect, !Intersect, Set New P, Extract K, round trip
//   flags bit 3     "Keep smaller p header" instead of "Keep larger p header" (merges)
//   flags bit 4     "Expand - Do Not normalize output" (round trip)
//   parameter a     new p (Set New P) or lower k (Extract K), a signed 16-bit number as text
//   parameter b     upper k (Extract K)
// A parameter of 0x8000 leaves its field empty.
//
// Beyond the sanitizers, for any input:
// - the run ends not busy;
// - every line of every output that holds copied lines is a run of consecutive reads of one input
//   that make up (part of) one input line: no two input lines ever become one output line;
// - Union of two inputs whose k lines all ascend in normalised k writes them ascending;
// - the round trip either fails with an error line or gives back the input's lines, every k line
//   after the first in the form the expansion composes;
// - Extract K of whole lines writes exactly the lines whose k a plain line-by-line reading puts in range.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fileio/text_file.h"
#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/inline_worker_form.h"
#include "fuzz/input_reads.h"
#include "inputfile/vantrel_format.h"

namespace {

using kelvara::fuzz::kPiece;
using kelvara::fuzz::OutputLines;
using kelvara::fuzz::Read;
using kelvara::fuzz::ReadAllReads;

using kelvara::fuzz::ReadWholeFile;
using kelvara::fuzz::WriteWholeFile;

enum class Op { Union, Intersect, NotIntersect, SetNewP, ExtractK, RoundTrip };
constexpr size_t kHeaderBytes = 7;

const std::string& Dir() {
  static const kelvara::fuzz::ScratchDirectory dir("file-ops");
  return dir.path();
}
std::string PathOf(const char* name) { return Dir() + "/" + name; }

// Finds, for an output line, the reads it was written from: a run of consecutive reads of one input
// in which every read but the last is a piece, whose texts put together are the line. Returns the
// index of the first read of the run, or -1.
class ReadIndex {
 public:
  explicit ReadIndex(const std::vector<Read>& reads) : reads_(reads) {
    for (size_t i = 0; i < reads.size(); ++i) byText_[reads[i].text].push_back(i);
  }

  long Find(std::string_view line) const {
    // Every read but the last of a run is a piece of exactly kPiece characters.
    const size_t runLength = line.empty() ? 1 : (line.size() + kPiece - 1) / kPiece;
    auto candidates = byText_.find(line.substr(0, kPiece));
    if (candidates == byText_.end()) return -1;
    for (size_t first : candidates->second) {
      if (Matches(first, runLength, line)) return static_cast<long>(first);
    }
    return -1;
  }

 private:
  bool Matches(size_t first, size_t runLength, std::string_view line) const {
    if (first + runLength > reads_.size()) return false;
    for (size_t j = 0; j < runLength; ++j) {
      const Read& read = reads_[first + j];
      if (read.input != reads_[first].input) return false;
      if (j + 1 < runLength && !read.piece) return false;
      if (line.substr(j * kPiece, kPiece) != read.text) return false;
    }
    return true;
  }

  const std::vector<Read>& reads_;
  std::unordered_map<std::string_view, std::vector<size_t>> byText_;
};

// The check against fused lines, over the lines of `output` from line `firstChecked` on.
void CheckCopiedLines(const std::string& output, const ReadIndex& index, size_t firstChecked) {
  const std::vector<std::string> lines = OutputLines(output);
  for (size_t i = firstChecked; i < lines.size(); ++i) {
    if (index.Find(lines[i]) < 0) {
      std::fprintf(stderr, "output line %zu (%zu characters) is no run of input reads: \"%.120s\"\n", i + 1,
                   lines[i].size(), lines[i].c_str());
      FUZZ_CHECK(!"an output line is made of more than one input line");
    }
  }
}

// The normalised k of every k line (reads after the first), when each holds both fields; none
// otherwise.
bool PlainKs(const std::vector<Read>& reads, size_t from, size_t to, std::vector<int64_t>& ks) {
  if (to - from < 2) return true;  // no k lines
  int64_t k = 0;
  int32_t baseN = 0;
  if (kelvara::ReadKLine(std::string_view(reads[from + 1].text), k, baseN) != 2) return false;
  for (size_t i = from + 1; i < to; ++i) {
    if (reads[i].piece || !reads[i].lf) return false;
    int32_t n = 0;
    if (kelvara::ReadKLine(std::string_view(reads[i].text), k, n) != 2) return false;
    ks.push_back(i == from + 1 ? k : kelvara::NormalizedK(k, n, baseN));
  }
  return true;
}

bool Ascending(const std::vector<int64_t>& ks) {
  for (size_t i = 1; i < ks.size(); ++i) {
    if (ks[i] < ks[i - 1]) return false;
  }
  return true;
}

// Union of two plainly ascending inputs with the same base n writes its k lines ascending.
void CheckUnionAscends(const std::vector<Read>& reads, size_t split, const std::string& output) {
  std::vector<int64_t> ks1, ks2;
  if (!PlainKs(reads, 0, split, ks1) || !PlainKs(reads, split, reads.size(), ks2)) return;
  if (!Ascending(ks1) || !Ascending(ks2)) return;
  // The output's k lines as Union read them: every line whole, same base n as both inputs.
  std::vector<Read> written;
  ReadAllReads(PathOf("out"), 0, written);
  std::vector<int64_t> ks;
  if (!PlainKs(written, 0, written.size(), ks)) {
    std::fprintf(stderr, "union output has a line that is no k line:\n%s\n", output.c_str());
    FUZZ_CHECK(!"union of plain k lines writes plain k lines");
  }
  FUZZ_CHECK(Ascending(ks));
}

// Extract K of an input whose reads are whole lines writes its header and exactly the k lines whose
// normalised k lies between the bounds: each line read by ReadKLine, a field it lacks keeping its
// value, and normalised at the n of the first k line.
void CheckExtractK(const std::vector<Read>& reads, const std::string& lower, const std::string& upper,
                   const std::string& output) {
  if (reads.size() < 2) return;
  for (size_t i = 0; i < reads.size(); ++i) {
    if (reads[i].piece || (!reads[i].lf && i + 1 != reads.size())) return;
  }
  const int64_t low = lower.empty() ? 0 : std::stoll(lower);
  const int64_t high = upper.empty() ? 0 : std::stoll(upper);
  std::vector<std::string> expected = {reads[0].text};
  int64_t k = 0;
  int32_t baseN = 0;
  for (size_t i = 1; i < reads.size(); ++i) {
    int32_t n = baseN;
    kelvara::ReadKLine(std::string_view(reads[i].text), k, i == 1 ? baseN : n);
    if (i != 1) k = kelvara::NormalizedK(k, n, baseN);
    if (low <= k && k <= high) expected.push_back(reads[i].text);
  }
  if (kelvara::fuzz::OutputLines(output) != expected) {
    std::fprintf(stderr, "extract k [%s, %s] wrote\n%s\n", lower.c_str(), upper.c_str(), output.c_str());
    FUZZ_CHECK(!"Extract K writes the lines whose k lies in range");
  }
}

// What the round trip must give back, or false when the compression must fail.
bool RoundTripModel(const std::vector<Read>& reads, bool noNormalize, std::string& expected) {
  if (reads.size() < 2) return false;
  int64_t k = 0;
  int32_t baseN = 0;
  if (kelvara::ReadKLine(std::string_view(reads[1].text), k, baseN) != 2) return false;
  // The header and the first k line come back as stored, each a line of its own: one that lost its end
  // (a first piece of a longer line among them) gets one.
  for (size_t i = 0; i < 2; ++i) expected += reads[i].text + "\r\n";
  for (size_t i = 2; i < reads.size(); ++i) {
    int32_t n = 0;
    int64_t lineK = 0;
    if (kelvara::ReadKLine(std::string_view(reads[i].text), lineK, n) != 2) return false;
    int64_t outK = kelvara::NormalizedK(lineK, n, baseN);
    int32_t outN = baseN;
    // Halving stops where n would leave its 32-bit range.
    while (!noNormalize && outK > 0 && outK % 2 == 0 && outN < INT32_MAX) {
      outK /= 2;
      ++outN;
    }
    expected += std::to_string(outK) + " " + std::to_string(outN) + "\r\n";
  }
  return true;
}

struct Run {
  kelvara::fuzz::InlineWorkerForm form;
  std::unique_ptr<CKelvaraView> view = std::make_unique<CKelvaraView>(form);

  void Finish() {
    form.DeliverPosted(*view);
    FUZZ_CHECK(!view->IsBusy());
  }
  bool Failed() const { return view->HasLoggedError(); }
  bool Completed() const { return view->GetRunOutcome() == kelvara::RunOutcome::Completed && !Failed(); }
};

std::string Parameter(const uint8_t* bytes) {
  const auto value = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
  return value == INT16_MIN ? std::string() : std::to_string(value);
}

void RoundTrip(const std::vector<Read>& reads, bool noNormalize) {
  const std::string in = PathOf("in1"), packed = PathOf("packed"), out = PathOf("out");
  Run compress;
  compress.form.texts[IDC_INFILE1] = in;
  compress.form.texts[IDC_OUTFILE] = packed;
  compress.view->OnCompress();
  compress.Finish();
  std::string expected;
  const bool valid = RoundTripModel(reads, noNormalize, expected);
  if (!compress.Completed()) {
    // The job reports every way it can fail with an error line.
    if (!compress.Failed()) {
      for (const std::string& line : compress.form.lines) std::fprintf(stderr, "log: %s\n", line.c_str());
      FUZZ_CHECK(!"a compression that did not complete logged an error line");
    }
    return;
  }
  FUZZ_CHECK(valid);

  Run expand;
  expand.form.texts[IDC_INFILE1] = packed;
  expand.form.texts[IDC_OUTFILE] = out;
  expand.form.checks[IDC_NO_NORMALIZE] = noNormalize;
  expand.view->OnExpand();
  expand.Finish();
  FUZZ_CHECK(expand.Completed());
  const std::string output = ReadWholeFile(out);
  if (output != expected) {
    std::fprintf(stderr, "round trip gave\n%s\nexpected\n%s\n", output.c_str(), expected.c_str());
    FUZZ_CHECK(!"the round trip gives back the input's lines");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return -1;
  const uint8_t flags = data[0];
  const auto op = static_cast<Op>((flags & 7) % 6);
  const size_t rest = size - kHeaderBytes;
  const size_t length1 = (data[1] | (data[2] << 8)) % (rest + 1);
  const std::string a = Parameter(data + 3), b = Parameter(data + 5);
  const uint8_t* file1 = data + kHeaderBytes;

  const std::string in1 = PathOf("in1"), in2 = PathOf("in2"), out = PathOf("out"), log = PathOf("log");
  WriteWholeFile(in1, file1, length1);
  WriteWholeFile(in2, file1 + length1, rest - length1);
  for (const char* name : {"out", "log", "packed"}) std::remove(PathOf(name).c_str());

  std::vector<Read> reads;
  ReadAllReads(in1, 1, reads);
  const size_t split = reads.size();
  const bool twoInputs = op == Op::Union || op == Op::Intersect || op == Op::NotIntersect;
  if (twoInputs) ReadAllReads(in2, 2, reads);

  if (op == Op::RoundTrip) {
    RoundTrip(reads, (flags & 0x10) != 0);
  } else {
    Run run;
    auto& form = run.form;
    form.texts[IDC_INFILE1] = in1;
    form.texts[IDC_INFILE2] = in2;
    form.texts[IDC_OUTFILE] = out;
    form.texts[IDC_LOGFILE] = log;
    form.texts[IDC_SPLIT_INFILE] = in1;
    form.texts[IDC_SPLIT_OUTFILE] = out;
    form.texts[IDC_NEW_P] = a;
    form.texts[IDC_LOWER_K] = a;
    form.texts[IDC_UPPER_K] = b;
    form.checks[IDC_KEEP_SMALLER_P] = (flags & 8) != 0;
    form.checks[IDC_KEEP_LARGER_P] = (flags & 8) == 0;
    switch (op) {
      case Op::Union:
        run.view->OnUnion();
        break;
      case Op::Intersect:
        run.view->OnIntersect();
        break;
      case Op::NotIntersect:
        run.view->OnNotIntersect();
        break;
      case Op::SetNewP:
        run.view->OnSetNewP();
        break;
      case Op::ExtractK:
        run.view->OnExtractK();
        break;
      case Op::RoundTrip:
        break;
    }
    run.Finish();

    const ReadIndex index(reads);
    const std::string output = ReadWholeFile(out);
    // Set New P writes its own header line: the new p before the input header's rest.
    CheckCopiedLines(output, index, op == Op::SetNewP ? 1 : 0);
    // !Intersect's activity log file holds its own first line, then the dropped lines as read.
    // Intersect's lists the dropped k's in lines of its own.
    if (op == Op::NotIntersect) CheckCopiedLines(ReadWholeFile(log), index, 1);
    if (op == Op::Union && run.Completed()) CheckUnionAscends(reads, split, output);
    if (op == Op::ExtractK && run.Completed()) CheckExtractK(reads, a, b, output);
  }

  for (const char* name : {"in1", "in2", "out", "log", "packed"}) std::remove(PathOf(name).c_str());
  return 0;
}
