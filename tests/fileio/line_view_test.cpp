// Lines read without copying: ReadLineView hands over what ReadLine does, read for read, at every
// block size; TextWriter::WriteLine and LineCopier write a view as the string it stands for.
#include "fileio/line_view.h"

#include <gtest/gtest.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <random>
#include <string>
#include <vector>

#include "fileio/line_copier.h"
#include "fileio/text_file.h"
#include "fileio/text_writer.h"
#include "support/linux_only.h"
#include "support/scratch_dir.h"

namespace {

using kelvara::LineCopier;
using kelvara::LineView;
using kelvara::TextWriter;
using kelvara::testing::ReadAll;
using kelvara::testing::ScratchDir;

// k lines with everything the typical path must leave to the slow one: lone LFs and CRs, blank lines,
// NULs, lines of 388, 389 and 390 characters and longer, a CR at the end of a block, and a last line
// without its line end.
std::string AwkwardText(size_t bytes, unsigned seed) {
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < bytes) {
    switch (random() % 12) {
      case 0:
        text += "\r\n";
        break;
      case 1:
        text += std::to_string(random()) + " 7\n";
        break;
      case 2:
        text += std::to_string(random()) + "\r 7\r\n";
        break;
      case 3:
        text += std::string(386 + random() % 6, 'x') + "\r\n";
        break;
      case 4:
        text += std::string(random() % 900, 'y') + "\r\n";
        break;
      case 5:
        text += std::to_string(random()) + '\0' + "after NUL\r\n";
        break;
      case 6:
        text += "\r";
        break;
      default:
        text += std::to_string(random()) + " 100\r\n";
        break;
    }
  }
  return text + "12345 100";
}

// Every read until the file's end (a NUL at a line start reads as empty before it), as strings.
std::vector<std::string> ReadAllLines(const std::string& path, size_t blockSize) {
  TextFileC file(path, blockSize);
  EXPECT_TRUE(file.OpenRead());
  std::vector<std::string> reads;
  std::string line;
  while (file.ReadLine(line) && (!line.empty() || file.BytesConsumed() < file.FileSize()))
    reads.push_back(line);
  return reads;
}

std::vector<std::string> ReadAllViews(const std::string& path, size_t blockSize) {
  TextFileC file(path, blockSize);
  EXPECT_TRUE(file.OpenRead());
  std::vector<std::string> reads;
  LineView line;
  std::string spill;
  while (file.ReadLineView(line, spill) && (!line.empty() || file.BytesConsumed() < file.FileSize())) {
    EXPECT_EQ(line.text.find('\n'), std::string::npos);
    reads.push_back(line.ToString());
  }
  return reads;
}

TEST(LineView, ReadsAsReadLineAtEveryBlockSize) {
  ScratchDir dir;
  const std::string path = dir.Write("awkward.txt", AwkwardText(300 * 1024, 5));
  const std::vector<std::string> reference = ReadAllLines(path, TextFileC::kDefaultBlockSize);
  ASSERT_GT(reference.size(), 3000u);
  for (size_t blockSize :
       {size_t{1}, size_t{2}, size_t{7}, size_t{390}, size_t{4099}, TextFileC::kDefaultBlockSize}) {
    EXPECT_TRUE(ReadAllViews(path, blockSize) == reference) << "block size " << blockSize;
  }
}

// Runs of CR LF lines taken between single reads: split at their CR LFs, the runs and the single reads
// together must be the reads of ReadLine, and a run's bytes are the lines' disk form.
std::vector<std::string> ReadAllInRuns(const std::string& path, size_t blockSize, unsigned seed) {
  TextFileC file(path, blockSize);
  EXPECT_TRUE(file.OpenRead());
  std::mt19937 random(seed);
  std::vector<std::string> reads;
  std::string line;
  for (;;) {
    size_t count = 0;
    const size_t maxLines = random() % 4 == 0 ? 0 : 1 + random() % 50;
    const std::string_view run = file.ReadCrLfLines(maxLines, count);
    EXPECT_LE(count, maxLines);
    size_t lines = 0;
    for (size_t begin = 0; begin < run.size(); ++lines) {
      const size_t end = run.find("\r\n", begin);
      EXPECT_NE(end, std::string_view::npos);
      if (end == std::string_view::npos) break;
      reads.push_back(std::string(run.substr(begin, end - begin)) + "\n");
      begin = end + 2;
    }
    EXPECT_EQ(lines, count);
    if (count != 0) continue;
    if (!file.ReadLine(line) || (line.empty() && file.BytesConsumed() >= file.FileSize())) break;
    reads.push_back(line);
  }
  return reads;
}

TEST(CrLfLines, RunsAndSingleReadsReadAsReadLineAtEveryBlockSize) {
  ScratchDir dir;
  const std::string path = dir.Write("awkward.txt", AwkwardText(300 * 1024, 6));
  const std::vector<std::string> reference = ReadAllLines(path, TextFileC::kDefaultBlockSize);
  for (size_t blockSize : {size_t{1}, size_t{7}, size_t{390}, size_t{4099}, TextFileC::kDefaultBlockSize}) {
    EXPECT_TRUE(ReadAllInRuns(path, blockSize, 8) == reference) << "block size " << blockSize;
  }
}

// Only lines that ReadLine hands over whole and that end in CR LF are taken: not a lone LF, a lone
// CR, a NUL or a 0x1A, nor a line of 389 characters and more. The next read is the line it stopped at.
TEST(CrLfLines, StopsAtTheFirstLineOfAnyOtherKind) {
  ScratchDir dir;
  const std::string longLine(389, 'x');
  const struct {
    std::string text;  // after a first line, which fills the block
    std::string run;
    std::string next;  // ReadLine after the run
  } cases[] = {{"1 2\r\n3 4\n5 6\r\n", "1 2\r\n", "3 4\n"},
               {"\r\n\r\na\rb\r\n", "\r\n\r\n", "a\rb\n"},
               {std::string("1\r\n2\0\r\n", 7), "1\r\n", "2"},
               {"1\r\n\x1a"
                "2\r\n",
                "1\r\n", ""},
               {std::string(388, 'y') + "\r\n" + longLine + "\r\n", std::string(388, 'y') + "\r\n", longLine},
               {"last line\r\nno line end", "last line\r\n", "no line end"}};
  for (const auto& c : cases) {
    TextFileC file(dir.Write("case.txt", "first\r\n" + c.text));
    ASSERT_TRUE(file.OpenRead());
    std::string line;
    ASSERT_TRUE(file.ReadLine(line));
    size_t count = 0;
    EXPECT_EQ(file.ReadCrLfLines(100, count), c.run);
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, c.next);
  }
}

// A view lies in the read block: it must survive reads of another file, and the reads of its own file
// may only move on.
TEST(LineView, StaysValidUntilTheNextReadOfItsFile) {
  ScratchDir dir;
  const std::string a = dir.Write("a.txt", "first a\r\nsecond a\r\n");
  const std::string b = dir.Write("b.txt", "first b\r\n");
  TextFileC fileA(a);
  TextFileC fileB(b);
  ASSERT_TRUE(fileA.OpenRead());
  ASSERT_TRUE(fileB.OpenRead());
  LineView lineA, lineB;
  std::string spillA, spillB;
  ASSERT_TRUE(fileA.ReadLineView(lineA, spillA));
  ASSERT_TRUE(fileB.ReadLineView(lineB, spillB));
  ASSERT_TRUE(fileB.ReadLineView(lineB, spillB));
  EXPECT_TRUE(lineB.empty());
  EXPECT_EQ(lineA.ToString(), "first a\n");
  ASSERT_TRUE(fileA.ReadLineView(lineA, spillA));
  EXPECT_EQ(lineA.ToString(), "second a\n");
}

// Fills every new heap block with a pattern (glibc's M_PERTURB: the complement of the byte given), so
// that bytes nobody wrote show as that pattern instead of as the zeros of fresh pages.
// Elsewhere the heap is as the C library leaves it, and the test checks less.
class PerturbedHeap {
 public:
#ifdef __GLIBC__
  PerturbedHeap() { mallopt(M_PERTURB, 0xA5); }
  ~PerturbedHeap() { mallopt(M_PERTURB, 0); }
#else
  PerturbedHeap() {}
  ~PerturbedHeap() {}
#endif
  PerturbedHeap(const PerturbedHeap&) = delete;
  PerturbedHeap& operator=(const PerturbedHeap&) = delete;
};

// A parser loads kReadAhead bytes from a view's text, and the line-break scan whole chunks past the
// block's data: storage past the data, in the block and in the spill string, is initialised once by the
// reader (zero until a read puts data there), never left as it came from the heap.
TEST(LineView, BytesPastTheDataAreInitialised) {
  struct Case {
    const char* name;
    std::string text;
    size_t blockSize;
    int line;  // the line whose view is checked, from 1
  };
  const Case cases[] = {
      {"typical last line, small block", "7:a\n3 10\n", 4096, 2},
      {"typical last line, default block", "7:a\n3 10\n", TextFileC::kDefaultBlockSize, 2},
      {"line cut at a NUL, in the spill", std::string("7:a\nab\0cd\n", 10), 4096, 2},
      {"last line without LF, in the spill", "7:a\n3 10", 4096, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const std::string path = dir.Write("in.txt", c.text);
    PerturbedHeap perturbed;
    TextFileC file(path, c.blockSize);
    std::string spill;
    ASSERT_TRUE(file.OpenRead());
    LineView view;
    for (int i = 0; i < c.line; ++i) ASSERT_TRUE(file.ReadLineView(view, spill));
    // After the text and its line end (or the NUL after a line without one): zero, or a byte that an
    // earlier read of the file left there.
    for (size_t i = view.text.size() + 1; i < LineView::kReadAhead; ++i) {
      const char byte = view.text.data()[i];
      EXPECT_TRUE(byte == '\0' || c.text.find(byte) != std::string::npos) << "at " << i << ": " << int{byte};
    }
  }
}

TEST(LineView, UnopenedFileReadsFalseAndLeavesTheView) {
  TextFileC file("never opened");
  LineView line{"kept", true};
  std::string spill;
  EXPECT_FALSE(file.ReadLineView(line, spill));
  EXPECT_EQ(line.ToString(), "kept\n");
}

TEST(LineView, SplitsALineIntoTextAndLineEnd) {
  EXPECT_TRUE(LineView::Of("").empty());
  const LineView blank = LineView::Of("\n");
  EXPECT_FALSE(blank.empty());
  EXPECT_TRUE(blank.lf);
  EXPECT_EQ(blank.text, "");
  const LineView last = LineView::Of("12 3");
  EXPECT_FALSE(last.lf);
  EXPECT_EQ(last.text, "12 3");
  EXPECT_EQ(LineView::Of("12 3\n").ToString(), "12 3\n");
}

kelvara::os::FileHandle OpenForWriting(const std::string& path) {
  kelvara::os::FileHandle file;
  EXPECT_EQ(kelvara::os::OpenForWriting(path, file), 0) << path;
  return file;
}

// WriteLine must give what Write gives for the text and an LF, also where the line or its CR LF
// crosses a buffer end.
TEST(TextWriterWriteLine, WritesAsWriteWithAnLfAtEveryBufferSize) {
  ScratchDir dir;
  std::mt19937 random(3);
  std::vector<std::string> texts;
  for (int i = 0; i < 150; ++i) texts.push_back(std::string(random() % 70, static_cast<char>('a' + i % 26)));
  for (size_t bufferSize :
       {size_t{1}, size_t{2}, size_t{3}, size_t{17}, size_t{64}, TextWriter::kDefaultBufferSize}) {
    TextWriter viaWrite(OpenForWriting(dir / "write.txt"), bufferSize);
    TextWriter viaWriteLine(OpenForWriting(dir / "line.txt"), bufferSize);
    for (const std::string& text : texts) {
      viaWrite.Write(text + "\n");
      viaWriteLine.WriteLine(text);
      EXPECT_TRUE(viaWriteLine.AtLineStart());
    }
    ASSERT_EQ(viaWrite.Close(), 0);
    ASSERT_EQ(viaWriteLine.Close(), 0);
    EXPECT_EQ(ReadAll(dir / "line.txt"), ReadAll(dir / "write.txt")) << "buffer size " << bufferSize;
  }
}

TEST(TextWriterWriteLine, AfterCloseIsAnError) {
  KELVARA_LINUX_ONLY("the C library's message texts");
  ScratchDir dir;
  TextWriter writer(OpenForWriting(dir / "out.txt"));
  ASSERT_EQ(writer.Close(), 0);
  writer.WriteLine("late");
  EXPECT_EQ(writer.Error(), EBADF);
}

// The copier treats a view as the line it stands for: a line without its LF gets one before the next
// line, unless it is the first piece of a longer line.
TEST(LineCopierViews, CopiesViewsAsTheLinesTheyStandFor) {
  ScratchDir dir;
  const std::string piece(TextFileC::kMaxReadChars, 'p');
  const std::vector<std::string> lines = {"1 2\n", "\n",           "cut at NUL", "3 4\n",
                                          piece,   "rest of it\n", "last"};
  TextWriter strings(OpenForWriting(dir / "strings.txt"));
  TextWriter views(OpenForWriting(dir / "views.txt"));
  LineCopier viaStrings(strings);
  LineCopier viaViews(views);
  uint64_t read = 0;
  for (const std::string& line : lines) {
    ++read;
    viaStrings.Write(line, {1, read});
    viaViews.Write(LineView::Of(line), {1, read});
  }
  ASSERT_EQ(strings.Close(), 0);
  ASSERT_EQ(views.Close(), 0);
  const std::string expected = "1 2\r\n\r\ncut at NUL\r\n3 4\r\n" + piece + "rest of it\r\nlast";
  EXPECT_EQ(ReadAll(dir / "strings.txt"), expected);
  EXPECT_EQ(ReadAll(dir / "views.txt"), expected);
}

}  // namespace
