// The expansion job on its worker thread: the worked example in both output forms, a full disk, and
// compressed files that are damaged, cut short or not compressed at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "compress/job_bench.h"

namespace kelvara {
namespace {

using testing::CompressedFileOf;
using testing::JobBench;
using testing::kWorkedFile;
using testing::ReadAll;
using testing::WithoutCr;

using Lines = std::vector<std::string>;

TEST(ExpansionJobTest, WorkedExampleExpandsInBothOutputForms) {
  struct Case {
    bool noNormalize;
    std::string output;
  };
  // The rebuilt k 12 at base n 10 is halved while it is positive and even; the stored lines stay as stored.
  const Case cases[] = {
      {false, "7:a\r\n3 10\r\n5 10\r\n3 12\r\n"},
      {true, "7:a\r\n3 10\r\n5 10\r\n12 10\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.noNormalize ? "not normalised" : "normalised");
    JobBench bench;
    const std::string in = bench.dir.Write("in.bin", kWorkedFile);
    const std::string out = bench.dir / "out.txt";
    EXPECT_EQ(bench.Expand(in, out, c.noNormalize),
              (Lines{"Expansion started " + in, "4 lines processed", "Expansion finished " + in}));
    EXPECT_TRUE(bench.Succeeded());
    EXPECT_FALSE(bench.view.IsBusy());
    EXPECT_EQ(ReadAll(out), c.output);
  }
}

// Rebuilt lines around the normalised form: even k halves as far as it goes, the first k line is never
// touched, 0 and negative k keep the base n.
TEST(ExpansionJobTest, NormalisedFormOfRebuiltLines) {
  JobBench bench;
  // Base k 4 at base n 10, then k 6, 8, 0, -6, 2^62.
  const std::string in =
      bench.dir.Write("in.bin", CompressedFileOf("7:a\n4 10\n2\n2\n-8\n-6\n4611686018427387910\n"));
  const std::string out = bench.dir / "out.txt";
  EXPECT_EQ(bench.Expand(in, out).size(), 3u);
  EXPECT_EQ(ReadAll(out), "7:a\r\n4 10\r\n3 11\r\n1 13\r\n0 10\r\n-6 10\r\n1 72\r\n");
  EXPECT_EQ(bench.Expand(in, out, /*noNormalize=*/true).size(), 3u);
  EXPECT_EQ(ReadAll(out), "7:a\r\n4 10\r\n6 10\r\n8 10\r\n0 10\r\n-6 10\r\n4611686018427387904 10\r\n");
}

// A compressed file of `lines` rebuilt k lines, made by the compression job itself.
std::string CompressedByTheJob(JobBench& bench, int lines) {
  std::string text = "7:a\n1 10\n";
  for (int i = 1; i <= lines; ++i) text += std::to_string(2 * i + 1) + " 10\n";
  const std::string in = bench.dir.Write("generated.txt", text);
  const std::string out = bench.dir / "generated.bin";
  bench.Compress(in, out);
  return ReadAll(out);
}

// A full disk is reported with the system's text and the closing lines are not posted, whether the
// writes fail at the end or long before it.
TEST(ExpansionJobTest, WriteFailureIsReportedWithoutClosingLines) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  struct Case {
    const char* name;
    int lines;  // rebuilt lines; 0 for the worked example
  };
  // The second case writes several times the output buffer.
  for (const Case c : {Case{"worked example", 0}, Case{"several megabytes", 400000}}) {
    SCOPED_TRACE(c.name);
    JobBench bench;
    const std::string in =
        bench.dir.Write("in.bin", c.lines == 0 ? kWorkedFile : CompressedByTheJob(bench, c.lines));
    EXPECT_EQ(bench.Expand(in, "/dev/full"),
              (Lines{"Expansion started " + in, "*E* Write error No space left on device"}));
    EXPECT_FALSE(bench.Succeeded());
    EXPECT_FALSE(bench.view.IsBusy());
  }
}

// Bytes of a simple generator: stands for a damaged or foreign file of any length.
std::string Noise(size_t size) {
  std::string noise;
  uint32_t state = 12345;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    noise += static_cast<char>(state >> 24);
  }
  return noise;
}

// Damaged, cut or foreign files end with an error line, never with the closing lines, and the output
// keeps what was written before the failure.
TEST(ExpansionJobTest, DamagedInputEndsWithAnErrorLine) {
  struct Case {
    const char* name;
    std::string file;
    Lines log;           // after "Expansion started"
    std::string output;  // what the output file holds afterwards
  };
  const Case cases[] = {
      {"empty file", "", {"GetBuffer first line is empty"}, ""},
      {"cut inside its only stream",
       kWorkedFile.substr(0, 9),
       {"DecompressBuffer failed with code 16", "GetBuffer failed"},
       ""},
      // The first code 300 names a dictionary entry that cannot exist yet.
      {"first code beyond the dictionary",
       std::string("\x96\x00\x00\x00", 4),
       {"DecompressBuffer failed with code 15", "GetBuffer failed"},
       ""},
      {"only a header line", CompressedFileOf("7:a\n"), {"GetBuffer first line is empty"}, "7:a\r\n"},
      {"line 2 cut before its LF", CompressedFileOf("7:a\n3 10"), {"GetBuffer failed"}, "7:a\r\n"},
      {"line 2 without n",
       CompressedFileOf("7:a\n3\n2\n"),
       {"Base n value not found in 2nd line"},
       "7:a\r\n3\r\n"},
      {"a difference that is no number",
       CompressedFileOf("7:a\n3 10\n2\nx\n2\n"),
       {"Diff value not found in line"},
       "7:a\r\n3 10\r\n5 10\r\n"},
      // Not compressed at all: an input file given by mistake, noise, and bytes all ones or all zeros.
      {"an input file",
       "7:a\r\n3 10\r\n5 10\r\n",
       {"DecompressBuffer failed with code 16", "GetBuffer failed"},
       ""},
      {"noise", Noise(70000), {"DecompressBuffer failed with code 15", "GetBuffer failed"}, ""},
      {"all ones",
       std::string(40000, '\xFF'),
       {"DecompressBuffer failed with code 15", "GetBuffer failed"},
       ""},
      {"all zeros", std::string(100, '\0'), {"DecompressBuffer failed with code 16", "GetBuffer failed"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobBench bench;
    const std::string in = bench.dir.Write("in.bin", c.file);
    const std::string out = bench.dir / "out.txt";
    Lines expected = {"Expansion started " + in};
    expected.insert(expected.end(), c.log.begin(), c.log.end());
    EXPECT_EQ(bench.Expand(in, out), expected);
    EXPECT_FALSE(bench.Succeeded());
    EXPECT_FALSE(bench.view.IsBusy());
    EXPECT_EQ(ReadAll(out), c.output);
  }
}

// A file of several streams cut inside its last one: the lines handed out before the failure stand,
// the job still posts its count and closing line, and the run counts as failed.
TEST(ExpansionJobTest, FileCutInsideItsLastStreamKeepsTheLinesBefore) {
  JobBench bench;
  const std::string whole = CompressedByTheJob(bench, 60000);
  ASSERT_GE(testing::DecodeBlocks(whole).size(), 3u);
  const std::string in = bench.dir.Write("cut.bin", whole.substr(0, whole.size() - 3));
  const std::string out = bench.dir / "out.txt";
  const Lines log = bench.Expand(in, out);
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0], "Expansion started " + in);
  EXPECT_EQ(log[1], "DecompressBuffer failed with code 16");
  const uint64_t count = std::stoull(log[2]);
  EXPECT_EQ(log[2], std::to_string(count) + " lines processed");
  EXPECT_EQ(log[3], "Expansion finished " + in);
  EXPECT_FALSE(bench.Succeeded());

  std::string expected = "7:a\n1 10\n";
  for (uint64_t i = 1; i + 2 <= count; ++i) expected += std::to_string(2 * i + 1) + " 10\n";
  EXPECT_EQ(WithoutCr(ReadAll(out)), expected);
  EXPECT_LT(count, 60002u);
}

}  // namespace
}  // namespace kelvara
