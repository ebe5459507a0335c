// TextWriter: LF to CR LF at every buffer size, large writes through the background thread, the
// sticky first error, the line-start state and decimal numbers across the int64 range.
#include "fileio/text_writer.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fileio/error_text.h"
#include "support/linux_only.h"
#include "support/scratch_dir.h"

namespace {

using kelvara::TextWriter;
using kelvara::testing::ReadAll;
using kelvara::testing::ScratchDir;

kelvara::os::FileHandle OpenForWriting(const std::string& path) {
  kelvara::os::FileHandle file;
  EXPECT_EQ(kelvara::os::OpenForWriting(path, file), 0) << path;
  return file;
}

// What the disk should hold for `text` written in text mode.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Text rich in LFs at every distance from each other, so that LFs fall at, before and after every
// buffer end, with runs of LFs and lines longer than small buffers.
std::string LineEndRichText(size_t bytes, unsigned seed) {
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < bytes) {
    const unsigned kind = random() % 8;
    if (kind == 0)
      text += std::string(1 + random() % 4, '\n');
    else if (kind == 1)
      text += std::string(random() % 300, 'w');
    else
      text += std::to_string(random()) + '\n';
  }
  return text;
}

// The same text handed to Write in pieces of random size (empty ones too) must come out the same at
// every buffer size: 1 and 2 put every CR LF across a buffer end, 7 and 64 move the ends around, and
// the default size takes the direct conversion path.
TEST(TextWriter, LineEndsConvertAcrossBufferEndsAndPieceBoundaries) {
  ScratchDir dir;
  const std::string text = LineEndRichText(40000, 17) + "no line end at the end";
  const std::string expected = WithCrLf(text);
  for (size_t bufferSize :
       {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{64}, TextWriter::kDefaultBufferSize}) {
    const std::string path = dir / ("out-" + std::to_string(bufferSize) + ".txt");
    TextWriter writer(OpenForWriting(path), bufferSize);
    std::mt19937 random(static_cast<unsigned>(bufferSize));
    for (size_t at = 0; at < text.size();) {
      const size_t piece = std::min<size_t>(random() % 40, text.size() - at);
      writer.Write(std::string_view(text).substr(at, piece));
      at += piece;
    }
    EXPECT_EQ(writer.BytesWritten(), expected.size()) << "buffer " << bufferSize;
    ASSERT_EQ(writer.Close(), 0) << "buffer " << bufferSize;
    EXPECT_TRUE(ReadAll(path) == expected) << "buffer " << bufferSize;
  }
}

// Lines made in place come out as the same lines copied in would, wherever a buffer ends: in the
// buffer where the longest line fits, in a line of its own where it does not.
TEST(TextWriter, LinesMadeInPlaceMatchLinesCopiedIn) {
  ScratchDir dir;
  std::mt19937 random(5);
  std::vector<std::string> lines;
  for (int i = 0; i < 3000; ++i) lines.push_back(std::string(random() % 20, static_cast<char>('a' + i % 26)));
  std::string expected;
  for (const std::string& line : lines) expected += line + "\r\n";
  for (size_t bufferSize :
       {size_t{1}, size_t{21}, size_t{22}, size_t{23}, size_t{100}, TextWriter::kDefaultBufferSize}) {
    const std::string path = dir / ("made-" + std::to_string(bufferSize) + ".txt");
    TextWriter writer(OpenForWriting(path), bufferSize);
    for (const std::string& line : lines) {
      writer.WriteLineMadeBy<20>([&](char* at) {
        std::copy(line.begin(), line.end(), at);
        return line.size();
      });
    }
    EXPECT_TRUE(writer.AtLineStart());
    ASSERT_EQ(writer.Close(), 0) << "buffer " << bufferSize;
    EXPECT_TRUE(ReadAll(path) == expected) << "buffer " << bufferSize;
  }
}

// Full buffers written by the caller's thread instead of the writer thread: the same bytes, in order,
// also across a flush in the middle.
TEST(TextWriter, BuffersWrittenOnTheCallersThreadComeOutTheSame) {
  ScratchDir dir;
  const std::string text = LineEndRichText(20000, 29);
  for (const size_t bufferSize : {size_t{1}, size_t{7}, TextWriter::kDefaultBufferSize}) {
    const std::string path = dir / ("caller-" + std::to_string(bufferSize) + ".txt");
    TextWriter writer(OpenForWriting(path), bufferSize);
    writer.WriteOnCallersThread();
    writer.Write(std::string_view(text).substr(0, 9000));
    ASSERT_EQ(writer.Flush(), 0);
    writer.Write(std::string_view(text).substr(9000));
    EXPECT_EQ(writer.BytesWritten(), WithCrLf(text).size()) << "buffer " << bufferSize;
    ASSERT_EQ(writer.Close(), 0) << "buffer " << bufferSize;
    EXPECT_TRUE(ReadAll(path) == WithCrLf(text)) << "buffer " << bufferSize;
  }
}

TEST(TextWriter, SmallCasesOfLineEnds) {
  struct Case {
    std::string text, disk;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"\n", "\r\n"},
      {"\n\n\n", "\r\n\r\n\r\n"},
      {"a\nb", "a\r\nb"},
      {"already\r\n", "already\r\r\n"},  // a CR before the LF is text: it stays, the LF still gets its own
      {"lone\rcr", "lone\rcr"},
  };
  ScratchDir dir;
  for (size_t bufferSize : {size_t{1}, size_t{2}, TextWriter::kDefaultBufferSize}) {
    for (const Case& c : cases) {
      const std::string path = dir / "out.txt";
      TextWriter writer(OpenForWriting(path), bufferSize);
      writer.Write(c.text);
      ASSERT_EQ(writer.Close(), 0);
      EXPECT_EQ(ReadAll(path), c.disk) << "buffer " << bufferSize << ", text '" << c.text << "'";
    }
  }
}

// Single writes of several buffers' worth, so that full buffers go to the background thread while
// the next fills: everything arrives once, in order.
TEST(TextWriter, LargeWritesArriveWholeAndInOrder) {
  ScratchDir dir;
  std::string block;
  for (int i = 0; block.size() < 3 * TextWriter::kDefaultBufferSize + 12345; ++i)
    block += std::to_string(i) + " 1000\n";
  const std::string path = dir / "out.txt";
  TextWriter writer(OpenForWriting(path));
  writer.Write("head\n");
  writer.Write(block);
  writer.Write(block);
  writer.WriteInt64(-1);
  const std::string expected = WithCrLf("head\n" + block + block) + "-1";
  EXPECT_EQ(writer.BytesWritten(), expected.size());
  ASSERT_EQ(writer.Close(), 0);
  EXPECT_EQ(writer.BytesWritten(), expected.size());
  const std::string disk = ReadAll(path);
  ASSERT_EQ(disk.size(), expected.size());
  EXPECT_TRUE(disk == expected);
}

// Many small hand-overs with a tiny buffer: Flush must wait for the background writes and add the rest.
TEST(TextWriter, FlushPutsEverythingOnDiskWhileTheWriterStaysOpen) {
  ScratchDir dir;
  const std::string path = dir / "out.txt";
  TextWriter writer(OpenForWriting(path), 16);
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    writer.WriteInt64(i);
    writer.Write(" 7\n");
    expected += std::to_string(i) + " 7\r\n";
  }
  ASSERT_EQ(writer.Flush(), 0);
  EXPECT_TRUE(ReadAll(path) == expected);
  writer.Write("more\n");
  ASSERT_EQ(writer.Close(), 0);
  EXPECT_TRUE(ReadAll(path) == expected + "more\r\n");
}

TEST(TextWriter, DestructionWithoutCloseStillWritesEverything) {
  ScratchDir dir;
  const std::string path = dir / "out.txt";
  {
    TextWriter writer(OpenForWriting(path), 5);
    writer.Write("first line\nsecond");
  }
  EXPECT_EQ(ReadAll(path), "first line\r\nsecond");
}

// /dev/full takes the open and refuses every write with ENOSPC. The error must come out of Flush and
// Close whether it happened on the caller's thread (a small output) or the background one (several
// buffers), and stay: later writes and calls do not clear it.
TEST(TextWriter, WriteErrorIsStickyAndReportedWithTheSystemText) {
  KELVARA_LINUX_ONLY("/dev/full");
  for (size_t bytes : {size_t{10}, 3 * TextWriter::kDefaultBufferSize}) {
    TextWriter writer(OpenForWriting("/dev/full"));
    writer.Write(std::string(bytes, 'x') + "\n");
    EXPECT_EQ(writer.Flush(), ENOSPC) << bytes << " bytes";
    EXPECT_EQ(writer.Error(), ENOSPC);
    writer.Write("after the error\n");
    EXPECT_EQ(writer.Flush(), ENOSPC);
    EXPECT_EQ(writer.Close(), ENOSPC);
    EXPECT_EQ(writer.Close(), ENOSPC) << "a second Close keeps the answer";
    EXPECT_EQ(kelvara::ErrorText(writer.Error()), "No space left on device");
  }
}

TEST(TextWriter, ErrorOnlyAtCloseStillSurfaces) {
  KELVARA_LINUX_ONLY("/dev/full");
  TextWriter writer(OpenForWriting("/dev/full"));
  writer.Write("pending in the buffer\n");
  EXPECT_EQ(writer.Error(), 0) << "nothing has reached the system yet";
  EXPECT_EQ(writer.Close(), ENOSPC);
}

TEST(TextWriter, WriteAfterCloseIsAnErrorNotSilence) {
  KELVARA_LINUX_ONLY("the C library's message texts");
  ScratchDir dir;
  const std::string path = dir / "out.txt";
  TextWriter writer(OpenForWriting(path));
  writer.Write("kept\n");
  ASSERT_EQ(writer.Close(), 0);
  writer.Write("lost\n");
  EXPECT_EQ(writer.Error(), EBADF);
  EXPECT_EQ(ReadAll(path), "kept\r\n");
}

// Each step is one call; the state after it must follow the last character written.
TEST(TextWriter, LineStartFollowsTheLastCharacter) {
  struct Step {
    const char* name;
    void (*write)(TextWriter&);
    bool atLineStart;
  };
  const std::vector<Step> steps = {
      {"Text", [](TextWriter& w) { w.Write("abc"); }, false},
      {"EmptyTextChangesNothing", [](TextWriter& w) { w.Write(""); }, false},
      {"TextEndingInLf", [](TextWriter& w) { w.Write("x\n"); }, true},
      {"EmptyTextAtLineStart", [](TextWriter& w) { w.Write(""); }, true},
      {"Number", [](TextWriter& w) { w.WriteInt64(-12); }, false},
      {"RawLf", [](TextWriter& w) { w.WriteRawByte('\n'); }, true},
      {"RawCr", [](TextWriter& w) { w.WriteRawByte('\r'); }, false},
      {"LfInsideText", [](TextWriter& w) { w.Write("a\nb"); }, false},
      {"LineOfText", [](TextWriter& w) { w.WriteLine("c"); }, true},
      {"TextWithoutLfScan", [](TextWriter& w) { w.WriteText("7"); }, false},
  };
  ScratchDir dir;
  const std::string path = dir / "out.txt";
  TextWriter writer(OpenForWriting(path), 3);
  EXPECT_TRUE(writer.AtLineStart()) << "a new writer";
  for (const Step& step : steps) {
    step.write(writer);
    EXPECT_EQ(writer.AtLineStart(), step.atLineStart) << step.name;
  }
  ASSERT_EQ(writer.Close(), 0);
  // The raw LF and CR go out unconverted.
  EXPECT_EQ(ReadAll(path), "abcx\r\n-12\n\ra\r\nbc\r\n7");
}

std::vector<int64_t> Int64Table() {
  std::vector<int64_t> values = {0,
                                 1,
                                 -1,
                                 9,
                                 -9,
                                 std::numeric_limits<int64_t>::max(),
                                 std::numeric_limits<int64_t>::min(),
                                 std::numeric_limits<int64_t>::min() + 1,
                                 std::numeric_limits<int32_t>::max(),
                                 std::numeric_limits<int32_t>::min(),
                                 int64_t{std::numeric_limits<uint32_t>::max()} + 1};
  // Every digit count, at both of its ends, for both signs.
  for (int64_t power = 10;; power *= 10) {
    for (int64_t value : {power - 1, power, power + 1}) {
      values.push_back(value);
      values.push_back(-value);
    }
    if (power > std::numeric_limits<int64_t>::max() / 10) break;
  }
  return values;
}

TEST(TextWriter, Int64ExtremesAreExact) {
  ScratchDir dir;
  const std::string path = dir / "out.txt";
  TextWriter writer(OpenForWriting(path));
  writer.WriteInt64(std::numeric_limits<int64_t>::min());
  writer.Write(" ");
  writer.WriteInt64(std::numeric_limits<int64_t>::max());
  writer.Write(" ");
  writer.WriteInt64(0);
  ASSERT_EQ(writer.Close(), 0);
  EXPECT_EQ(ReadAll(path), "-9223372036854775808 9223372036854775807 0");
}

// The whole table at buffer sizes that cut numbers at every digit, and at the default size.
TEST(TextWriter, Int64TableMatchesDecimalText) {
  const std::vector<int64_t> values = Int64Table();
  std::string expected;
  for (int64_t value : values) expected += std::to_string(value) + "\r\n";
  ScratchDir dir;
  for (size_t bufferSize : {size_t{1}, size_t{7}, size_t{19}, TextWriter::kDefaultBufferSize}) {
    const std::string path = dir / "numbers.txt";
    TextWriter writer(OpenForWriting(path), bufferSize);
    for (int64_t value : values) {
      writer.WriteInt64(value);
      writer.Write("\n");
    }
    ASSERT_EQ(writer.Close(), 0);
    EXPECT_EQ(ReadAll(path), expected) << "buffer " << bufferSize;
  }
}

}  // namespace
