// The merges run as plain calls: a request of plain values and a recording reporter, no view or form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merge/merge.h"
#include "support/recording_reporter.h"
#include "support/scratch_dir.h"

namespace kelvara::testing {
namespace {

using Lines = std::vector<std::string>;

// Cases are built by position in the suite below, so a field added or moved here shifts the values
// of each MergeCase there.
struct MergeCase {
  // Becomes the suffix of the gtest test name, so it must be unique in the suite and hold only
  // letters, digits or underscores.
  const char* name;
  MergeMode mode;
  // Picks the header line: with p 5 in file 1 and 9 in file 2, true writes 9:b and false writes
  // 5:a.
  bool keepLargerP;
  std::string output;   // CR LF on disk
  std::string dropped;  // the activity log file; empty for Union
  // The reporter's whole record in order, so an extra, missing or moved line fails the case.
  Lines said;
};

class MergeOperation : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeOperation, SaysItsLinesAndWritesItsOutputs) {
  const MergeCase& c = GetParam();
  ScratchDir dir;
  MergeRequest request;
  request.mode = c.mode;
  request.keepLargerP = c.keepLargerP;
  // k 3 and 6 are in both inputs, 1 only in the first and 4 only in the second, so union gives 1 3
  // 4 6, while the other two modes keep 3 6 and drop one k from each side.
  request.inPath1 = dir.Write("in1.txt", "5:a\r\n1 10\r\n3 10\r\n6 10\r\n");
  request.inPath2 = dir.Write("in2.txt", "9:b\r\n3 10\r\n4 10\r\n6 10\r\n");
  request.outPath = dir / "out.txt";
  request.logPath = dir / "dropped.txt";
  RecordingReporter reporter;
  EXPECT_EQ(RunMerge(request, reporter), RunOutcome::Completed);
  EXPECT_EQ(reporter.said, c.said);
  EXPECT_EQ(ReadAll(request.outPath), c.output);
  // The empty string in the Union case is a placeholder and is not compared with a file.
  if (c.mode != MergeMode::Union) {
    EXPECT_EQ(ReadAll(request.logPath), c.dropped);
  }
}

// Intersect and NotIntersect report the same counts here but differ in the dropped file: the first
// tags each k with its file ("1 file 1"), the second copies the line ("1 10").
INSTANTIATE_TEST_SUITE_P(
    Modes, MergeOperation,
    ::testing::Values(
        MergeCase{"Union",
                  MergeMode::Union,
                  true,
                  "9:b\r\n1 10\r\n3 10\r\n4 10\r\n6 10\r\n",
                  "",
                  {"log: Merging Vantrel input files by union.", "log: Using p=9 from file 2, 9:b",
                   "snapshot", "log: Merge union done."}},
        MergeCase{"IntersectKeepingTheSmallerP",
                  MergeMode::Intersect,
                  false,
                  "5:a\r\n3 10\r\n6 10\r\n",
                  "The following k's were dropped.\r\n1 file 1\r\n4 file 2\r\n",
                  {"log: Merging Vantrel input files by intersection.", "log: Using p=5 from file 1, 5:a",
                   "snapshot", "log: Merge done, 1 Ks removed File 1, 1 Ks removed file 2"}},
        MergeCase{"NotIntersect",
                  MergeMode::NotIntersect,
                  true,
                  "9:b\r\n3 10\r\n6 10\r\n",
                  "The following k's were dropped.\r\n1 10\r\n4 10\r\n",
                  {"log: Merging Vantrel input files by intersection.", "log: Using p=9 from file 2, 9:b",
                   "snapshot", "log: Merge done, 1 Ks removed File 1, 1 Ks removed file 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An input that goes backwards is an error line; the merge still closes, as it always has.
TEST(MergeOperation, AnOrderErrorIsAnErrorLine) {
  ScratchDir dir;
  MergeRequest request;
  // keepLargerP stays at its default, and the expected 9:b header depends on that default choosing
  // the larger p.
  request.mode = MergeMode::Intersect;
  request.inPath1 = dir.Write("in1.txt", "5:a\r\n3 10\r\n1 10\r\n");
  request.inPath2 = dir.Write("in2.txt", "9:b\r\n3 10\r\n");
  request.outPath = dir / "out.txt";
  request.logPath = dir / "dropped.txt";
  RecordingReporter reporter;
  EXPECT_EQ(RunMerge(request, reporter), RunOutcome::Completed);
  // The 3s match, then input 1 steps back to 1, which is reported but not counted as removed,
  // hence 0 and 0. The parentheses around Lines keep the macro from splitting the braces at their
  // commas.
  EXPECT_EQ(reporter.said,
            (Lines{"log: Merging Vantrel input files by intersection.", "log: Using p=9 from file 2, 9:b",
                   "snapshot", "error: *E* Previous k1 3 > current line 1 10\n",
                   "log: Merge done, 0 Ks removed File 1, 0 Ks removed file 2"}));
}

}  // namespace
}  // namespace kelvara::testing
