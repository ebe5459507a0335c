// Compressed files read as text inputs: what the reader hands over is what the expansion wrote, line
// for line, whatever the read block; damaged data is a read error that names the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "compress/compressed_input.h"
#include "compress/jobs.h"
#include "fileio/error_text.h"
#include "fileio/input_source.h"
#include "fileio/text_file.h"
#include "support/linux_only.h"
#include "support/recording_reporter.h"
#include "support/scratch_dir.h"

namespace kelvara {
namespace {

using testing::ReadAll;
using testing::RecordingReporter;
using testing::ScratchDir;

// Compressed inputs are recognised while a test of this file runs.
class CompressedInputTest : public ::testing::Test {
 protected:
  void SetUp() override { SetInputDecoder(&OpenCompressedInput); }
  void TearDown() override { SetInputDecoder(nullptr); }

  // Compresses `text` (a file's bytes) into `name`; returns its path.
  std::string Compressed(const std::string& text, const std::string& name) {
    const std::string in = dir_.Write(name + ".txt", text);
    RecordingReporter reporter;
    EXPECT_EQ(RunCompression({in, dir_ / name, nullptr}, reporter), RunOutcome::Completed)
        << ::testing::PrintToString(reporter.said);
    return dir_ / name;
  }

  // Every line TextFileC reads from `path`, with blocks of `blockSize` bytes, and its read error. With
  // `pauseEvery`, the reader rests a moment after that many lines each time.
  static std::vector<std::string> ReadLines(const std::string& path, size_t blockSize, int& error,
                                            std::string* errorText = nullptr, size_t pauseEvery = 0) {
    TextFileC in(path, blockSize);
    EXPECT_TRUE(in.OpenRead());
    std::vector<std::string> lines;
    for (std::string line; in.ReadLine(line) && !line.empty();) {
      lines.push_back(line);
      if (pauseEvery != 0 && lines.size() % pauseEvery == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    error = in.ReadError();
    if (errorText != nullptr) *errorText = in.ReadErrorText();
    return lines;
  }

  ScratchDir dir_;
};

// Random input files: ascending and descending k, n above the base n, CR LF and LF.
std::string RandomInput(std::mt19937_64& random) {
  std::string text = std::to_string(random() % 100000) + ":header\r\n";
  const int lines = static_cast<int>(random() % 3000);
  int64_t k = static_cast<int64_t>(random() % 1000);
  for (int i = 0; i < lines; ++i) {
    k += static_cast<int64_t>(random() % 400) - (random() % 5 == 0 ? 300 : 0);
    text += std::to_string(k) + " " + std::to_string(20 + random() % 3);
    text += random() % 4 == 0 ? "\n" : "\r\n";
  }
  return text;
}

TEST_F(CompressedInputTest, ReadsWhatTheExpansionWrote) {
  std::mt19937_64 random(20261217);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const std::string packed = Compressed(RandomInput(random), "in.kz");
    RecordingReporter reporter;
    ASSERT_EQ(RunExpansion({packed, dir_ / "expanded.txt", true}, reporter), RunOutcome::Completed);
    int plainError = 0;
    const std::vector<std::string> expected = ReadLines(dir_ / "expanded.txt", 1 << 18, plainError);
    ASSERT_EQ(plainError, 0);
    for (const size_t block : {size_t{1} << 18, size_t{7}, size_t{4096}}) {
      int error = 0;
      EXPECT_EQ(ReadLines(packed, block, error), expected) << "block " << block;
      EXPECT_EQ(error, 0);
    }
  }
}

// A file of many batches (compressed to `packed`), and the lines of its expansion.
class ManyBatchesTest : public CompressedInputTest {
 protected:
  void SetUp() override {
    CompressedInputTest::SetUp();
    std::string text = "5:many\r\n";
    int64_t k = 1;
    for (int i = 0; i < 120000; ++i)
      text += std::to_string(k += 2 + i % 97 * 1000) + (i % 7 == 0 ? " 21\r\n" : " 20\r\n");
    packed_ = Compressed(text, "many.kz");
    RecordingReporter reporter;
    ASSERT_EQ(RunExpansion({packed_, dir_ / "expanded.txt", true}, reporter), RunOutcome::Completed);
    int error = 0;
    expected_ = ReadLines(dir_ / "expanded.txt", 1 << 18, error);
    ASSERT_EQ(expected_.size(), 120001u);
  }

  std::string packed_;
  std::vector<std::string> expected_;
};

// The thread decoding ahead makes all of the lines (the reader rests) or some of them; a damaged file
// still gives its lines up to the damage.
TEST_F(ManyBatchesTest, EveryWayOfSharingTheLinesReadsTheSame) {
  struct Case {
    const char* name;
    size_t block;
    size_t pauseEvery;
  };
  int error = 0;
  for (const Case& c : {Case{"straight through", 1 << 18, 0}, Case{"resting reader", 1 << 18, 8000},
                        Case{"small blocks", 4096, 0}, Case{"tiny blocks, resting", 7, 30000}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadLines(packed_, c.block, error, nullptr, c.pauseEvery), expected_);
    EXPECT_EQ(error, 0);
  }

  // Damage after the middle: every line read is a line of the expansion, in order.
  std::string bytes = ReadAll(packed_);
  for (size_t i = bytes.size() * 3 / 4; i < bytes.size() * 3 / 4 + 8; ++i) bytes[i] = '\xff';
  const std::string damaged = dir_.Write("damaged.kz", bytes);
  for (const size_t pauseEvery : {size_t{0}, size_t{8000}}) {
    const std::vector<std::string> lines = ReadLines(damaged, 1 << 18, error, nullptr, pauseEvery);
    EXPECT_EQ(error, kDamagedInputError);
    ASSERT_GT(lines.size(), 60000u);
    ASSERT_LT(lines.size(), expected_.size());
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), expected_.begin()));
  }
}

// A pipe is decoded on the reader's own thread.
TEST_F(ManyBatchesTest, APipeReadsTheSame) {
  KELVARA_LINUX_ONLY("a FIFO");
#ifndef _WIN32
  const std::string fifo = dir_ / "in.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] { dir_.Write("in.fifo", ReadAll(packed_)); });
  int error = 0;
  EXPECT_EQ(ReadLines(fifo, 1 << 18, error), expected_);
  writer.join();
  EXPECT_EQ(error, 0);
#endif
}

TEST_F(CompressedInputTest, TextFilesAndEmptyFilesStayText) {
  for (const std::string text : {"", "100:a\r\n3 5\r\n", " 7:x\n", "\t9:y\n1 2\n"}) {
    const std::string path = dir_.Write("plain.txt", text);
    TextFileC in(path);
    ASSERT_TRUE(in.OpenRead());
    std::string all;
    for (std::string line; in.ReadLine(line) && !line.empty();) all += line;
    EXPECT_FALSE(in.IsDecoded());
    EXPECT_EQ(in.ReadError(), 0);
  }
}

TEST_F(CompressedInputTest, DamagedDataIsAReadErrorNamingTheFile) {
  std::string text = "5:big\r\n";
  for (int i = 0; i < 60000; ++i) text += std::to_string(2 * i + 1) + " 20\r\n";
  const std::string packed = Compressed(text, "in.kz");
  const std::string bytes = ReadAll(packed);
  std::string flipped = bytes;
  for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 8; ++i) flipped[i] = '\xff';
  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const Case& c : {Case{"cut.kz", bytes.substr(0, bytes.size() - 100)}, Case{"flipped.kz", flipped},
                        Case{"header-only.kz", bytes.substr(0, 5)}}) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.Write(c.name, c.bytes);
    int error = 0;
    std::string errorText;
    const std::vector<std::string> lines = ReadLines(path, 1 << 18, error, &errorText);
    EXPECT_EQ(error, kDamagedInputError);
    EXPECT_LT(lines.size(), 60001u);
    EXPECT_EQ(errorText.rfind(path + ": not a valid compressed Vantrel file: ", 0), 0u) << errorText;
  }
}

TEST_F(CompressedInputTest, RecognisedByTheFirstByteOnly) {
  EXPECT_TRUE(LooksCompressed("\x18\x98"));  // '1' shifted right: a header that starts with a digit
  EXPECT_TRUE(LooksCompressed("\x1a"));
  EXPECT_FALSE(LooksCompressed(""));
  EXPECT_FALSE(LooksCompressed("1:a"));
  EXPECT_FALSE(LooksCompressed("\r\n"));
  EXPECT_FALSE(LooksCompressed("\n"));
  EXPECT_FALSE(LooksCompressed("\t"));
}

}  // namespace
}  // namespace kelvara
