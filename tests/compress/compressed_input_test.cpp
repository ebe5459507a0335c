// Compressed files read as text inputs: what the reader hands over is what the expansion wrote, line
// for line, whatever the read block; damaged data is a read error that names the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "compress/block_stream.h"
#include "compress/compressed_input.h"
#include "compress/jobs.h"
#include "compress/lzw_codec.h"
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

  // Compresses `text` (a file's bytes) into `name`; returns its path. With `abort` set, the job is
  // aborted at its first k line after the stored ones.
  std::string Compressed(const std::string& text, const std::string& name, bool abort = false) {
    const std::string in = dir_.Write(name + ".txt", text);
    RecordingReporter reporter;
    const std::atomic<int> aborted{abort ? 1 : 0};
    EXPECT_EQ(RunCompression({in, dir_ / name, &aborted}, reporter), RunOutcome::Completed)
        << ::testing::PrintToString(reporter.said);
    return dir_ / name;
  }

  // How TextFileC reads a file: its lines, its read error and whether it was decoded.
  struct Reading {
    std::vector<std::string> lines;
    int error = 0;
    bool decoded = false;
  };
  static Reading Read(const std::string& path, size_t blockSize = size_t{1} << 18, bool readAhead = false) {
    TextFileC in(path, blockSize);
    if (readAhead) in.ReadAheadOnDisk();
    EXPECT_TRUE(in.OpenRead());
    Reading reading;
    for (std::string line; in.ReadLine(line) && !line.empty();) reading.lines.push_back(line);
    reading.error = in.ReadError();
    reading.decoded = in.IsDecoded();
    return reading;
  }
  // The same with no decoder installed: the file as text.
  static Reading ReadAsText(const std::string& path) {
    SetInputDecoder(nullptr);
    Reading reading = Read(path);
    SetInputDecoder(&OpenCompressedInput);
    return reading;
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

// A header line, then `count` k lines from `k` on in steps that grow, at n 20.
std::string KLines(const std::string& header, int count, int64_t k = 1) {
  std::string text = header + "\r\n";
  for (int i = 0; i < count; ++i) text += std::to_string(k += 2 + i % 97 * 1000) + " 20\r\n";
  return text;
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
  // Cut inside its first stream, or with bytes after its last one, it is no longer a file that
  // Compress writes, but it holds the 0x00 byte that no text holds, and starts as one: still damaged.
  const std::string small = ReadAll(Compressed("abc:def\r\n5 10\r\n6 10\r\n", "small.kz"));
  std::string lastByteSet = small;
  lastByteSet.back() = '\x01';
  const std::string varied = ReadAll(Compressed(KLines("cut:c", 60000), "varied.kz"));
  const std::string firstStreamCut = varied.substr(0, 2000);
  ASSERT_NE(firstStreamCut.find('\0'), std::string::npos);
  for (const Case& c :
       {Case{"cut.kz", bytes.substr(0, bytes.size() - 100)}, Case{"flipped.kz", flipped},
        Case{"first-stream-cut.kz", firstStreamCut}, Case{"byte-after.kz", small + "\n"},
        Case{"last-byte-cut.kz", small.substr(0, small.size() - 1)}, Case{"last-byte-set.kz", lastByteSet}}) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.Write(c.name, c.bytes);
    int error = 0;
    std::string errorText;
    const std::vector<std::string> lines = ReadLines(path, 1 << 18, error, &errorText);
    EXPECT_EQ(error, kDamagedInputError);
    EXPECT_LT(lines.size(), 60001u);
    EXPECT_EQ(errorText.rfind(path + ": not a valid compressed Vantrel file: ", 0), 0u) << errorText;
    EXPECT_TRUE(LooksCompressed(c.bytes));
  }
}

// Whatever its header starts with, and however its stored lines look, a file that Compress writes is
// read as its expansion.
TEST_F(CompressedInputTest, EveryFileCompressWritesIsRecognised) {
  struct Case {
    const char* name;
    std::string text;
    bool abort = false;
  };
  const std::string longHeader(TextFileC::kMaxReadChars, 'h');
  const Case cases[] = {
      {"a header that starts with a letter", "abc:def\r\n5 10\r\n6 10\r\n"},
      {"a header that starts with a capital", "P:1:2\r\n5 10\r\n6 10\r\n"},
      {"a header that starts with x and a digit", "x12:5\r\n5 10\r\n6 10\r\n"},
      {"a header that starts with a digit", "7:seven\r\n5 10\r\n6 10\r\n"},
      {"an empty header line", "\r\n5 10\r\n6 10\r\n"},
      {"a header of high bytes, a lone CR and a control character", "\xff\xfe\r\x01:z\r\n5 10\r\n"},
      {"a header as long as a read", longHeader.substr(1) + "\r\n5 10\r\n7 10\r\n"},
      {"a header longer than a read, its rest a k line", longHeader + "12 10\r\n13 10\r\n"},
      {"a first k line with signs, tabs and more after it", "q:r\r\n  +5\t-3 junk\r\n6 10\r\n"},
      {"differences at the ends of 64 bits",
       "z:1\r\n0 10\r\n-9223372036854775808 10\r\n0 10\r\n9223372036854775807 10\r\n-1 10\r\n"},
      {"the header and the first k line only", "only:1\r\n5 10\r\n"},
      {"no line end anywhere", "e:1\r\n5 10"},
      {"blocks of text, a header that starts with a letter", KLines("many:x", 60000)},
      {"an aborted compression", KLines("many:x", 60000), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string packed = Compressed(c.text, "in.kz", c.abort);
    EXPECT_TRUE(LooksCompressed(ReadAll(packed)));
    RecordingReporter reporter;
    ASSERT_EQ(RunExpansion({packed, dir_ / "expanded.txt", true}, reporter), RunOutcome::Completed);
    const Reading expanded = ReadAsText(dir_ / "expanded.txt");
    for (const size_t block : {size_t{1} << 18, size_t{7}}) {
      const Reading reading = Read(packed, block);
      EXPECT_TRUE(reading.decoded) << "block " << block;
      EXPECT_EQ(reading.error, 0) << "block " << block;
      EXPECT_EQ(reading.lines, expanded.lines) << "block " << block;
    }
  }
}

// Files that Compress does not write are text, every byte of them, also when they come close to a
// compressed file; and no text holds the 0x00 byte that every stream ends with.
TEST_F(CompressedInputTest, TextIsNeverTakenForCompressed) {
  const std::string big = ReadAll(Compressed(KLines("big:b", 60000), "big.kz"));
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"a text", "abc:def\r\n5 10\r\n6 10\r\n"},
      {"a text with a leading blank", " 7:x\n"},
      {"a text that starts with a tab", "\t9:y\n1 2\n"},
      {"a text that starts with control characters", "\x01\x02:x\r\n1 2\r\n"},
      {"a text that starts with Ctrl-Z", "\x1a"},
      {"a text longer than any stream", KLines("long:l", 60000)},
      {"a compressed file cut inside its first stream, before its first 0x00", big.substr(0, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a 0x00 byte these are text, whatever they came from.
    ASSERT_EQ(c.bytes.find('\0'), std::string::npos);
    EXPECT_FALSE(LooksCompressed(c.bytes));
    const std::string path = dir_.Write("plain.txt", c.bytes);
    const Reading text = ReadAsText(path);
    struct Way {
      size_t block;
      bool readAhead;
    };
    for (const Way way : {Way{size_t{1} << 18, false}, Way{7, false}, Way{4096, true}}) {
      const Reading reading = Read(path, way.block, way.readAhead);
      EXPECT_FALSE(reading.decoded) << "block " << way.block;
      EXPECT_EQ(reading.error, text.error) << "block " << way.block;
      EXPECT_EQ(reading.lines, text.lines) << "block " << way.block;
    }
  }
}

// The head is read only as far as it takes to tell: a text as soon as its bytes cannot start a stored
// text, a compressed file once its first stream ends and, when that holds less than a block of text,
// the file ends with it.
TEST_F(CompressedInputTest, TheHeadTellsAsSoonAsItCan) {
  EXPECT_EQ(RecogniseHead("abc:", false), HeadKind::kText);
  EXPECT_EQ(RecogniseHead("5:head\n1 20\n", false), HeadKind::kText);
  // Two bytes can start a stream whatever they are, as "1" and LF do.
  EXPECT_EQ(RecogniseHead("1\n", false), HeadKind::kUndecided);

  const std::string small = ReadAll(Compressed("abc:def\r\n5 10\r\n6 10\r\n", "small.kz"));
  for (size_t size = 0; size < small.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_EQ(RecogniseHead(small.substr(0, size), false), HeadKind::kUndecided);
    // Cut short, it is text unless it holds a 0x00 byte (and then damaged once its two stored lines are
    // there: DamagedDataIsAReadErrorNamingTheFile).
    if (small.substr(0, size).find('\0') == std::string::npos) {
      EXPECT_EQ(RecogniseHead(small.substr(0, size), true), HeadKind::kText);
    } else {
      EXPECT_NE(RecogniseHead(small.substr(0, size), true), HeadKind::kUndecided);
    }
  }
  EXPECT_EQ(RecogniseHead(small, false), HeadKind::kUndecided);
  EXPECT_EQ(RecogniseHead(small, true), HeadKind::kCompressed);
  EXPECT_EQ(RecogniseHead(small + "x", false), HeadKind::kCompressed);  // damaged after its stream
  EXPECT_EQ(RecogniseHead(std::string("abc:x\n1 2\n") + '\0', true), HeadKind::kText);

  // A first stream of a whole block is enough, whatever follows it.
  const std::string big = ReadAll(Compressed(KLines("big:b", 60000), "big.kz"));
  uint32_t stream = 0;
  {
    std::vector<uint8_t> text(DECODE_WINDOW);
    int32_t decoded = 0;
    ASSERT_EQ(DecompressBuffer(text.data(), DECODE_WINDOW, decoded,
                               reinterpret_cast<const uint8_t*>(big.data()), BLOCK_SIZE, stream, true),
              LZW_OK);
    ASSERT_GE(decoded, BLOCK_SIZE);
  }
  EXPECT_EQ(RecogniseHead(big.substr(0, stream - 1), false), HeadKind::kUndecided);
  EXPECT_EQ(RecogniseHead(big.substr(0, stream), false), HeadKind::kCompressed);
  EXPECT_EQ(RecogniseHead(big.substr(0, BLOCK_SIZE + 1), false), HeadKind::kCompressed);
}

#ifndef _WIN32
// SIGPIPE ignored while it lives: a reader that stops early makes a write fail, not the tests end.
class IgnoredSigpipe {
 public:
  IgnoredSigpipe() : previous_(std::signal(SIGPIPE, SIG_IGN)) {}
  ~IgnoredSigpipe() { std::signal(SIGPIPE, previous_); }
  IgnoredSigpipe(const IgnoredSigpipe&) = delete;
  IgnoredSigpipe& operator=(const IgnoredSigpipe&) = delete;

 private:
  void (*previous_)(int);
};

// Writes `bytes` into the FIFO at `path` in pieces of `piece` bytes, each a moment after the last.
void WriteInPieces(const std::string& path, const std::string& bytes, size_t piece) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  for (size_t at = 0; at < bytes.size(); at += piece) {
    const size_t count = std::min(piece, bytes.size() - at);
    ASSERT_EQ(::write(fd, bytes.data() + at, count), static_cast<ssize_t>(count));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::close(fd);
}
#endif

// On a pipe, a compressed file that comes in pieces is recognised, and a text is handed over as soon
// as it shows itself: its first lines are read while the writer waits for them.
TEST_F(CompressedInputTest, PipesInPieces) {
  KELVARA_LINUX_ONLY("a FIFO");
#ifndef _WIN32
  const std::string fifo = dir_ / "in.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const IgnoredSigpipe ignored;
  struct Case {
    const char* name;
    std::string packed;
    size_t piece;
  };
  const Case cases[] = {
      {"one stream, three bytes at a time", Compressed("abc:def\r\n5 10\r\n6 10\r\n", "small.kz"), 3},
      {"blocks, a header that starts with a letter", Compressed(KLines("many:x", 60000), "big.kz"), 4093},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingReporter reporter;
    ASSERT_EQ(RunExpansion({c.packed, dir_ / "expanded.txt", true}, reporter), RunOutcome::Completed);
    std::thread writer([&] { WriteInPieces(fifo, ReadAll(c.packed), c.piece); });
    const Reading reading = Read(fifo);
    writer.join();
    EXPECT_TRUE(reading.decoded);
    EXPECT_EQ(reading.error, 0);
    EXPECT_EQ(reading.lines, ReadAsText(dir_ / "expanded.txt").lines);
  }

  std::promise<void> twoLinesRead;
  std::future<void> readerGotThem = twoLinesRead.get_future();
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::string first = "abc:def\r\n5 10\r\n";
    EXPECT_EQ(::write(fd, first.data(), first.size()), static_cast<ssize_t>(first.size()));
    EXPECT_EQ(readerGotThem.wait_for(std::chrono::seconds(20)), std::future_status::ready)
        << "the text was held back";
    EXPECT_EQ(::write(fd, "6 10\r\n", 6), 6);
    ::close(fd);
  });
  TextFileC in(fifo);
  ASSERT_TRUE(in.OpenRead());
  std::vector<std::string> lines;
  for (std::string line; in.ReadLine(line) && !line.empty();) {
    lines.push_back(line);
    if (lines.size() == 2) twoLinesRead.set_value();
  }
  writer.join();
  EXPECT_FALSE(in.IsDecoded());
  EXPECT_EQ(lines, (std::vector<std::string>{"abc:def\n", "5 10\n", "6 10\n"}));
#endif
}

}  // namespace
}  // namespace kelvara
