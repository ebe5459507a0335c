// The union of many inputs: what it writes is, for inputs whose k lines ascend, byte for byte what the
// two-input Union writes folded from the left; merging in rounds changes nothing; the reports name
// the input they concern by its number; no scratch file outlives the run.
#include "merge/union_many.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fileio/text_file.h"
#include "merge/merge.h"
#include "os/file_system.h"
#include "support/recording_reporter.h"
#include "support/scratch_dir.h"
#ifndef _WIN32
#include "support/read_fault.h"
#endif

namespace kelvara::testing {
namespace {

using Lines = std::vector<std::string>;

struct UnionRun {
  std::vector<std::string> said;
  std::string output;
  RunOutcome outcome = RunOutcome::None;
};

// The many-input union; `groupSize` 0 takes the open-file limit. An output left by an earlier run goes
// first: no overwrite query.
UnionRun RunMany(const std::vector<std::string>& inputs, const std::string& out, bool keepLarger,
                 size_t groupSize = 0, bool stop = false) {
  if (std::find(inputs.begin(), inputs.end(), out) == inputs.end()) std::filesystem::remove(out);
  RecordingReporter reporter;
  if (stop) reporter.stop.Request();
  const UnionManyRequest request{inputs, out, keepLarger};
  UnionRun run;
  run.outcome =
      groupSize == 0 ? RunUnionMany(request, reporter) : RunUnionManyInGroups(request, reporter, groupSize);
  run.said = reporter.said;
  run.output = FileExists(out) ? ReadAll(out) : "";
  return run;
}

// Union(Union(Union(1, 2), 3), ...) with the two-input merge; the folds go to scratch files in `dir`.
std::string FoldedUnion(const ScratchDir& dir, const std::vector<std::string>& inputs, bool keepLarger) {
  std::string left = inputs[0];
  for (size_t i = 1; i < inputs.size(); ++i) {
    const std::string out = dir / ("fold" + std::to_string(i) + ".txt");
    RecordingReporter reporter;
    MergeRequest request;
    request.mode = MergeMode::Union;
    request.inPath1 = left;
    request.inPath2 = inputs[i];
    request.outPath = out;
    request.keepLargerP = keepLarger;
    EXPECT_EQ(RunMerge(request, reporter), RunOutcome::Completed);
    left = out;
  }
  return ReadAll(left);
}

// Scratch files of the union left in `dir`.
std::vector<std::string> ScratchFilesIn(const ScratchDir& dir) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".kelvara-union-", 0) == 0) found.push_back(name);
  }
  return found;
}

// The lines of a file's text, line ends taken off: CR LF or LF, and the last line's, if any.
std::vector<std::string> TextLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    const size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    if (end > start && bytes[end - 1] == '\r' && end < bytes.size()) --end;
    lines.push_back(bytes.substr(start, end - start));
    start = next;
  }
  return lines;
}

// Small random Vantrel input files, all at base n 10.
class RandomInputs {
 public:
  explicit RandomInputs(uint32_t seed) : random_(seed) {}

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }

  // k lines ascending in normalised k, with repeats, some at n 11 or 12, some with a k alone, some
  // blank (the k before repeated), some longer than one read; the first k line is at base n.
  std::string Ascending(int input) {
    std::string lines;
    int64_t k = Pick(0, 6);
    lines += std::to_string(k) + " 10" + Tail(input);
    const int count = Pick(0, 9);
    for (int i = 0; i < count; ++i) {
      k += Pick(0, 3) == 0 ? 0 : Pick(1, 4);
      if (Chance(8)) {
        lines += "\n";  // a blank line: the k before, again
      } else if (k % 4 == 0 && k > 0 && Chance(30)) {
        lines += std::to_string(k / 4) + " 12" + Tail(input);
      } else if (k % 2 == 0 && k > 0 && Chance(30)) {
        lines += std::to_string(k / 2) + " 11" + Tail(input);
      } else if (Chance(10)) {
        lines += std::to_string(k) + "\n";
      } else {
        lines += std::to_string(k) + " 10" + Tail(input);
      }
    }
    return lines;
  }

  // k lines in any order, each "k n" with a tail naming its input, none longer than one read.
  std::string AnyOrder(int input) {
    std::string lines = std::to_string(Pick(0, 9)) + " 10" + Tail(input, /*longLines=*/false);
    const int count = Pick(0, 9);
    for (int i = 0; i < count; ++i) {
      lines +=
          std::to_string(Pick(0, 12)) + " " + std::to_string(Pick(9, 11)) + Tail(input, /*longLines=*/false);
    }
    return lines;
  }

  // A whole file: a header with a small p (so that ties come up), then `kLines` (each ending in '\n'),
  // with LF or CR LF line ends and sometimes no line end after the last line.
  std::string File(int input, const std::string& kLines) {
    std::string text = std::to_string(Pick(0, 4)) + ":header " + std::to_string(input) + "\n" + kLines;
    if (Chance(30)) text.pop_back();
    if (Chance(50)) return text;
    std::string crlf;
    for (char c : text) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    return crlf;
  }

 private:
  // A line's end after "k n": which input it came from, now and then a long run of letters (whose
  // pieces, out of order, may go different ways).
  std::string Tail(int input, bool longLines = true) {
    std::string tail = Chance(50) ? "" : " in" + std::to_string(input);
    if (longLines && Chance(3)) tail += " " + std::string(Pick(380, 800), 'x');
    return tail + "\n";
  }

  std::mt19937 random_;
};

class UnionManyTest : public ::testing::Test {
 protected:
  std::vector<std::string> WriteInputs(const std::vector<std::string>& texts) {
    std::vector<std::string> paths;
    for (size_t i = 0; i < texts.size(); ++i)
      paths.push_back(dir.Write("in" + std::to_string(i + 1) + ".txt", texts[i]));
    return paths;
  }

  // Writes each of `kLines` as a whole input (RandomInputs::File) and expects their union to be the left
  // fold of two-input unions.
  void ExpectTheLeftFold(RandomInputs& random, const std::vector<std::string>& kLines) {
    std::vector<std::string> texts;
    for (size_t i = 0; i < kLines.size(); ++i)
      texts.push_back(random.File(static_cast<int>(i + 1), kLines[i]));
    const std::vector<std::string> inputs = WriteInputs(texts);
    const UnionRun once = RunMany(inputs, out, true);
    ASSERT_EQ(once.outcome, RunOutcome::Completed);
    ASSERT_EQ(once.output, FoldedUnion(dir, inputs, true));
  }

  ScratchDir dir;
  std::string out = dir / "out.txt";
};

TEST_F(UnionManyTest, AscendingInputsGiveTheLeftFoldOfTwoInputUnions) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    RandomInputs random(seed);
    // Every tenth case has many inputs, so that the inputs' order has levels to play through and
    // places left empty.
    const int count = seed % 10 == 0 ? random.Pick(8, 40) : random.Pick(2, 7);
    std::vector<std::string> texts;
    for (int i = 1; i <= count; ++i) texts.push_back(random.File(i, random.Ascending(i)));
    const std::vector<std::string> inputs = WriteInputs(texts);
    const bool keepLarger = seed % 2 == 0;
    const std::string expected = FoldedUnion(dir, inputs, keepLarger);
    const UnionRun once = RunMany(inputs, out, keepLarger);
    ASSERT_EQ(once.outcome, RunOutcome::Completed) << "seed " << seed;
    ASSERT_EQ(once.output, expected) << "seed " << seed << ", keep larger p " << keepLarger;
    // Rounds of two or of three inputs at a time write the same, and say the same.
    const size_t groupSize = 2 + seed % 3 / 2;
    const UnionRun rounds = RunMany(inputs, out, keepLarger, groupSize);
    ASSERT_EQ(rounds.output, expected) << "seed " << seed << ", groups of " << groupSize;
    ASSERT_EQ(rounds.said, once.said) << "seed " << seed << ", groups of " << groupSize;
    ASSERT_EQ(ScratchFilesIn(dir), Lines{}) << "seed " << seed;
  }
}

TEST_F(UnionManyTest, RangesThatMeetGiveTheLeftFoldOfTwoInputUnions) {
  // Inputs that lead by long stretches, as results of separate ranges of k do: each range starts at or
  // just before the end of the one before, so that a leader's run meets the runner-up's k exactly, in
  // an input numbered above or below it, or overtakes it by a line.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    RandomInputs random(seed);
    const int count = random.Pick(3, 12);
    std::vector<std::string> kLines(count);
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(seed));
    int64_t k = random.Pick(0, 3);
    for (int place = 0; place < count; ++place) {
      const int input = order[place];
      const int lines = random.Pick(1, 300);
      for (int i = 0; i < lines; ++i) {
        k += random.Pick(0, 4) == 0 ? 0 : random.Pick(1, 3);
        kLines[input] += std::to_string(k) + " 10 in" + std::to_string(input + 1) + "\n";
      }
      k = std::max<int64_t>(0, k - random.Pick(0, 2));
    }
    ASSERT_NO_FATAL_FAILURE(ExpectTheLeftFold(random, kLines)) << "seed " << seed;
  }
}

TEST_F(UnionManyTest, LongInterleavedInputsGiveTheLeftFoldOfTwoInputUnions) {
  // Inputs of many read blocks whose k's interleave, with k's that come up in several inputs, a long
  // line now and then, and some inputs that end long before the others: the lead changes nearly every
  // line, and each input's lines run past the stretches its reader scans at a time.
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    RandomInputs random(seed);
    const int count = random.Pick(3, 24);
    std::vector<std::string> kLines(count);
    for (int i = 0; i < count; ++i) {
      const int lines = random.Chance(20) ? random.Pick(1, 50) : random.Pick(2000, 12000);
      int64_t k = random.Pick(0, 40);
      for (int line = 0; line < lines; ++line) {
        k += random.Pick(0, 5) == 0 ? 0 : random.Pick(1, 2 * count);
        std::string tail = random.Chance(1) ? " " + std::string(random.Pick(30, 500), 'x') : "";
        kLines[i] += std::to_string(k) + " 10 in" + std::to_string(i + 1) + tail + "\n";
      }
    }
    ASSERT_NO_FATAL_FAILURE(ExpectTheLeftFold(random, kLines)) << "seed " << seed;
  }
}

TEST_F(UnionManyTest, InputsInAnyOrderGiveOnlyTheirOwnLines) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    RandomInputs random(seed);
    const int count = random.Pick(2, 7);
    std::vector<std::string> texts;
    std::set<std::string> inputLines;
    for (int i = 1; i <= count; ++i) {
      texts.push_back(random.File(i, random.AnyOrder(i)));
      for (const std::string& line : TextLines(texts.back())) inputLines.insert(line);
    }
    const std::vector<std::string> inputs = WriteInputs(texts);
    const UnionRun once = RunMany(inputs, out, true);
    ASSERT_EQ(once.outcome, RunOutcome::Completed) << "seed " << seed;
    for (const std::string& line : TextLines(once.output)) {
      EXPECT_EQ(inputLines.count(line), 1u) << "seed " << seed << ": \"" << line << "\"";
    }
  }
}

TEST_F(UnionManyTest, SaysWhatTheTwoInputUnionSaysWithTheChosenInputsNumber) {
  // Ties go to the lower-numbered input.
  const std::vector<std::string> inputs =
      WriteInputs({"5:a\n10 10\n", "7:b\n20 10\n", "7:c\n30 10\n", "3:d\n10 10 d\n40 10\n"});
  const UnionRun larger = RunMany(inputs, out, true);
  EXPECT_EQ(larger.said, (Lines{"log: Merging Vantrel input files by union.",
                                "log: Using p=7 from file 2, 7:b", "snapshot", "log: Merge union done."}));
  EXPECT_EQ(larger.output, "7:b\r\n10 10\r\n20 10\r\n30 10\r\n40 10\r\n");
  EXPECT_EQ(larger.outcome, RunOutcome::Completed);
  const UnionRun smaller = RunMany(inputs, out, false);
  EXPECT_EQ(smaller.said[1], "log: Using p=3 from file 4, 3:d");
  EXPECT_EQ(smaller.output, "3:d\r\n10 10\r\n20 10\r\n30 10\r\n40 10\r\n");
}

TEST_F(UnionManyTest, RepeatsPairOffAcrossTheInputs) {
  // k 5 holds max(1, 3, 2) lines: the j-th from the lowest-numbered input with a j-th.
  const std::vector<std::string> inputs =
      WriteInputs({"1:a\n5 10 a1\n", "1:b\n5 10 b1\n5 10 b2\n5 10 b3\n", "1:c\n5 10 c1\n5 10 c2\n6 10 c\n"});
  EXPECT_EQ(RunMany(inputs, out, true).output, "1:a\r\n5 10 a1\r\n5 10 b2\r\n5 10 b3\r\n6 10 c\r\n");
}

const char kMissing[] = "(missing)";

struct ReportCase {
  const char* name;
  std::vector<std::string> texts;  // input 3 is the odd one out; kMissing leaves it out
  Lines said;                      // after the paths' lines, as `said` has them ({in3} stands for its path)
};

class UnionManyReportTest : public UnionManyTest,
                            public ::testing::WithParamInterface<std::tuple<ReportCase, size_t>> {};

TEST_P(UnionManyReportTest, NamesTheInputByItsNumber) {
  const auto& [c, groupSize] = GetParam();
  std::vector<std::string> inputs = WriteInputs(c.texts);
  if (c.texts[2] == kMissing) std::filesystem::remove(inputs[2]);
  const UnionRun run = RunMany(inputs, out, true, groupSize);
  Lines expected;
  for (std::string line : c.said) {
    const size_t at = line.find("{in3}");
    if (at != std::string::npos) line.replace(at, 5, inputs[2]);
    expected.push_back(line);
  }
  EXPECT_EQ(run.said, expected);
  EXPECT_EQ(run.outcome, RunOutcome::EndedEarly);
  EXPECT_EQ(ScratchFilesIn(dir), Lines{});
}

const std::string kIn1 = "5:a\n10 10\n", kIn2 = "6:b\n20 10\n", kIn4 = "4:d\n30 10\n";
const std::string kMerging = "log: Merging Vantrel input files by union.";
const std::string kUsing = "log: Using p=6 from file 2, 6:b";

INSTANTIATE_TEST_SUITE_P(
    Cases, UnionManyReportTest,
    ::testing::Combine(
        ::testing::Values(
            ReportCase{"Missing",
                       {kIn1, kIn2, kMissing, kIn4},
                       {"alert: {in3} - Vantrel input file 3 does not exist.",
                        "log: {in3} - Vantrel input file 3 does not exist."}},
            ReportCase{"Empty", {kIn1, kIn2, "", kIn4}, {kMerging, "log: Vantrel Input File 3 is empty"}},
            ReportCase{"InvalidHeader",
                       {kIn1, kIn2, "no colon\n10 10\n", kIn4},
                       {kMerging, "log: Vantrel Input File 3 line 1 is invalid format"}},
            ReportCase{"NoKLines",
                       {kIn1, kIn2, "9:c\n", kIn4},
                       {kMerging, "log: Using p=9 from file 3, 9:c", "snapshot",
                        "log: Vantrel Input File 3 contains no k's"}},
            ReportCase{"DifferentN",
                       {kIn1, kIn2, "1:c\n10 11\n", kIn4},
                       {kMerging, kUsing, "snapshot", "log: Input files do not have the same n value."}}),
        ::testing::Values(size_t{0}, size_t{2})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == 0 ? "" : "InRounds");
    });

TEST_F(UnionManyTest, OutputThatIsAnInputIsNamedByTheInputsNumber) {
  const std::vector<std::string> inputs = WriteInputs({kIn1, kIn2, kIn4});
  const std::string text = "*E* The output file " + inputs[2] + " is the same file as the input file 3 " +
                           inputs[2] + "; nothing was written.";
  EXPECT_EQ(RunMany(inputs, inputs[2], true).said, (Lines{"alert: " + text, "error: " + text}));
  EXPECT_EQ(ReadAll(inputs[2]), kIn4);
}

TEST_F(UnionManyTest, InputThatCannotBeOpenedIsNamedByItsNumber) {
  std::vector<std::string> inputs = WriteInputs({kIn1, kIn2, kIn4});
  inputs[2] = dir.path().string();  // a folder
  const UnionRun run = RunMany(inputs, out, true);
  ASSERT_EQ(run.said.size(), 2u);
  EXPECT_EQ(run.said[1].rfind("log: Unable to open Vantrel input file 3" + inputs[2] + ".  ", 0), 0u)
      << run.said[1];
}

// Inputs whose k's 1 to `count` go round them in turn, and a k 999999 in each: a long union.
std::vector<std::string> LongInputs(const ScratchDir& dir, int inputs, int count) {
  std::vector<std::string> texts(inputs, "1:h\n");
  for (int k = 1; k <= count; ++k) texts[k % inputs] += std::to_string(k) + " 10\n";
  std::vector<std::string> paths;
  for (int i = 0; i < inputs; ++i) {
    paths.push_back(dir.Write("long" + std::to_string(i + 1) + ".txt", texts[i] + "999999 10\n"));
  }
  return paths;
}

TEST_F(UnionManyTest, StopEndsTheRoundsWithoutScratchFilesOrClosingLine) {
  const std::vector<std::string> inputs = LongInputs(dir, 3, 150000);
  for (size_t groupSize : {size_t{0}, size_t{2}}) {
    const UnionRun run = RunMany(inputs, out, true, groupSize, /*stop=*/true);
    EXPECT_EQ(run.outcome, RunOutcome::EndedEarly) << groupSize;
    EXPECT_NE(run.said.back(), "log: Merge union done.") << groupSize;
    EXPECT_EQ(ScratchFilesIn(dir), Lines{}) << groupSize;
  }
}

TEST_F(UnionManyTest, ProgressCountsStepsAndEveryInputsBytes) {
  const std::vector<std::string> inputs = LongInputs(dir, 3, 250000);
  RecordingReporter reporter;
  ASSERT_EQ(RunUnionMany({inputs, out, true}, reporter), RunOutcome::Completed);
  Lines progress;
  for (const std::string& line : reporter.said) {
    if (line.rfind("progress: ", 0) == 0) progress.push_back(line);
  }
  EXPECT_EQ(progress, (Lines{"progress: 100000", "progress: 200000"}));
  uint64_t total = 0;
  for (const std::string& input : inputs) total += std::filesystem::file_size(input);
  ASSERT_EQ(reporter.progressBytes.size(), 2u);
  EXPECT_GT(reporter.progressBytes[1], reporter.progressBytes[0]);
  EXPECT_LE(reporter.progressBytes[1], total);
}

#ifndef _WIN32  // the read fault interposition replaces the C library calls of Linux
TEST_F(UnionManyTest, ReadErrorEndsTheRoundsWithoutScratchFiles) {
  const std::vector<std::string> inputs = LongInputs(dir, 4, 200000);
  // Early in the first block, and deep in a later one.
  for (const uint64_t offset : {uint64_t{1000}, uint64_t{300001}}) {
    for (size_t groupSize : {size_t{0}, size_t{2}}) {
      ReadFault fault(inputs[2], offset);
      const UnionRun run = RunMany(inputs, out, true, groupSize);
      EXPECT_EQ(run.said.back(), "error: *E* Read error " + inputs[2] + ": Input/output error")
          << groupSize << " at " << offset;
      EXPECT_EQ(run.outcome, RunOutcome::EndedEarly);
      EXPECT_EQ(ScratchFilesIn(dir), Lines{}) << groupSize;
    }
  }
}
#endif

// Runs `change` once the run has read every input's start and named the header it keeps: the files
// are then the run's to read, as they were.
class ChangingReporter : public RecordingReporter {
 public:
  explicit ChangingReporter(std::function<void()> change) : change_(std::move(change)) {}
  void TakeSnapshot() override {
    RecordingReporter::TakeSnapshot();
    change_();
  }

 private:
  std::function<void()> change_;
};

TEST_F(UnionManyTest, InputCutOrGoneBeforeItsGroupIsReadIsAReadErrorThatNamesIt) {
  const std::string in4 = "3:d\n35 10\n50 10\n";
  const struct {
    const char* name;
    std::function<void(const std::string&)> change;
    std::string text;  // after the path; empty: the system's text of a missing file
  } cases[] = {
      {"emptied", [](const std::string& path) { std::filesystem::resize_file(path, 0); },
       "The file became shorter while it was read."},
      {"cut to its header", [](const std::string& path) { std::filesystem::resize_file(path, 4); },
       "The file became shorter while it was read."},
      {"last line cut", [&](const std::string& path) { std::filesystem::resize_file(path, in4.size() - 2); },
       "The file became shorter while it was read."},
      {"deleted", [](const std::string& path) { std::filesystem::remove(path); }, ""},
  };
  for (const auto& c : cases) {
    // Groups of two: input 4 is read again in the second group of the first round.
    const std::vector<std::string> inputs = WriteInputs({kIn1, kIn2, kIn4, in4});
    dir.Write("out.txt", "old\n");
    ChangingReporter reporter([&] { c.change(inputs[3]); });
    EXPECT_EQ(RunUnionManyInGroups({inputs, out, true}, reporter, 2), RunOutcome::EndedEarly) << c.name;
    const std::string error = "error: *E* Read error " + inputs[3] + ": ";
    EXPECT_EQ(reporter.said.back().substr(0, error.size()), error) << c.name;
    if (!c.text.empty()) {
      EXPECT_EQ(reporter.said.back(), error + c.text) << c.name;
    }
    EXPECT_EQ(ReadAll(out), "old\n") << c.name;
    EXPECT_EQ(ScratchFilesIn(dir), Lines{}) << c.name;
  }
}

TEST_F(UnionManyTest, ALongLineOneComesOutOfTheRoundsAsOutOfOnePass) {
  // The chosen input's line 1 is longer than one read: what follows its first read is that input's first
  // k line, which goes on the header's line only when the union writes it first. The rounds move it
  // into a scratch file, and only it may go on the header there too.
  const std::string longLine1 = "9:" + std::string(400, 'x');  // the rest reads as k 0, n 0
  const std::string restAtK99 = "9:" + std::string(387, 'x') + "99 10" + std::string(50, 'y');
  const std::string piece = restAtK99.substr(0, TextFileC::kMaxReadChars);
  const struct {
    const char* name;
    std::vector<std::string> texts;
    std::string start;  // of the output
  } cases[] = {
      {"the rest first",
       {"5:a\n1\n", longLine1 + "\n3\n", "5:c\n2\n", "5:d\n4\n", "5:e\n5\n"},
       longLine1 + "\r\n1\r\n"},
      {"the rest first, from the last group",
       {"5:a\n1\n", "5:b\n2\n", "5:c\n3\n", "5:d\n4\n", longLine1 + "\n6\n"},
       longLine1 + "\r\n1\r\n"},
      {"a line of a lower input first, in the same group",
       {"5:a\n1 10\n", restAtK99 + "\n100 10\n", "5:c\n2 10\n", "5:d\n3 10\n", "5:e\n4 10\n"},
       piece + "\r\n1 10\r\n2 10\r\n"},
      {"a lower input at the rest's k, in another group",
       {"5:a\n1 10\n", "5:b\n99 10 b\n", "5:c\n2 10\n", restAtK99 + "\n100 10\n", "5:e\n4 10\n"},
       piece + "\r\n1 10\r\n2 10\r\n4 10\r\n99 10 b\r\n100 10\r\n"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> inputs = WriteInputs(c.texts);
    const UnionRun once = RunMany(inputs, out, true);
    ASSERT_EQ(once.outcome, RunOutcome::Completed) << c.name;
    EXPECT_EQ(once.output.substr(0, c.start.size()), c.start) << c.name;
    for (const size_t groupSize : {size_t{2}, size_t{3}}) {
      const UnionRun rounds = RunMany(inputs, out, true, groupSize);
      EXPECT_EQ(rounds.output, once.output) << c.name << ", groups of " << groupSize;
      EXPECT_EQ(rounds.said, once.said) << c.name << ", groups of " << groupSize;
    }
  }
}

TEST_F(UnionManyTest, APieceThatNothingContinuesComesOutOfTheRoundsAsOutOfOnePass) {
  // Input 1 ends in a piece: what follows it starts with a NUL, which ends the input. One pass writes the
  // piece and a line end; read back from a scratch file, that line is the piece and an empty line,
  // which would pair off with a blank line of another input.
  const std::string piece(TextFileC::kMaxReadChars, 'x');
  const std::vector<std::string> inputs =
      WriteInputs({"1:a\n" + piece + std::string(1, '\0') + "rest", "1:b\nq\n\n\n\nww", "1:c\nz",
                   "1:d\nq\n" + std::string(8, '\n') + "9\n"});
  const UnionRun once = RunMany(inputs, out, true);
  ASSERT_EQ(once.outcome, RunOutcome::Completed);
  // k 0 holds max(1, 5, 1, 9) lines, and k 9 one.
  EXPECT_EQ(once.output, "1:a\r\n" + piece + "\r\n\r\n\r\n\r\nww\r\n\r\n\r\n\r\n\r\n9\r\n");
  for (const size_t groupSize : {size_t{2}, size_t{3}}) {
    const UnionRun rounds = RunMany(inputs, out, true, groupSize);
    EXPECT_EQ(rounds.output, once.output) << "groups of " << groupSize;
    EXPECT_EQ(rounds.said, once.said) << "groups of " << groupSize;
  }
}

TEST_F(UnionManyTest, RoundsThatFailLeaveAnExistingOutputAsItWas) {
  // Every name a scratch file of this process may take is taken: the rounds cannot begin.
  const std::string taken = ".kelvara-union-" + std::to_string(os::ProcessId()) + "-";
  for (int n = 0; n < 1000; ++n) dir.Write(taken + std::to_string(n) + ".tmp", "theirs\n");
  const std::vector<std::string> inputs = WriteInputs({kIn1, kIn2, kIn4});
  dir.Write("out.txt", "old\n");
  RecordingReporter reporter;
  EXPECT_EQ(RunUnionManyInGroups({inputs, out, true}, reporter, 2), RunOutcome::EndedEarly);
  const std::string error = "error: *E* Write error " + (dir / (taken + "999.tmp")) + ": ";
  EXPECT_EQ(reporter.said.back().substr(0, error.size()), error);
  EXPECT_EQ(ReadAll(out), "old\n");
  EXPECT_EQ(ScratchFilesIn(dir).size(), 1000u);
  EXPECT_EQ(ReadAll(dir / (taken + "0.tmp")), "theirs\n");
}

#ifndef _WIN32  // devices under POSIX names
TEST_F(UnionManyTest, InputsReadOnceStayOpenInRoundsUpToHalfAGroup) {
  // Standard input, pipes and devices cannot be opened again: a union in rounds keeps them open from
  // the start, at most half a group of them. /dev/null is such a device, and an empty input.
  const std::vector<std::string> files = WriteInputs({kIn1, kIn2, kIn4});
  const std::vector<std::string> withTwo = {files[0], "/dev/null", files[1], "/dev/null", files[2]};
  EXPECT_EQ(RunMany(withTwo, out, true, 4).said.back(), "log: Vantrel Input File 2 is empty");
  const std::vector<std::string> withThree = {files[0], "/dev/null", files[1], "/dev/null", "/dev/null"};
  const UnionRun run = RunMany(withThree, out, true, 4);
  EXPECT_EQ(run.said, (Lines{"error: *E* At most 2 inputs can be pipes or devices when there are more "
                             "than 4: they stay open while the others are merged in rounds."}));
  EXPECT_FALSE(FileExists(out));
}
#endif

TEST_F(UnionManyTest, MoreInputsThanAreReadAtOnce) {
  // Input i holds k i and k 5000: more inputs than one pass takes, whatever the open-file limit.
  constexpr int kInputs = 1100;
  std::vector<std::string> inputs;
  std::string expected = "1100:h1100\r\n";
  for (int i = 1; i <= kInputs; ++i) {
    const std::string name = std::to_string(i);
    inputs.push_back(dir.Write("many" + name + ".txt", name + ":h" + name + "\n" + name + " 10 f" + name +
                                                           "\n5000 10 f" + name + "\n"));
    expected += name + " 10 f" + name + "\r\n";
  }
  expected += "5000 10 f1\r\n";
  const UnionRun run = RunMany(inputs, out, true);
  EXPECT_EQ(run.outcome, RunOutcome::Completed);
  EXPECT_EQ(run.said[1], "log: Using p=1100 from file 1100, 1100:h1100");
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(ScratchFilesIn(dir), Lines{});
}

}  // namespace
}  // namespace kelvara::testing
