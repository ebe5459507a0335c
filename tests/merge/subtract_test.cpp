// Subtract as a plain call: what stays of input 1, what it says, its order checks and its frame, and a
// property over random files against a model.
#include "merge/subtract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/recording_reporter.h"
#include "support/scratch_dir.h"

namespace kelvara::testing {
namespace {

using Lines = std::vector<std::string>;

const std::string kStart = "log: Subtracting Vantrel input file 2 from file 1.";
const std::string kUsing = "log: Using p=5 from file 1, 5:a";

struct SubtractCase {
  const char* name;
  std::string in1;  // both with their headers, as on disk
  std::string in2;
  std::string output;
  std::string lastSaid;  // the closing line, or the order error
  RunOutcome outcome = RunOutcome::Completed;
};

class Subtract : public ::testing::TestWithParam<SubtractCase> {};

TEST_P(Subtract, KeepsTheLinesOfInput1ThatInput2Lacks) {
  const SubtractCase& c = GetParam();
  ScratchDir dir;
  const SubtractRequest request{dir.Write("in1.txt", c.in1), dir.Write("in2.txt", c.in2), dir / "out.txt"};
  RecordingReporter reporter;
  EXPECT_EQ(RunSubtract(request, reporter), c.outcome);
  EXPECT_EQ(reporter.said, (Lines{kStart, kUsing, "snapshot", c.lastSaid}));
  EXPECT_EQ(ReadAll(request.outPath), c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Subtract,
    ::testing::Values(
        SubtractCase{"Disjoint", "5:a\r\n1 10\r\n3 10\r\n", "9:b\r\n2 10\r\n4 10\r\n",
                     "5:a\r\n1 10\r\n3 10\r\n", "log: Subtract done, 2 Ks kept, 0 Ks removed"},
        SubtractCase{"Overlapping", "5:a\r\n1 10\r\n3 10\r\n5 10\r\n7 10\r\n",
                     "9:b\r\n3 10\r\n4 10\r\n7 10\r\n", "5:a\r\n1 10\r\n5 10\r\n",
                     "log: Subtract done, 2 Ks kept, 2 Ks removed"},
        // Every copy of a k that input 2 has goes; copies of one it lacks all stay.
        SubtractCase{"Duplicates", "5:a\r\n1 10\r\n1 10\r\n3 10\r\n3 10\r\n5 10\r\n",
                     "9:b\r\n3 10\r\n3 10\r\n9 10\r\n", "5:a\r\n1 10\r\n1 10\r\n5 10\r\n",
                     "log: Subtract done, 3 Ks kept, 2 Ks removed"},
        // 3 11 is 6 at the base n, on either side; it ascends between 4 and 7.
        SubtractCase{"NAboveTheBaseN", "5:a\r\n4 10\r\n3 11\r\n7 10\r\n8 10\r\n", "9:b\r\n6 10\r\n4 11\r\n",
                     "5:a\r\n4 10\r\n7 10\r\n", "log: Subtract done, 2 Ks kept, 2 Ks removed"},
        // A blank line keeps the k before it, as Union reads it: it goes with that k.
        SubtractCase{"ALineLackingAFieldKeepsThePreviousK", "5:a\r\n2 10\r\n\r\n4 10\r\n", "9:b\r\n2 10\r\n",
                     "5:a\r\n4 10\r\n", "log: Subtract done, 1 Ks kept, 2 Ks removed"},
        // Lines are copied as read: LF becomes CR LF, a last line without LF stays without.
        SubtractCase{"LfAndALastLineWithoutLf", "5:a\n1 10\n2 10\n3 10", "9:b\r\n2 10\r\n",
                     "5:a\r\n1 10\r\n3 10", "log: Subtract done, 2 Ks kept, 1 Ks removed"},
        SubtractCase{"Input2WithoutKLines", "5:a\r\n1 10\r\n2 10\r\n", "9:b\r\n", "5:a\r\n1 10\r\n2 10\r\n",
                     "log: Subtract done, 2 Ks kept, 0 Ks removed"},
        // The lines before the error stay written.
        SubtractCase{"Input1OutOfOrder", "5:a\r\n3 10\r\n4 10\r\n1 10\r\n", "9:b\r\n4 10\r\n",
                     "5:a\r\n3 10\r\n", "error: *E* Vantrel Input File 1 is not in ascending order at line 4",
                     RunOutcome::EndedEarly},
        SubtractCase{"Input2OutOfOrder", "5:a\r\n1 10\r\n9 10\r\n", "9:b\r\n4 10\r\n2 10\r\n",
                     "5:a\r\n1 10\r\n", "error: *E* Vantrel Input File 2 is not in ascending order at line 3",
                     RunOutcome::EndedEarly},
        // Compared unsigned: a negative k is the largest.
        SubtractCase{"NegativeKsComeLast", "5:a\r\n7 10\r\n-1 10\r\n", "9:b\r\n-1 10\r\n", "5:a\r\n7 10\r\n",
                     "log: Subtract done, 1 Ks kept, 1 Ks removed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SubtractFrame, RefusesWhatTheMergeRefuses) {
  ScratchDir dir;
  const std::string in1 = dir.Write("in1.txt", "5:a\r\n1 10\r\n");
  {
    RecordingReporter reporter;
    EXPECT_EQ(RunSubtract({in1, dir.Write("n11.txt", "9:b\r\n1 11\r\n"), dir / "out1.txt"}, reporter),
              RunOutcome::EndedEarly);
    EXPECT_EQ(reporter.said,
              (Lines{kStart, kUsing, "snapshot", "log: Input files do not have the same n value."}));
  }
  {
    RecordingReporter reporter;
    EXPECT_EQ(RunSubtract({dir.Write("none.txt", "5:a\r\n"), in1, dir / "out2.txt"}, reporter),
              RunOutcome::EndedEarly);
    EXPECT_EQ(reporter.said,
              (Lines{kStart, kUsing, "snapshot", "log: Vantrel Input File 1 contains no k's"}));
  }
  {
    RecordingReporter reporter;
    EXPECT_EQ(RunSubtract({in1, dir.Write("empty.txt", ""), dir / "out3.txt"}, reporter),
              RunOutcome::EndedEarly);
    EXPECT_EQ(reporter.said, (Lines{kStart, "log: Vantrel Input File 2 is empty"}));
  }
  {
    RecordingReporter reporter;
    EXPECT_EQ(RunSubtract({in1, dir.Write("bad.txt", "no colon\r\n1 10\r\n"), dir / "out4.txt"}, reporter),
              RunOutcome::EndedEarly);
    EXPECT_EQ(reporter.said, (Lines{kStart, "log: Vantrel Input File 2 line 1 is invalid format"}));
  }
  {
    RecordingReporter reporter;
    const std::string missing = dir / "missing.txt";
    EXPECT_EQ(RunSubtract({in1, missing, dir / "out5.txt"}, reporter), RunOutcome::EndedEarly);
    const std::string text = missing + " - Vantrel input file 2 does not exist.";
    EXPECT_EQ(reporter.said, (Lines{"alert: " + text, "log: " + text}));
  }
  {
    RecordingReporter reporter;
    const std::string in2 = dir.Write("in2.txt", "9:b\r\n1 10\r\n");
    EXPECT_EQ(RunSubtract({in1, in2, in2}, reporter), RunOutcome::EndedEarly);
    const std::string text = "*E* The output file " + in2 + " is the same file as the input file 2 " + in2 +
                             "; nothing was written.";
    EXPECT_EQ(reporter.said, (Lines{"alert: " + text, "error: " + text}));
    EXPECT_EQ(ReadAll(in2), "9:b\r\n1 10\r\n");
  }
  {
    RecordingReporter reporter;
    reporter.answer = false;
    const std::string kept = dir.Write("kept.txt", "kept\n");
    EXPECT_EQ(RunSubtract({in1, in1, kept}, reporter), RunOutcome::EndedEarly);
    EXPECT_EQ(reporter.said,
              (Lines{"ask: File " + kept + " already exists, overwrite it?", "log: Merge aborted."}));
    EXPECT_EQ(ReadAll(kept), "kept\n");
  }
}

TEST(SubtractFrame, ShowsProgressAndStopsWhenAsked) {
  ScratchDir dir;
  std::string text = "5:a\r\n";
  for (int k = 1; k <= 250000; ++k) text += std::to_string(k) + " 10\r\n";
  const std::string in1 = dir.Write("in1.txt", text);
  const std::string in2 = dir.Write("in2.txt", "9:b\r\n2 10\r\n");
  {
    RecordingReporter reporter;
    EXPECT_EQ(RunSubtract({in1, in2, dir / "out.txt"}, reporter), RunOutcome::Completed);
    EXPECT_EQ(reporter.said, (Lines{kStart, kUsing, "snapshot", "progress: 100000", "progress: 200000",
                                    "log: Subtract done, 249999 Ks kept, 1 Ks removed"}));
  }
  {
    // Asked before it starts, the run stops at its first look, without a closing line.
    RecordingReporter reporter;
    reporter.stop.Request();
    EXPECT_EQ(RunSubtract({in1, in2, dir / "stopped.txt"}, reporter), RunOutcome::EndedEarly);
    EXPECT_EQ(reporter.said, (Lines{kStart, kUsing, "snapshot"}));
  }
}

// A random ascending input: k's at the base n 10, some later ones written at a higher n (k shifted
// right), with repeats, CR LF or LF line ends.
struct RandomInput {
  std::string text;
  std::vector<uint64_t> normalised;  // of each k line
  std::vector<std::string> lines;    // each k line as written, without its line end
};

RandomInput MakeInput(std::mt19937_64& random, const char* header, int count, uint64_t range) {
  RandomInput input;
  input.text = header;
  std::vector<uint64_t> ks;
  for (int i = 0; i < count; ++i) ks.push_back(random() % range * 4);
  std::sort(ks.begin(), ks.end());
  for (uint64_t k : ks) {
    // The first line sets the base n; k is a multiple of 4.
    const int shift = !input.lines.empty() && random() % 3 == 0 ? static_cast<int>(random() % 3) : 0;
    std::string line = std::to_string(k >> shift) + " " + std::to_string(10 + shift);
    input.text += line + (random() % 2 == 0 ? "\r\n" : "\n");
    input.normalised.push_back(k);
    input.lines.push_back(line);
  }
  return input;
}

TEST(SubtractProperty, KeepsExactlyTheLinesWhoseKInput2LacksAndAFileFromItselfLeavesNothing) {
  std::mt19937_64 random(20240611);
  ScratchDir dir;
  for (int round = 0; round < 40; ++round) {
    const uint64_t range = 1 + random() % 200;
    const RandomInput a = MakeInput(random, "5:a\r\n", 1 + static_cast<int>(random() % 300), range);
    const RandomInput b = MakeInput(random, "9:b\r\n", 1 + static_cast<int>(random() % 300), range);
    const std::string in1 = dir.Write("a.txt", a.text);
    const std::string in2 = dir.Write("b.txt", b.text);

    const std::set<uint64_t> dropped(b.normalised.begin(), b.normalised.end());
    std::string expected = "5:a\r\n";
    size_t kept = 0;
    for (size_t i = 0; i < a.lines.size(); ++i) {
      if (dropped.count(a.normalised[i]) != 0) continue;
      expected += a.lines[i] + "\r\n";
      ++kept;
    }
    RecordingReporter reporter;
    ASSERT_EQ(RunSubtract({in1, in2, dir / "out.txt"}, reporter), RunOutcome::Completed) << "round " << round;
    EXPECT_EQ(ReadAll(dir / "out.txt"), expected) << "round " << round;
    EXPECT_EQ(reporter.said.back(), "log: Subtract done, " + std::to_string(kept) + " Ks kept, " +
                                        std::to_string(a.lines.size() - kept) + " Ks removed");

    RecordingReporter self;
    ASSERT_EQ(RunSubtract({in1, in1, dir / "self.txt"}, self), RunOutcome::Completed);
    EXPECT_EQ(ReadAll(dir / "self.txt"), "5:a\r\n") << "round " << round;
  }
}

}  // namespace
}  // namespace kelvara::testing
