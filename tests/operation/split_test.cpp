// Split as a plain call: the part names, the shares over random files (whole lines, byte for byte), the
// edge cases of the counts, and that a run that does not complete leaves no part behind.
#include "operation/split.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/linux_only.h"
#include "support/recording_reporter.h"
#include "support/scratch_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kelvara::testing {
namespace {

using Lines = std::vector<std::string>;

// The files of `dir` whose names start with `prefix`, in name order.
Lines PartsIn(const ScratchDir& dir, const std::string& prefix) {
  Lines names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Lines of a text: each LF ends one, and a last one may lack it.
uint64_t CountLines(const std::string& text) {
  const uint64_t ends = static_cast<uint64_t>(std::count(text.begin(), text.end(), '\n'));
  return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

TEST(SplitPartName, FollowsGnuSplitNumericSuffixes) {
  struct Case {
    uint64_t index;
    int width;
    const char* name;
  };
  // The widening suffixes as GNU split -d -l 1 names the parts of a 10000-line file, and beyond.
  const Case cases[] = {{0, 0, "out00"},        {89, 0, "out89"},         {90, 0, "out9000"},
                        {989, 0, "out9899"},    {990, 0, "out990000"},    {1199, 0, "out990209"},
                        {9989, 0, "out998999"}, {9990, 0, "out99900000"}, {0, 2, "out00"},
                        {9, 2, "out09"},        {199, 3, "out199"},       {5, 4, "out0005"},
                        {123, 2, "out123"}};
  for (const Case& c : cases) EXPECT_EQ(SplitPartName("out", c.index, c.width), c.name) << c.index;
  EXPECT_EQ(SplitPartName("out", UINT64_MAX, 0).size(), 3 + 38u);  // no overflow at the far end

  // A fixed count of parts: the digits of the last index, at least 2.
  EXPECT_EQ(SplitSuffixWidth(1), 2);
  EXPECT_EQ(SplitSuffixWidth(10), 2);
  EXPECT_EQ(SplitSuffixWidth(100), 2);
  EXPECT_EQ(SplitSuffixWidth(101), 3);
  EXPECT_EQ(SplitSuffixWidth(200), 3);
}

// A random input: a header (sometimes longer than one read), k lines in CR LF, some of them longer
// than one read (around the read limit of 389 characters too), blank lines, and a last line that may
// lack its line end.
std::string RandomInput(std::mt19937_64& random, std::string& header) {
  header = "7:h" + std::string(random() % 4 == 0 ? 400 + random() % 500 : 0, 'h') + "\r\n";
  std::string text = header;
  const int count = static_cast<int>(random() % 40);
  for (int i = 0; i < count; ++i) {
    std::string line = std::to_string(random() % 100000) + " 10";
    switch (random() % 8) {
      case 0:
        line.resize(380 + random() % 20, ' ');
        break;  // 387, 388, 389, 390 ...
      case 1:
        line.resize(390 + random() % 900, 'x');
        break;  // two or more reads
      case 2:
        line.clear();
        break;
      default:
        break;
    }
    text += line;
    if (i + 1 < count || random() % 3 != 0) text += "\r\n";
  }
  return text;
}

TEST(SplitProperty, SharesPutTogetherAreTheInputsKLinesInTheCountsAsked) {
  std::mt19937_64 random(7031);
  for (int round = 0; round < 300; ++round) {
    ScratchDir dir;
    std::string header;
    const std::string input = RandomInput(random, header);
    const std::string body = input.substr(header.size());
    const uint64_t total = CountLines(body);
    SplitRequest request{dir.Write("in.txt", input), dir / "part", 0, 0};
    if (round % 2 == 0) {
      request.parts = 1 + random() % 7;
    } else {
      request.linesPerPart = 1 + random() % 5;
    }
    SCOPED_TRACE("round " + std::to_string(round) + ", parts " + std::to_string(request.parts) + ", lines " +
                 std::to_string(request.linesPerPart) + ", k lines " + std::to_string(total));
    RecordingReporter reporter;
    ASSERT_EQ(RunSplit(request, reporter), RunOutcome::Completed);

    // The shares asked for.
    std::vector<uint64_t> shares;
    if (request.parts != 0) {
      for (uint64_t i = 0; i < request.parts; ++i) {
        shares.push_back(total / request.parts + (i < total % request.parts ? 1 : 0));
      }
    } else {
      for (uint64_t left = total; left != 0; left -= std::min(left, request.linesPerPart)) {
        shares.push_back(std::min(left, request.linesPerPart));
      }
      if (shares.empty()) shares.push_back(0);  // the header alone
    }
    const int width = request.parts != 0 ? SplitSuffixWidth(request.parts) : 0;
    Lines names;
    Lines said{"log: Input Line 1 is " + header.substr(0, header.size() - 2), "snapshot"};
    std::string together;
    for (uint64_t i = 0; i < shares.size(); ++i) {
      const std::string path = SplitPartName(request.outPath, i, width);
      names.push_back(std::filesystem::path(path).filename().string());
      said.push_back("log: Wrote " + path + ", " + std::to_string(shares[i]) + " k lines");
      said.push_back("snapshot");
      const std::string part = ReadAll(path);
      ASSERT_EQ(part.substr(0, header.size()), header) << path;
      const std::string share = part.substr(header.size());
      EXPECT_EQ(CountLines(share), shares[i]) << path;
      together += share;
    }
    said.push_back("log: Split done, " + std::to_string(total) + " k lines in " +
                   std::to_string(shares.size()) + " files");
    EXPECT_EQ(PartsIn(dir, "part"), names);
    EXPECT_EQ(together, body);
    EXPECT_EQ(reporter.said, said);
  }
}

TEST(Split, FewerLinesThanPartsLeavesTheLastPartsWithTheHeaderAlone) {
  ScratchDir dir;
  // LF lines come out in CR LF; the last line keeps its missing line end.
  const SplitRequest request{dir.Write("in.txt", "5:a\n1 10\n2 10"), dir / "p", 4, 0};
  RecordingReporter reporter;
  EXPECT_EQ(RunSplit(request, reporter), RunOutcome::Completed);
  EXPECT_EQ(ReadAll(dir / "p00"), "5:a\r\n1 10\r\n");
  EXPECT_EQ(ReadAll(dir / "p01"), "5:a\r\n2 10");
  EXPECT_EQ(ReadAll(dir / "p02"), "5:a\r\n");
  EXPECT_EQ(ReadAll(dir / "p03"), "5:a\r\n");
  EXPECT_EQ(reporter.said.back(), "log: Split done, 2 k lines in 4 files");
}

TEST(Split, AnInputWithoutKLinesGivesOnePartByLines) {
  ScratchDir dir;
  const SplitRequest request{dir.Write("in.txt", "5:a\r\n"), dir / "p", 0, 10};
  RecordingReporter reporter;
  EXPECT_EQ(RunSplit(request, reporter), RunOutcome::Completed);
  EXPECT_EQ(PartsIn(dir, "p"), Lines{"p00"});
  EXPECT_EQ(ReadAll(dir / "p00"), "5:a\r\n");
  EXPECT_EQ(reporter.said.back(), "log: Split done, 0 k lines in 1 files");
}

TEST(Split, ANoToTheOverwriteQuestionLeavesNothingWritten) {
  ScratchDir dir;
  const std::string in = dir.Write("in.txt", "5:a\r\n1 10\r\n2 10\r\n3 10\r\n");
  {
    // By parts every name is asked about before any part is written.
    const std::string kept = dir.Write("a01", "kept\n");
    RecordingReporter reporter;
    reporter.answer = false;
    EXPECT_EQ(RunSplit({in, dir / "a", 3, 0}, reporter), RunOutcome::EndedEarly);
    EXPECT_EQ(reporter.said,
              (Lines{"log: Input Line 1 is 5:a", "snapshot",
                     "ask: File " + kept + " already exists, overwrite it?", "log: Split aborted."}));
    EXPECT_EQ(PartsIn(dir, "a"), Lines{"a01"});
    EXPECT_EQ(ReadAll(kept), "kept\n");
  }
  {
    // By lines each part is asked about when it is reached: the parts before it go again.
    const std::string kept = dir.Write("b01", "kept\n");
    RecordingReporter reporter;
    reporter.answer = false;
    EXPECT_EQ(RunSplit({in, dir / "b", 0, 1}, reporter), RunOutcome::EndedEarly);
    EXPECT_EQ(
        reporter.said,
        (Lines{"log: Input Line 1 is 5:a", "snapshot", "log: Wrote " + (dir / "b00") + ", 1 k lines",
               "snapshot", "ask: File " + kept + " already exists, overwrite it?", "log: Split aborted."}));
    EXPECT_EQ(PartsIn(dir, "b"), Lines{"b01"});
    EXPECT_EQ(ReadAll(kept), "kept\n");
  }
}

// Requests a stop at the first progress line, as a user would while the run goes on.
class StopAtProgress : public RecordingReporter {
 public:
  void Progress(uint32_t count, uint64_t bytesDone, uint64_t bytesTotal) override {
    RecordingReporter::Progress(count, bytesDone, bytesTotal);
    stop.Request();
  }
};

TEST(Split, AStoppedRunLeavesNoPart) {
  ScratchDir dir;
  std::string text = "5:a\r\n";
  for (int k = 1; k <= 250000; ++k) text += std::to_string(k) + " 10\r\n";
  const std::string in = dir.Write("in.txt", text);
  {
    // Part 00 is finished at line 125000, part 01 is being written at the next look, line 200000.
    StopAtProgress reporter;
    EXPECT_EQ(RunSplit({in, dir / "a", 2, 0}, reporter), RunOutcome::EndedEarly);
    EXPECT_EQ(reporter.said, (Lines{"log: Input Line 1 is 5:a", "snapshot", "progress: 100000",
                                    "log: Wrote " + (dir / "a00") + ", 125000 k lines", "snapshot"}));
    EXPECT_EQ(PartsIn(dir, "a"), Lines{});
  }
  {
    // By lines a stop is looked at before each part opens: asked before the start, no part is written.
    RecordingReporter reporter;
    reporter.stop.Request();
    EXPECT_EQ(RunSplit({in, dir / "b", 0, 30000}, reporter), RunOutcome::EndedEarly);
    EXPECT_EQ(reporter.said, (Lines{"log: Input Line 1 is 5:a", "snapshot"}));
    EXPECT_EQ(PartsIn(dir, "b"), Lines{});
  }
  {
    // Asked before it starts, a split by parts stops in its count.
    RecordingReporter reporter;
    reporter.stop.Request();
    EXPECT_EQ(RunSplit({in, dir / "c", 2, 0}, reporter), RunOutcome::EndedEarly);
    EXPECT_EQ(reporter.said, (Lines{"log: Input Line 1 is 5:a", "snapshot"}));
    EXPECT_EQ(PartsIn(dir, "c"), Lines{});
  }
}

TEST(Split, RefusesWhatItCannotDo) {
  ScratchDir dir;
  const std::string in = dir.Write("in00", "5:a\r\n1 10\r\n2 10\r\n");
  {
    RecordingReporter reporter;
    EXPECT_EQ(RunSplit({in, dir / "p", 0, 0}, reporter), RunOutcome::EndedEarly);
    EXPECT_EQ(reporter.said,
              Lines{"error: *E* Split needs either a count of parts or a count of lines per part"});
  }
  {
    // A part that would be the input: refused before anything is written.
    RecordingReporter reporter;
    EXPECT_EQ(RunSplit({in, dir / "in", 2, 0}, reporter), RunOutcome::EndedEarly);
    const std::string text =
        "*E* The output file " + in + " is the same file as the input file " + in + "; nothing was written.";
    EXPECT_EQ(reporter.said,
              (Lines{"log: Input Line 1 is 5:a", "snapshot", "alert: " + text, "error: " + text}));
    EXPECT_EQ(PartsIn(dir, "in"), Lines{"in00"});
    EXPECT_EQ(ReadAll(in), "5:a\r\n1 10\r\n2 10\r\n");
  }
  {
    RecordingReporter reporter;
    EXPECT_EQ(RunSplit({dir.Write("bad.txt", "no colon\r\n1 10\r\n"), dir / "p", 2, 0}, reporter),
              RunOutcome::EndedEarly);
    EXPECT_EQ(reporter.said, Lines{"log: Vantrel Input File line 1 is invalid format"});
    EXPECT_EQ(PartsIn(dir, "p"), Lines{});
  }
}

TEST(Split, ByPartsNeedsAFileAndByLinesReadsAPipe) {
  KELVARA_LINUX_ONLY("a FIFO");
#ifndef _WIN32
  ScratchDir dir;
  {
    RecordingReporter reporter;
    EXPECT_EQ(RunSplit({"/dev/null", dir / "p", 2, 0}, reporter), RunOutcome::EndedEarly);
    EXPECT_EQ(reporter.said, Lines{"error: *E* --parts needs an input file that can be read twice, not a "
                                   "pipe; --lines works on a pipe"});
  }
  const std::string fifo = dir / "in.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] { dir.Write("in.fifo", "5:a\r\n1 10\r\n2 10\r\n3 10\r\n"); });
  RecordingReporter reporter;
  EXPECT_EQ(RunSplit({fifo, dir / "p", 0, 2}, reporter), RunOutcome::Completed);
  writer.join();
  EXPECT_EQ(ReadAll(dir / "p00"), "5:a\r\n1 10\r\n2 10\r\n");
  EXPECT_EQ(ReadAll(dir / "p01"), "5:a\r\n3 10\r\n");
#endif
}

}  // namespace
}  // namespace kelvara::testing
