// Compress and Expand run as plain calls, on the calling thread: a request of plain values and a
// recording reporter, no view, form or worker.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "compress/jobs.h"
#include "support/recording_reporter.h"
#include "support/scratch_dir.h"

namespace kelvara::testing {
namespace {

using Lines = std::vector<std::string>;

// The worked example: four lines, and the 16 bytes they compress to.
const std::string kWorkedText = "7:a\r\n3 10\r\n5 10\r\n6 11\r\n";
const std::string kWorkedFile("\x1B\x8E\x8C\x20\xA1\x98\x80\x62\x30\x05\x0C\x81\x43\x70\x54\x00", 16);

TEST(JobOperations, CompressionAndExpansionSayTheirLinesAndRoundTrip) {
  ScratchDir dir;
  const std::string in = dir.Write("in.txt", kWorkedText);
  const std::string packed = dir / "in.bin";
  RecordingReporter compression;
  EXPECT_EQ(RunCompression({in, packed, nullptr}, compression), RunOutcome::Completed);
  EXPECT_EQ(compression.said, (Lines{"log: Compression started " + in, "log: 4 lines processed",
                                     "log: Compression finished " + in}));
  EXPECT_EQ(ReadAll(packed), kWorkedFile);

  RecordingReporter expansion;
  const std::string out = dir / "out.txt";
  EXPECT_EQ(RunExpansion({packed, out, true}, expansion), RunOutcome::Completed);
  EXPECT_EQ(expansion.said, (Lines{"log: Expansion started " + packed, "log: 4 lines processed",
                                   "log: Expansion finished " + packed}));
  // 6 11 is stored as 12 at the base n 10, and comes back in the normalised form, with odd k.
  EXPECT_EQ(ReadAll(out), "7:a\r\n3 10\r\n5 10\r\n3 12\r\n");
  EXPECT_EQ(RunExpansion({packed, out, false}, expansion), RunOutcome::Completed);
  EXPECT_EQ(ReadAll(out), "7:a\r\n3 10\r\n5 10\r\n12 10\r\n");
}

TEST(JobOperations, AnAbortedCompressionIsACompleteShorterFile) {
  ScratchDir dir;
  const std::string in = dir.Write("in.txt", kWorkedText);
  const std::atomic<int> abort{1};
  RecordingReporter reporter;
  EXPECT_EQ(RunCompression({in, dir / "in.bin", &abort}, reporter), RunOutcome::Completed);
  EXPECT_EQ(reporter.said, (Lines{"log: Compression started " + in, "log: Compression aborted",
                                  "log: 2 lines processed", "log: Compression finished " + in}));
}

TEST(JobOperations, FailuresAreErrorLines) {
  ScratchDir dir;
  const std::string in = dir.Write("in.txt", "7:a\r\n3 10\r\nnot a k line\r\n");
  RecordingReporter reporter;
  EXPECT_EQ(RunCompression({in, dir / "in.bin", nullptr}, reporter), RunOutcome::EndedEarly);
  EXPECT_EQ(reporter.said,
            (Lines{"log: Compression started " + in, "error: Invalid line", "log: not a k line\n"}));

  const std::string damaged = dir.Write("damaged.bin", kWorkedFile.substr(0, 9));
  RecordingReporter expansion;
  EXPECT_EQ(RunExpansion({damaged, dir / "out.txt", true}, expansion), RunOutcome::EndedEarly);
  EXPECT_EQ(expansion.said,
            (Lines{"log: Expansion started " + damaged, "error: DecompressBuffer failed with code 16",
                   "error: GetBuffer failed"}));
}

// Each job checks its paths before it opens anything, as the file operations do: the input exists, the
// output is not the input, and an existing output is overwritten only after a Yes.
TEST(JobOperations, EachJobChecksItsPathsFirst) {
  using Job = std::function<RunOutcome(const std::string&, const std::string&, Reporter&)>;
  const struct {
    const char* name;
    std::string input;  // what the job reads
    Job run;
    const char* started;
  } jobs[] = {
      {"compress", kWorkedText,
       [](const std::string& in, const std::string& out, Reporter& reporter) {
         return RunCompression({in, out, nullptr}, reporter);
       },
       "log: Compression started "},
      {"expand", kWorkedFile,
       [](const std::string& in, const std::string& out, Reporter& reporter) {
         return RunExpansion({in, out, true}, reporter);
       },
       "log: Expansion started "},
  };
  for (const auto& job : jobs) {
    SCOPED_TRACE(job.name);
    ScratchDir dir;
    const std::string in = dir.Write("in", job.input);
    const std::string out = dir / "out";

    RecordingReporter missing;
    EXPECT_EQ(job.run(dir / "none", out, missing), RunOutcome::EndedEarly);
    EXPECT_EQ(missing.said, (Lines{"log: " + (dir / "none") + " - Vantrel input file 1 does not exist."}));
    EXPECT_FALSE(FileExists(out));

    // The same file under another spelling: refused before the question, the input untouched.
    RecordingReporter same;
    const std::string sameAsIn = dir / "./in";
    EXPECT_EQ(job.run(in, sameAsIn, same), RunOutcome::EndedEarly);
    EXPECT_EQ(same.said, (Lines{"error: *E* The output file " + sameAsIn +
                                " is the same file as the input file " + in + "; nothing was written."}));
    EXPECT_EQ(ReadAll(in), job.input);

    dir.Write("out", "old");
    const std::string question = "ask: File " + out + " already exists, overwrite it?";
    RecordingReporter declined;
    declined.answer = false;
    EXPECT_EQ(job.run(in, out, declined), RunOutcome::EndedEarly);
    EXPECT_EQ(declined.said, (Lines{question, "log: Run Aborted"}));
    EXPECT_EQ(ReadAll(out), "old");

    RecordingReporter confirmed;
    EXPECT_EQ(job.run(in, out, confirmed), RunOutcome::Completed);
    ASSERT_GE(confirmed.said.size(), 2u);
    EXPECT_EQ(confirmed.said[0], question);
    EXPECT_EQ(confirmed.said[1], job.started + in);
    EXPECT_NE(ReadAll(out), "old");
  }
}

}  // namespace
}  // namespace kelvara::testing
