// Compress then Expand, both on their worker threads: generated files of many blocks come back in
// normalised form or at the base n, blocks follow the layout rules, the largest block a difference line
// can complete is read back, and last lines without LF survive.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "compress/job_bench.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kelvara {
namespace {

using testing::DecodeBlocks;
using testing::JobBench;
using testing::ReadAll;

using Lines = std::vector<std::string>;

// An input file with what the compression must store and what the expansion must give back, worked
// out from the k values the generator chose rather than from the lines it wrote.
struct Generated {
  std::string input;
  std::string differences;  // the difference text, as the blocks hold it
  std::string normalised;   // the expansion, k lines in normalised output form
  std::string atBaseN;      // the expansion with "Do Not normalize output"
  int lines = 0;
};

Generated Generate(uint64_t seed, int kLines) {
  constexpr int32_t kBaseN = 100;
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  std::mt19937_64 random(seed);
  Generated g;
  const std::string stored = "314159:generated input\n1000001 100\n";
  g.input = stored;
  g.differences = stored;
  g.normalised = "314159:generated input\r\n1000001 100\r\n";
  g.atBaseN = g.normalised;
  g.lines = kLines + 2;

  int64_t previous = 1000001;
  for (int i = 0; i < kLines; ++i) {
    // The k at the base n: mostly ascending, with falls, negatives and the extremes of the range; steps
    // wrap in 64 bits as the differences do.
    const uint64_t r = random();
    int64_t k = previous;
    switch (r % 10) {
      case 0:
        k = static_cast<int64_t>(static_cast<uint64_t>(previous) - (r >> 8) % 3000000);
        break;
      case 1:
        k = -static_cast<int64_t>((r >> 8) % 1000000000000);
        break;
      case 2:
        k = static_cast<int64_t>(r >> 2);
        break;
      case 3: {
        const int64_t extremes[] = {kMin, kMax, 0, -1, kMin + 1, int64_t{1} << 62};
        k = extremes[(r >> 8) % 6];
        break;
      }
      default:
        k = static_cast<int64_t>(static_cast<uint64_t>(previous) + (r >> 8) % 100000 + 1);
        break;
    }

    // How the line writes it: at the base n, below it (taken as if at the base n), or as a smaller k
    // at a higher n whose shift gives k back. A shift of 64 or more gives 0.
    const uint64_t q = random();
    const int zeros = k == 0 ? 0 : std::countr_zero(static_cast<uint64_t>(k));
    int64_t written = k;
    int32_t n = kBaseN;
    switch (q % 4) {
      case 0:
        break;
      case 1:
        n = kBaseN - 1 - static_cast<int32_t>((q >> 8) % 50);
        break;
      default:
        if (k == 0) {
          written = static_cast<int64_t>((q >> 8) % 1000) * 2 + 1;
          n = kBaseN + 64 + static_cast<int32_t>((q >> 32) % 5);
        } else {
          const int shift = static_cast<int>((q >> 8) % static_cast<uint64_t>(zeros + 1));
          written = k >> shift;
          n = kBaseN + shift;
        }
        break;
    }
    g.input += std::to_string(written) + " " + std::to_string(n) + (i % 3 == 0 ? "\r\n" : "\n");
    g.differences +=
        std::to_string(static_cast<int64_t>(static_cast<uint64_t>(k) - static_cast<uint64_t>(previous))) +
        "\n";
    if (k > 0) {
      g.normalised += std::to_string(k >> zeros) + " " + std::to_string(kBaseN + zeros) + "\r\n";
    } else {
      g.normalised += std::to_string(k) + " " + std::to_string(kBaseN) + "\r\n";
    }
    g.atBaseN += std::to_string(k) + " " + std::to_string(kBaseN) + "\r\n";
    previous = k;
  }
  return g;
}

// Every block but the last ends with the first line that took it to 30000 bytes or more; no line is split.
void ExpectBlockLayout(const std::vector<std::string>& blocks) {
  ASSERT_FALSE(blocks.empty());
  for (size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE("block " + std::to_string(i));
    const std::string& block = blocks[i];
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(block.back(), '\n');
    if (i + 1 == blocks.size()) {
      EXPECT_LE(block.size(), 30020u);
      continue;
    }
    EXPECT_GE(block.size(), 30000u);
    const size_t lastLineStart = block.rfind('\n', block.size() - 2) + 1;
    EXPECT_LT(lastLineStart, 30000u);
  }
}

std::string Joined(const std::vector<std::string>& blocks) {
  std::string text;
  for (const std::string& block : blocks) text += block;
  return text;
}

TEST(RoundTripTest, GeneratedFilesComeBackInBothOutputForms) {
  for (const uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Generated g = Generate(seed, 20000);
    JobBench bench;
    const std::string in = bench.dir.Write("in.txt", g.input);
    const std::string compressed = bench.dir / "in.bin";
    const std::string count = std::to_string(g.lines) + " lines processed";
    EXPECT_EQ(bench.Compress(in, compressed),
              (Lines{"Compression started " + in, count, "Compression finished " + in}));

    const std::vector<std::string> blocks = DecodeBlocks(ReadAll(compressed));
    EXPECT_GE(blocks.size(), 4u);
    ExpectBlockLayout(blocks);
    EXPECT_EQ(Joined(blocks), g.differences);

    const std::string out = bench.dir / "out.txt";
    for (const bool noNormalize : {false, true}) {
      SCOPED_TRACE(noNormalize ? "at the base n" : "normalised");
      EXPECT_EQ(bench.Expand(compressed, out, noNormalize),
                (Lines{"Expansion started " + compressed, count, "Expansion finished " + compressed}));
      EXPECT_TRUE(bench.Succeeded());
      EXPECT_EQ(ReadAll(out), noNormalize ? g.atBaseN : g.normalised);
    }
  }
}

// The collected text stands at 29999 bytes when the 21-byte difference of the smallest 64-bit number
// arrives: the block is 30020 bytes, the most a block can hold, and must still be read back.
TEST(RoundTripTest, LargestBlockIsReadBack) {
  std::string input = "7:a\n0 10\n";  // 9 bytes of difference text
  std::string expected = "7:a\r\n0 10\r\n";
  int64_t k = 0;
  for (; k < 14995; ++k) {  // 14995 differences "1\n"
    input += std::to_string(k + 1) + " 10\n";
    const int zeros = std::countr_zero(static_cast<uint64_t>(k + 1));
    expected += std::to_string((k + 1) >> zeros) + " " + std::to_string(10 + zeros) + "\r\n";
  }
  const int64_t low = k + std::numeric_limits<int64_t>::min();  // difference -9223372036854775808
  input += std::to_string(low) + " 10\n5 10\n";
  expected += std::to_string(low) + " 10\r\n5 10\r\n";

  JobBench bench;
  const std::string in = bench.dir.Write("in.txt", input);
  const std::string compressed = bench.dir / "in.bin";
  bench.Compress(in, compressed);
  ASSERT_TRUE(bench.Succeeded());
  const std::vector<std::string> blocks = DecodeBlocks(ReadAll(compressed));
  ASSERT_EQ(blocks.size(), 2u);
  ASSERT_EQ(blocks[0].size(), 30020u);
  EXPECT_EQ(blocks[0].substr(29999), "-9223372036854775808\n");

  const std::string out = bench.dir / "out.txt";
  EXPECT_EQ(bench.Expand(compressed, out), (Lines{"Expansion started " + compressed, "14999 lines processed",
                                                  "Expansion finished " + compressed}));
  EXPECT_EQ(ReadAll(out), expected);
}

// Blocks that end exactly at 30000 bytes, and the text collected after the last full block.
TEST(RoundTripTest, BlockEndingAtExactly30000BytesAndNothingAfterIt) {
  // 9 bytes of stored lines, then 14994 differences "1\n" and one "11\n": 30000 bytes.
  std::string input = "7:a\n0 10\n";
  for (int k = 1; k <= 14994; ++k) input += std::to_string(k) + " 10\n";
  input += "15005 10\n";
  for (const bool more : {false, true}) {
    SCOPED_TRACE(more ? "one more line" : "nothing after it");
    JobBench bench;
    const std::string in = bench.dir.Write("in.txt", more ? input + "15006 10\n" : input);
    const std::string compressed = bench.dir / "in.bin";
    bench.Compress(in, compressed);
    const std::vector<std::string> blocks = DecodeBlocks(ReadAll(compressed));
    ASSERT_EQ(blocks.size(), more ? 2u : 1u);
    EXPECT_EQ(blocks[0].size(), 30000u);
    if (more) {
      EXPECT_EQ(blocks[1], "1\n");
    }

    const std::string out = bench.dir / "out.txt";
    bench.Expand(compressed, out, /*noNormalize=*/true);
    EXPECT_TRUE(bench.Succeeded());
    EXPECT_EQ(testing::WithoutCr(ReadAll(out)), more ? input + "15006 10\n" : input);
  }
}

// The header and the first k line are stored as lines of their own, ended even when they lost their
// end: a last line, or the first piece of a line longer than one read, whose rest is read as the next
// line. A stored line left open would swallow the difference line after it and lose a k.
TEST(RoundTripTest, StoredLinesComeBackEndedAndNoKIsLost) {
  struct Case {
    std::string input;
    std::string expanded;
  };
  const std::string longKLine = "5 10 " + std::string(384, 'y');  // one whole read
  const std::string longHeader = "1:" + std::string(387, 'h');
  const Case cases[] = {
      {"7:a\n3 10", "7:a\r\n3 10\r\n"},
      {"7:a\r\n3 10", "7:a\r\n3 10\r\n"},
      {"7:a\n3 10 x", "7:a\r\n3 10 x\r\n"},
      {"7:a\n3 10\n5 10", "7:a\r\n3 10\r\n5 10\r\n"},
      // The rest of the first k line, 40 at n 10, comes back as 5 at n 13; the k after it is not shifted.
      {"7:a\n" + longKLine + "40 10\n9 10\n", "7:a\r\n" + longKLine + "\r\n5 13\r\n9 10\r\n"},
      // The rest of a long header is the first k line.
      {longHeader + "5 10\n7 10\n", longHeader + "\r\n5 10\r\n7 10\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    JobBench bench;
    const std::string in = bench.dir.Write("in.txt", c.input);
    const std::string compressed = bench.dir / "in.bin";
    bench.Compress(in, compressed);
    ASSERT_TRUE(bench.Succeeded());
    const std::string out = bench.dir / "out.txt";
    bench.Expand(compressed, out);
    EXPECT_TRUE(bench.Succeeded());
    EXPECT_EQ(ReadAll(out), c.expanded);
  }
}

#ifndef _WIN32  // the output is a FIFO
// The expansion formats on two threads when one is ahead: while the formatter thread cannot write (the
// reader of the output waits before it reads), the thread that decodes formats the lines after it
// itself. Lines of every length, from either thread, come out once each and in order.
TEST(RoundTripTest, LinesFormattedOnBothThreadsComeOutInOrder) {
  const Generated g = Generate(4, 300000);  // several batches of values
  JobBench bench;
  const std::string in = bench.dir.Write("in.txt", g.input);
  const std::string compressed = bench.dir / "in.bin";
  bench.Compress(in, compressed);
  ASSERT_TRUE(bench.Succeeded());
  const std::string out = bench.dir / "out.fifo";
  ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
  std::string expanded;
  std::thread reader([&] {
    const int fd = ::open(out.c_str(), O_RDONLY);
    if (fd < 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    char buffer[65536];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
      expanded.append(buffer, static_cast<size_t>(got));
    ::close(fd);
  });
  const std::string count = std::to_string(g.lines) + " lines processed";
  EXPECT_EQ(bench.Expand(compressed, out),
            (Lines{"Expansion started " + compressed, count, "Expansion finished " + compressed}));
  reader.join();
  EXPECT_TRUE(expanded == g.normalised)
      << "expanded " << expanded.size() << " bytes, expected " << g.normalised.size();
}
#endif

}  // namespace
}  // namespace kelvara
