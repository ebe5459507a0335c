// Fuzz target: the union of 2 to 8 inputs (RunUnionMany), run on plain values with the files on disk.
//
// Input layout: a flags byte, then the inputs one after another, each ended by a 0xFF byte (the last
// input runs to the end; inputs past the data are empty files).
//   flags bits 0-2  inputs, 2 + the value modulo 7
//   flags bit 3     keep the smaller p instead of the larger
//   flags bits 4-5  0: one pass; 1 to 3: rounds of groups of 1 + that many inputs, against one pass
//
// Beyond the sanitizers, for any input:
// - the run completes with its closing line, or ends early with an error line or one of the reasons
//   the frame gives for stopping;
// - every output line is a run of consecutive reads of one input, as fuzz_file_operations checks;
// - when every input's k lines ascend in normalised k (as the union reads them) and none is longer
//   than one read, the output is byte for byte that of the two-input Union folded from the left,
//   Union(Union(1, 2), 3)...;
// - rounds write and say what one pass does, and leave no scratch file behind.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fileio/text_file.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/input_reads.h"
#include "inputfile/vantrel_format.h"
#include "merge/merge.h"
#include "merge/union_many.h"

namespace {

using kelvara::fuzz::kPiece;
using kelvara::fuzz::OutputLines;
using kelvara::fuzz::Read;
using kelvara::fuzz::ReadAllReads;

using kelvara::fuzz::ReadWholeFile;
using kelvara::fuzz::WriteWholeFile;

constexpr size_t kMostInputs = 8;

const std::string& Dir() {
  static const kelvara::fuzz::ScratchDirectory dir("union-many");
  return dir.path();
}
std::string PathOf(const std::string& name) { return Dir() + "/" + name; }

// Says nothing, records what the checks need.
class QuietReporter : public kelvara::Reporter {
 public:
  std::vector<std::string> said;
  bool errorLogged = false;

  void Log(std::string_view line) override { said.emplace_back(line); }
  void LogError(std::string_view line) override {
    said.emplace_back(line);
    errorLogged = true;
  }
  bool Ask(std::string_view) override { return true; }
  const kelvara::StopToken& Stop() const override { return stop_; }

 private:
  kelvara::StopToken stop_;
};

std::vector<Read> ReadsOf(const std::string& path, int input) {
  std::vector<Read> reads;
  ReadAllReads(path, input, reads);
  return reads;
}

// Whether `line` is the text of a run of consecutive reads of one input, every read but the last a
// piece.
bool IsRunOfReads(const std::vector<Read>& reads, std::string_view line,
                  const std::unordered_map<std::string_view, std::vector<size_t>>& byText) {
  const size_t runLength = line.empty() ? 1 : (line.size() + kPiece - 1) / kPiece;
  const auto candidates = byText.find(line.substr(0, kPiece));
  if (candidates == byText.end()) return false;
  for (size_t first : candidates->second) {
    if (first + runLength > reads.size()) continue;
    bool matches = true;
    for (size_t j = 0; j < runLength && matches; ++j) {
      const Read& read = reads[first + j];
      matches = read.input == reads[first].input && (j + 1 == runLength || read.piece) &&
                line.substr(j * kPiece, kPiece) == read.text;
    }
    if (matches) return true;
  }
  return false;
}

// Whether the k's of an input's reads after its header ascend, read as the union reads them: the
// first k line gives k and the base n (missing fields 0); later, a missing k repeats the k before and
// a missing n is the base n; compared unsigned.
bool KsAscend(const std::vector<Read>& reads) {
  if (reads.size() < 2) return true;
  int64_t k = 0;
  int32_t baseN = 0;
  kelvara::ReadKLine(std::string_view(reads[1].text), k, baseN);
  for (size_t i = 2; i < reads.size(); ++i) {
    int64_t lineK = k;
    int32_t n = baseN;
    kelvara::ReadKLine(std::string_view(reads[i].text), lineK, n);
    const int64_t next = kelvara::NormalizedK(lineK, n, baseN);
    if (static_cast<uint64_t>(next) < static_cast<uint64_t>(k)) return false;
    k = next;
  }
  return true;
}

std::string FoldedUnion(const std::vector<std::string>& inputs, bool keepLarger) {
  std::string left = inputs[0];
  for (size_t i = 1; i < inputs.size(); ++i) {
    const std::string out = PathOf("fold" + std::to_string(i));
    std::remove(out.c_str());
    QuietReporter reporter;
    kelvara::MergeRequest request;
    request.inPath1 = left;
    request.inPath2 = inputs[i];
    request.outPath = out;
    request.keepLargerP = keepLarger;
    FUZZ_CHECK(kelvara::RunMerge(request, reporter) == kelvara::RunOutcome::Completed);
    left = out;
  }
  return ReadWholeFile(left);
}

bool IsFrameStop(const std::string& line) {
  const auto endsWith = [&](std::string_view end) {
    return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
  };
  return endsWith(" is empty") || endsWith(" line 1 is invalid format") || endsWith(" contains no k's") ||
         line == "Input files do not have the same n value.";
}

bool NoScratchFilesLeft() {
  for (const auto& entry : std::filesystem::directory_iterator(Dir())) {
    if (entry.path().filename().string().rfind(".kelvara-union-", 0) == 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return -1;
  const uint8_t flags = data[0];
  const size_t count = 2 + (flags & 7) % 7;
  const bool keepLarger = (flags & 8) == 0;
  const size_t groupSize = (flags >> 4) & 3;

  std::vector<std::string> inputs;
  std::vector<Read> reads;
  bool ascending = true;
  size_t at = 1;
  for (size_t i = 0; i < count; ++i) {
    size_t end = at;
    while (end < size && data[end] != 0xFF) ++end;
    inputs.push_back(PathOf("in" + std::to_string(i + 1)));
    WriteWholeFile(inputs.back(), data + at, end - at);
    at = std::min(end + 1, size);
    const std::vector<Read> inputReads = ReadsOf(inputs.back(), static_cast<int>(i + 1));
    ascending = ascending && KsAscend(inputReads);
    reads.insert(reads.end(), inputReads.begin(), inputReads.end());
  }
  static_assert(kMostInputs == 2 + 6);

  const std::string out = PathOf("out");
  std::remove(out.c_str());
  QuietReporter reporter;
  const kelvara::RunOutcome outcome = kelvara::RunUnionMany({inputs, out, keepLarger}, reporter);
  if (outcome == kelvara::RunOutcome::Completed) {
    FUZZ_CHECK(!reporter.errorLogged && reporter.said.back() == "Merge union done.");
  } else {
    FUZZ_CHECK(reporter.errorLogged || (!reporter.said.empty() && IsFrameStop(reporter.said.back())));
  }
  const std::string output = ReadWholeFile(out);

  std::unordered_map<std::string_view, std::vector<size_t>> byText;
  for (size_t i = 0; i < reads.size(); ++i) byText[reads[i].text].push_back(i);
  for (const std::string& line : OutputLines(output)) {
    if (!IsRunOfReads(reads, line, byText)) {
      std::fprintf(stderr, "output line is no run of input reads: \"%.120s\"\n", line.c_str());
      FUZZ_CHECK(!"an output line is made of more than one input line");
    }
  }

  // The fold writes what it has merged to files and reads it again: a piece that nothing continued
  // comes back from such a file as the piece and an empty line, a read the input never made. So the
  // fold is no measure of inputs with lines longer than one read; the rounds, which pass over that
  // line, are held to one pass below.
  const bool hasPieces = std::any_of(reads.begin(), reads.end(), [](const Read& read) { return read.piece; });
  if (outcome == kelvara::RunOutcome::Completed && ascending && !hasPieces) {
    const std::string folded = FoldedUnion(inputs, keepLarger);
    if (folded != output) {
      std::fprintf(stderr, "union of many gave\n%s\nthe fold\n%s\n", output.c_str(), folded.c_str());
      FUZZ_CHECK(!"ascending inputs give the left fold of two-input unions");
    }
  }

  if (groupSize != 0) {
    const std::string rounds = PathOf("rounds");
    std::remove(rounds.c_str());
    QuietReporter roundsReporter;
    const kelvara::RunOutcome roundsOutcome =
        kelvara::RunUnionManyInGroups({inputs, rounds, keepLarger}, roundsReporter, 1 + groupSize);
    FUZZ_CHECK(NoScratchFilesLeft());
    if (ascending) {
      FUZZ_CHECK(roundsOutcome == outcome);
      FUZZ_CHECK(roundsReporter.said == reporter.said);
      // Rounds open the output only once they are done: a run that ends before writes nothing.
      const bool inRounds = count > 1 + groupSize;
      const bool wrote = !inRounds || roundsOutcome == kelvara::RunOutcome::Completed;
      FUZZ_CHECK(ReadWholeFile(rounds) == (wrote ? output : ""));
    }
    std::remove(rounds.c_str());
  }

  for (size_t i = 1; i < count; ++i) std::remove(PathOf("fold" + std::to_string(i)).c_str());
  for (const std::string& input : inputs) std::remove(input.c_str());
  std::remove(out.c_str());
  return 0;
}
