// The reader's fast paths against its slow one: vector scans, scan windows and block ends on large
// generated files, and reading without allocation once warm.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "fileio/line_break_scan.h"
#include "fileio/text_file.h"
#include "support/scratch_dir.h"

// The replacement pair below is matched; GCC cannot see that once it inlines the std::allocator calls.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts every allocation of the test program, so that a test can tell that a stretch of code made none.
namespace {
std::atomic<long> allocationCount{0};
}  // namespace

void* operator new(std::size_t size) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using kelvara::testing::ScratchDir;

// Lines of every kind in random order: mostly k lines, with blank, long and over-long lines, lone LFs,
// lone CRs, CR CR LF, tabs and NULs, and lines of many lengths so that breaks fall everywhere in
// the 64-byte chunks, the scan windows and the blocks.
std::string MixedText(size_t bytes, unsigned seed, bool onlyCleanLines) {
  std::mt19937 random(seed);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::string text;
  while (text.size() < bytes) {
    std::string body;
    const int kind = pick(20);
    if (kind < 12) {
      body = std::to_string(10000000000000000ULL + random()) + " " + std::to_string(pick(2000));
    } else if (kind < 14) {
      body = std::string(static_cast<size_t>(pick(900)), 'a' + static_cast<char>(pick(26)));
    } else if (kind < 16) {
      body = std::string(static_cast<size_t>(pick(70)), 'q');
    } else if (!onlyCleanLines && kind == 16) {
      body = "lone\rcr";
    } else if (!onlyCleanLines && kind == 17) {
      body = std::string("nul\0in line", 11);
    } else if (!onlyCleanLines && kind == 18) {
      body = "tab\there\r";  // with the CR LF below: CR CR LF
    }
    text += body;
    text += pick(4) == 0 ? "\n" : "\r\n";
  }
  return text;
}

std::vector<std::string> ReadToEnd(const std::string& path, size_t blockSize) {
  TextFileC file(path, blockSize);
  EXPECT_TRUE(file.OpenRead());
  std::vector<std::string> reads;
  std::string line;
  // A NUL at a line start reads as empty before the real end: stop only at the file's end.
  while (file.ReadLine(line) && (!line.empty() || file.BytesConsumed() < file.FileSize()))
    reads.push_back(line);
  EXPECT_EQ(file.ReadError(), 0);
  return reads;
}

// Block size 1 leaves nothing to the fast path; every other size must agree with it read for read.
TEST(TextReaderPaths, AllBlockSizesReadMixedTextAlike) {
  ScratchDir dir;
  const std::string path = dir.Write("mixed.txt", MixedText(700 * 1024, 7, false));
  const std::vector<std::string> reference = ReadToEnd(path, 1);
  ASSERT_GT(reference.size(), 10000u);
  for (size_t blockSize :
       {size_t{7}, size_t{64}, size_t{4099}, TextFileC::kDefaultBlockSize, size_t{1} << 20}) {
    EXPECT_TRUE(ReadToEnd(path, blockSize) == reference) << "block size " << blockSize;
  }
}

// For text without special characters the reads put together are the file with CR LF turned into
// LF, and each read is a whole line or a full 389-character piece of one.
TEST(TextReaderPaths, CleanTextReadsBackAsWritten) {
  ScratchDir dir;
  const std::string text = MixedText(600 * 1024, 11, true);
  const std::string path = dir.Write("clean.txt", text);
  std::string expected;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    expected += text[i];
  }
  std::string joined;
  for (const std::string& read : ReadToEnd(path, TextFileC::kDefaultBlockSize)) {
    ASSERT_TRUE(read.back() == '\n' || read.size() == TextFileC::kMaxReadChars) << read;
    joined += read;
  }
  EXPECT_TRUE(joined == expected);
}

// Every realisation of the scan against the plain one, on random bytes rich in CR and LF, for
// windows that start and end anywhere and blocks whose data ends at or after the window.
TEST(TextReaderPaths, VectorScansMatchThePlainScan) {
  using kelvara::detail::LineBreakScan;
  const LineBreakScan plain = kelvara::detail::ScanLineBreaksBytes();
  std::vector<std::pair<const char*, LineBreakScan>> scans = {
      {"sse2", kelvara::detail::ScanLineBreaksSse2()}, {"avx2", kelvara::detail::ScanLineBreaksAvx2()}};
  std::mt19937 random(3);
  const char alphabet[] = {'\r', '\n', '\r',   '\n',   'a', '7',    ' ',
                           '\0', '\t', '\x1A', '\x1F', ' ', '\x80', '\xFF'};
  std::vector<char> block(1000 + kelvara::kLineBreakScanPadding);
  std::vector<uint32_t> expected(1000 + kelvara::kLineBreakScanSlack);
  std::vector<uint32_t> actual(expected.size());
  for (int round = 0; round < 2000; ++round) {
    for (char& c : block) c = alphabet[random() % sizeof alphabet];
    const size_t dataEnd = 1 + random() % 1000;
    const size_t start = random() % dataEnd;
    const size_t end = start + random() % (dataEnd - start + 1);
    const size_t count = plain(block.data(), start, end, dataEnd, expected.data());
    for (const auto& [name, scan] : scans) {
      if (scan == nullptr) continue;
      ASSERT_EQ(scan(block.data(), start, end, dataEnd, actual.data()), count) << name << " round " << round;
      for (size_t i = 0; i < count; ++i) ASSERT_EQ(actual[i], expected[i]) << name << " round " << round;
    }
  }
}

TEST(TextReaderPaths, PlainScanFindsBreaksByTheRules) {
  // What lies past the data (here LFs) must not count: the byte after the last CR is unknown.
  const std::string text = std::string("ab\r\ncd\ref\tg\0h\r", 14) + std::string(64, '\n');
  std::vector<uint32_t> found(32);
  const size_t dataEnd = 14;
  found.resize(kelvara::detail::ScanLineBreaksBytes()(text.data(), 0, dataEnd, dataEnd, found.data()));
  // The CR of CR LF is left out; a lone CR, a tab, a NUL and a CR at the data's end are kept.
  EXPECT_EQ(found, (std::vector<uint32_t>{3, 6, 9, 11, 13}));
  // Within a longer block the LF after the window's end is data: the CR before it goes.
  found.resize(32);
  found.resize(kelvara::detail::ScanLineBreaksBytes()(text.data(), 0, dataEnd, dataEnd + 1, found.data()));
  EXPECT_EQ(found, (std::vector<uint32_t>{3, 6, 9, 11}));
}

TEST(TextReaderPaths, ReadingAllocatesNothingOnceWarm) {
  ScratchDir dir;
  const std::string path = dir.Write("mixed.txt", MixedText(300 * 1024, 5, false));
  TextFileC file(path);
  ASSERT_TRUE(file.OpenRead());
  std::string line;
  ASSERT_TRUE(file.ReadLine(line));
  const long before = allocationCount.load();
  size_t reads = 0;
  while (file.ReadLine(line) && file.BytesConsumed() < file.FileSize()) ++reads;
  EXPECT_EQ(allocationCount.load(), before) << "after " << reads << " reads";
  EXPECT_GT(reads, 1000u);
}

}  // namespace
