// Reading the compressed block stream in runs of whole lines (DeliverableLines, SkipDeliveredText) hands
// out the same lines, stops at the same place and posts the same lines as one GetBuffer call per line,
// on whole, cut and damaged files; and the expansion job, which reads that way, counts and writes
// exactly the lines that GetBuffer hands out before a failure.
#include "compress/block_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compress/job_bench.h"
#include "fileio/bin_file.h"
#include "support/linux_only.h"
#include "support/recording_reporter.h"

namespace kelvara {
namespace {

using testing::CompressedFileOf;
using testing::JobBench;
using testing::LogLines;
using testing::ReadAll;
using testing::RecordingReporter;
using testing::WithoutCr;

using Lines = std::vector<std::string>;

struct Reading {
  Lines lines;          // handed out, LF included
  bool failed = false;  // the reading ended with a false result
  std::string last;     // the line of the false result
  Lines log;            // what the stream posted
  bool operator==(const Reading&) const = default;
};

void PrintTo(const Reading& r, std::ostream* os) {
  *os << r.lines.size() << " lines, " << (r.failed ? "failed" : "ended") << ", last \"" << r.last
      << "\", log";
  for (const std::string& line : r.log) *os << " [" << line << "]";
}

// How a run of lines is taken: all of it, only its first line, or its first half.
enum class Take { All, First, Half };

// Reads the file through the view: one GetBuffer call per line, or (with `take`) every run that
// DeliverableLines offers first, skipping what was taken.
Reading ReadStream(const std::string& path, const Take* take) {
  RecordingReporter reporter;
  CEBinFile file(path);
  std::string error;
  EXPECT_TRUE(file.sglReadOpen(error)) << error;
  Reading reading;
  const auto stream = std::make_unique<BlockStreamReader>(reporter);
  EXPECT_TRUE(stream->OpenBuffer(file));
  std::string line;
  for (;;) {
    const std::string_view run = take == nullptr ? std::string_view() : stream->DeliverableLines();
    if (!run.empty()) {
      EXPECT_EQ(run.back(), '\n');
      size_t end = run.size();
      if (*take == Take::First) end = run.find('\n') + 1;
      if (*take == Take::Half) {
        const size_t lf = run.rfind('\n', run.size() / 2);
        end = lf == std::string_view::npos ? run.size() : lf + 1;
      }
      for (size_t start = 0; start < end;) {
        const size_t lf = run.find('\n', start);
        reading.lines.emplace_back(run.substr(start, lf + 1 - start));
        start = lf + 1;
      }
      stream->SkipDeliveredText(static_cast<int32_t>(end));
      continue;
    }
    if (!stream->GetBuffer(line, file)) {
      reading.failed = true;
      reading.last = line;
      break;
    }
    if (line.empty()) break;
    reading.lines.push_back(line);
  }
  // The stream says nothing but error lines.
  for (const std::string& said : reporter.said) reading.log.push_back(said.substr(said.find(": ") + 2));
  return reading;
}

// k lines 1, 3, 5, ... at base n 10 with some long differences among the short ones, compressed by
// the job: several streams of full blocks.
std::string CompressedByTheJob(JobBench& bench, int lines) {
  std::string text = "7:a\n1 10\n";
  int64_t k = 1;
  for (int i = 1; i <= lines; ++i) {
    k += i % 97 == 0 ? 2000000000002 : 2;
    text += std::to_string(k) + " 10\n";
  }
  const std::string in = bench.dir.Write("generated.txt", text);
  const std::string out = bench.dir / "generated.bin";
  bench.Compress(in, out);
  return ReadAll(out);
}

// Where each stream of a compressed file begins.
std::vector<size_t> StreamStarts(const std::string& file) {
  std::vector<size_t> starts;
  size_t pos = 0;
  std::vector<uint8_t> window(DECODE_WINDOW);
  while (pos < file.size()) {
    starts.push_back(pos);
    int32_t decoded = 0;
    uint32_t used = 0;
    if (DecompressBuffer(window.data(), DECODE_WINDOW, decoded,
                         reinterpret_cast<const uint8_t*>(file.data()) + pos,
                         static_cast<uint32_t>(file.size() - pos), used, true) != 0) {
      break;
    }
    pos += used;
  }
  return starts;
}

TEST(BlockStreamTest, RunsOfLinesReadAsOneGetBufferPerLine) {
  JobBench maker;
  const std::string whole = CompressedByTheJob(maker, 120000);
  const std::vector<size_t> starts = StreamStarts(whole);
  ASSERT_GE(starts.size(), 5u);

  struct Case {
    std::string name;
    std::string file;
  };
  std::vector<Case> cases = {
      {"whole file", whole},
      {"empty file", ""},
      {"one short stream", CompressedFileOf("7:a\n3 10\n2\n-5\n")},
      {"last line without LF", CompressedFileOf("7:a\n3 10\n2\n5")},
      {"cut inside the last stream", whole.substr(0, whole.size() - 3)},
      {"cut inside the third stream", whole.substr(0, starts[2] + 100)},
      {"cut right after the second stream", whole.substr(0, starts[2])},
      {"cut one byte into the fourth stream", whole.substr(0, starts[3] + 1)},
  };
  std::string damaged = whole;
  damaged[starts[2] + 50] = static_cast<char>(damaged[starts[2] + 50] ^ 0x10);
  cases.push_back({"a damaged byte in the third stream", damaged});
  // A second block with no LF at all: the text ends inside a line that never ends.
  cases.push_back({"a block without LF", CompressedFileOf("7:a\n3 10\n" + std::string(29000, '1') + "\n") +
                                             CompressedFileOf(std::string(25000, '2'))});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobBench bench;
    const std::string path = bench.dir.Write("in.bin", c.file);
    const Reading oneByOne = ReadStream(path, nullptr);
    for (const Take take : {Take::All, Take::First, Take::Half}) {
      SCOPED_TRACE(static_cast<int>(take));
      EXPECT_EQ(ReadStream(path, &take), oneByOne);
    }
  }
}

TEST(BlockStreamTest, ExpansionWritesExactlyTheLinesHandedOutBeforeAFailure) {
  JobBench maker;
  const std::string whole = CompressedByTheJob(maker, 120000);
  const std::vector<size_t> starts = StreamStarts(whole);
  ASSERT_GE(starts.size(), 5u);
  for (const size_t cut : {starts[2] + 7, starts[3] + 1000, whole.size() - 1}) {
    SCOPED_TRACE(cut);
    JobBench bench;
    const std::string in = bench.dir.Write("cut.bin", whole.substr(0, cut));
    const Reading expected = ReadStream(in, nullptr);
    ASSERT_TRUE(expected.failed);
    ASSERT_EQ(expected.log.size(), 1u);

    const std::string out = bench.dir / "out.txt";
    EXPECT_EQ(
        bench.Expand(in, out, /*noNormalize=*/true),
        (Lines{"Expansion started " + in, expected.log[0],
               std::to_string(expected.lines.size()) + " lines processed", "Expansion finished " + in}));
    // At the base n every rebuilt line is the k line as the input had it: the output is the start of
    // the input, as many lines as GetBuffer handed out.
    const std::string written = WithoutCr(ReadAll(out));
    size_t lines = 0;
    for (const char ch : written) lines += ch == '\n' ? 1 : 0;
    EXPECT_EQ(lines, expected.lines.size());
    EXPECT_EQ(written, ReadAll(maker.dir / "generated.txt").substr(0, written.size()));
  }
}

// A compressed file cut short under the reader is no shorter whole file: the read that ends before the
// size it had at the open fails with a read error line, whatever the cut leaves decodable.
TEST(BlockStreamTest, AFileCutUnderTheReaderIsAReadError) {
  // Windows' sharing rule keeps any other program from writing the file while it is read.
  KELVARA_LINUX_ONLY("a compressed input that another program may shorten while it is read");
  // Differences that look random compress little: the file holds several blocks' worth of streams.
  JobBench maker;
  std::string text = "7:a\n1 10\n";
  uint64_t k = 1;
  for (uint64_t i = 1; i <= 40000; ++i) text += std::to_string(k += i * 2654435761u % 1000003) + " 10\n";
  maker.Compress(maker.dir.Write("in.txt", text), maker.dir / "in.bin");
  const std::string whole = ReadAll(maker.dir / "in.bin");
  ASSERT_GT(whole.size(), 3u * BLOCK_SIZE);
  const std::string path = maker.dir.Write("cut.bin", whole);
  CEBinFile file(path);
  std::string error;
  ASSERT_TRUE(file.sglReadOpen(error)) << error;
  RecordingReporter reporter;
  const auto stream = std::make_unique<BlockStreamReader>(reporter);
  ASSERT_TRUE(stream->OpenBuffer(file));
  std::string line;
  ASSERT_TRUE(stream->GetBuffer(line, file));
  EXPECT_EQ(line, "7:a\n");
  std::filesystem::resize_file(path, 2 * BLOCK_SIZE);
  while (stream->GetBuffer(line, file) && !line.empty()) {
  }
  EXPECT_EQ(reporter.said, Lines{"error: *E* Read error The file became shorter while it was read."});
}

}  // namespace
}  // namespace kelvara
