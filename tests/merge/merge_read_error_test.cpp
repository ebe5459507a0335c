// A failed read is not the end of an input: in every merge mode it ends the run with the system's
// text and without a closing line, wherever it strikes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "merge/merge_fixture.h"
#include "support/linux_only.h"
#ifndef _WIN32
#include "support/read_fault.h"
#endif

namespace kelvara::testing {
namespace {

using Lines = std::vector<std::string>;

const char kReadError[] = "*E* Read error Input/output error";

class MergeReadErrorTest : public MergeFixture, public ::testing::WithParamInterface<Mode> {
 protected:
  Mode mode() const { return GetParam(); }
  void ExpectFailed(const MergeResult& r) {
    EXPECT_TRUE(r.errorLogged);
    EXPECT_NE(r.outcome, RunOutcome::Completed);
  }
};

TEST_P(MergeReadErrorTest, ReadErrorOnAHeaderLineIsNotAnEmptyInput) {
  KELVARA_LINUX_ONLY("a file that fails to read");
  dir.Write("in1.txt", Crlf("5:a\n10 10\n"));
  dir.Write("in2.txt", Crlf("5:b\n10 10\n"));
  // Reading /proc/self/mem at offset 0 fails at once with EIO.
  for (int which : {1, 2}) {
    in1 = which == 1 ? "/proc/self/mem" : dir / "in1.txt";
    in2 = which == 2 ? "/proc/self/mem" : dir / "in2.txt";
    std::filesystem::remove(out);  // no overwrite queries
    std::filesystem::remove(logFile);
    MergeResult r = Run(mode());
    if (!r.boxes.empty()) GTEST_SKIP() << "/proc/self/mem cannot be opened here: " << r.boxes[0].text;
    EXPECT_EQ(r.log, (Lines{OpeningLine(mode()), kReadError})) << "input " << which;
    ExpectFailed(r);
  }
}

#ifndef _WIN32  // the I/O fault interposition replaces the C library calls of Linux
TEST_P(MergeReadErrorTest, ReadErrorOnAFirstKLineIsNotAMissingKLine) {
  const std::string header = Crlf("5:a\n");
  dir.Write("in1.txt", header + Crlf("10 10\n"));
  dir.Write("in2.txt", Crlf("5:b\n10 10\n"));
  ReadFault fault(in1, header.size());
  MergeResult r = Run(mode());
  EXPECT_EQ(r.log, (Lines{OpeningLine(mode()), "Using p=5 from file 1, 5:a", kReadError}));
  ExpectFailed(r);
}
#endif

#ifndef _WIN32  // the I/O fault interposition replaces the C library calls of Linux
TEST_P(MergeReadErrorTest, ReadErrorDuringTheStepsEndsTheRunWithoutClosingLine) {
  // Both inputs agree line for line, so every mode reads both at each step; input 2 fails on its
  // third k line.
  const std::string kept = Crlf("5:b\n10 10\n20 10\n");
  dir.Write("in1.txt", Crlf("5:a\n10 10\n20 10\n30 10\n40 10\n"));
  dir.Write("in2.txt", kept + Crlf("30 10\n40 10\n"));
  ReadFault fault(in2, kept.size());
  MergeResult r = Run(mode());
  EXPECT_EQ(r.log, (Lines{OpeningLine(mode()), "Using p=5 from file 1, 5:a", kReadError}));
  EXPECT_EQ(ReadFault::FailedReads(), 1);
  ExpectFailed(r);
}
#endif

INSTANTIATE_TEST_SUITE_P(AllModes, MergeReadErrorTest,
                         ::testing::Values(Mode::Union, Mode::Intersect, Mode::NotIntersect),
                         [](const auto& info) { return std::string(ModeName(info.param)); });

}  // namespace
}  // namespace kelvara::testing
