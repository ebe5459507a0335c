// DosObjC and TextFileC: the DOS text-mode reading rules, opening, closing and the existence test.
#include "fileio/text_file.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "fileio/error_text.h"
#include "support/linux_only.h"
#include "support/scratch_dir.h"

namespace {

using kelvara::testing::ReadAll;
using kelvara::testing::ScratchDir;

// `count` consecutive reads, each of which must succeed.
std::vector<std::string> ReadTimes(TextFileC& file, size_t count) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < count; ++i) {
    // EXPECT, not ASSERT, because a gtest ASSERT cannot be used in a function that returns a
    // value. A failed read is recorded and the loop goes on, so the result still has `count`
    // entries.
    EXPECT_TRUE(file.ReadLine(line)) << "read " << i;
    lines.push_back(line);
  }
  return lines;
}

std::string Xs(size_t count) { return std::string(count, 'x'); }

// `reads` leaves out the end of the data: the test adds the empty reads that follow it, so a case
// with no data, such as EmptyFile, has an empty list here.
struct ReadCase {
  const char* name;
  std::string bytes;               // the file on disk
  std::vector<std::string> reads;  // what the reads yield before the data ends
};

// The long cases turn on the limit of 389 characters for one read, LF included. 388 x and the LF
// fit; 389 x leave the LF to a read of its own; 800 x come as 389 + 389 + 22. In
// NulInLongLineCutsOnlyItsRead the first read takes 10 x, the NUL and 378 x, of which only the 10
// before the NUL are seen, and 400 - 378 = 22 are left for the next.
const std::vector<ReadCase>& ReadCases() {
  using namespace std::string_literals;
  // Bytes with a NUL need the `s` suffix, since a plain literal would end at the NUL when it
  // becomes a std::string. Some literals are split because a hex escape takes every hex digit
  // after it: "\x1A" followed directly by "cd" would be one escape.
  static const std::vector<ReadCase> cases = {
      {"CrLfLines", "12 1000\r\n13 1000\r\n", {"12 1000\n", "13 1000\n"}},
      {"LoneLfLines", "a\nb\n", {"a\n", "b\n"}},
      {"MixedLineEnds", "a\r\nb\nc\r\n", {"a\n", "b\n", "c\n"}},
      {"LastLineWithoutLineEnd", "a\r\nb", {"a\n", "b"}},
      {"EmptyFile", "", {}},
      {"BlankLinesAreLines", "\r\n\n\r\nx\r\n", {"\n", "\n", "\n", "x\n"}},
      {"LoneCrStaysText", "a\rb\r\n", {"a\rb\n"}},
      {"CrAtEndOfFileStaysCr", "a\r", {"a\r"}},
      {"CrBeforeCrLf", "a\r\r\n", {"a\r\n"}},
      {"CrBeforeCtrlZ", "a\r\x1A", {"a\r"}},
      {"CtrlZEndsFileMidLine",
       "ab\x1A"
       "cd\r\nef\r\n",
       {"ab"}},
      {"CtrlZAtLineStart", "ab\r\n\x1A\r\ncd\r\n", {"ab\n"}},
      {"Line388ArrivesWhole", Xs(388) + "\r\n", {Xs(388) + "\n"}},
      {"Line389SplitsBeforeLf", Xs(389) + "\r\n", {Xs(389), "\n"}},
      {"Line389WithLoneLf", Xs(389) + "\n", {Xs(389), "\n"}},
      {"Line390", Xs(390) + "\r\n", {Xs(389), "x\n"}},
      {"Line800InThreePieces", Xs(800) + "\r\nz\r\n", {Xs(389), Xs(389), Xs(22) + "\n", "z\n"}},
      {"LoneCrIsCharacter389", Xs(388) + "\rx\r\n", {Xs(388) + "\r", "x\n"}},
      {"CrThenCrLfAtLimit", Xs(388) + "\r\r\n", {Xs(388) + "\r", "\n"}},
      {"NulCutsTheRead", "ab\0cd\r\nef\r\n"s, {"ab", "ef\n"}},
      {"NulAtLineStartReadsEmpty", "\0abc\r\nef\r\n"s, {"", "ef\n"}},
      {"NulInLongLineCutsOnlyItsRead", Xs(10) + "\0"s + Xs(400) + "\r\n", {Xs(10), Xs(22) + "\n"}},
      {"OtherControlsAreText",
       "a\tb\x01\x1B\x1F"
       "c\r\n",
       {"a\tb\x01\x1B\x1F"
        "c\n"}},
      {"HighBytesAreText", "\xE9t\xE9 \xFF\r\n", {"\xE9t\xE9 \xFF\n"}},
  };
  return cases;
}

// The parameter pairs a case with a block size; Combine below runs every case at every size.
class ReadRules : public ::testing::TestWithParam<std::tuple<ReadCase, size_t>> {};

// Each case at block sizes that put every byte pair across a block end, and at the default size.
TEST_P(ReadRules, YieldsTheLinesThenEmptyReadsForever) {
  const auto& [testCase, blockSize] = GetParam();
  ScratchDir dir;
  TextFileC file(dir.Write("in.txt", testCase.bytes), blockSize);
  ASSERT_TRUE(file.OpenRead());

  std::vector<std::string> expected = testCase.reads;
  // The end of the data is a successful read of an empty string, not a failed one. Two of them are
  // expected, to show that the end stays the end when reading goes on.
  expected.insert(expected.end(), {"", ""});
  EXPECT_EQ(ReadTimes(file, expected.size()), expected);
  // An end at Ctrl-Z, before the last byte of the file, must not count as a read error either.
  EXPECT_EQ(file.ReadError(), 0);
}

INSTANTIATE_TEST_SUITE_P(TextFile, ReadRules,
                         ::testing::Combine(::testing::ValuesIn(ReadCases()),
                                            ::testing::Values(size_t{1}, size_t{2}, size_t{7},
                                                              TextFileC::kDefaultBlockSize)),
                         [](const auto& info) {
                           // The case name alone would repeat for each block size, and gtest wants
                           // unique names, hence for example EmptyFile_Block7.
                           return std::string(std::get<0>(info.param).name) + "_Block" +
                                  std::to_string(std::get<1>(info.param));
                         });

TEST(TextFile, ReadLineWithoutStreamFailsAndKeepsTheString) {
  ScratchDir dir;
  const std::string path = dir.Write("in.txt", "a\r\n");
  // The same string goes through all three parts without being set again, so a change made by any
  // failed read would show in every later check.
  std::string line = "untouched";

  // The file exists and has a line to give, so the read can fail only for want of an open stream.
  TextFileC neverOpened(path);
  EXPECT_FALSE(neverOpened.ReadLine(line));
  EXPECT_EQ(line, "untouched");

  TextFileC closed(path);
  ASSERT_TRUE(closed.OpenRead());
  closed.Close();
  EXPECT_FALSE(closed.IsOpen());
  EXPECT_FALSE(closed.ReadLine(line));
  EXPECT_EQ(line, "untouched");

  TextFileC failed(dir / "missing.txt");
  EXPECT_FALSE(failed.OpenRead());
  EXPECT_FALSE(failed.ReadLine(line));
  EXPECT_EQ(line, "untouched");
}

TEST(TextFile, OpenReadAgainStartsOverWithOneStream) {
  ScratchDir dir;
  TextFileC file(dir.Write("in.txt", "first\r\nsecond\r\n"));
  ASSERT_TRUE(file.OpenRead());
  std::string line;
  ASSERT_TRUE(file.ReadLine(line));
  ASSERT_TRUE(file.ReadLine(line));

  // No Close comes before this second open. Both lines have been read by now, so data or a
  // position kept from the first stream would show in the three reads below.
  ASSERT_TRUE(file.OpenRead());
  EXPECT_EQ(ReadTimes(file, 3), (std::vector<std::string>{"first\n", "second\n", ""}));
}

TEST(TextFile, ReadLineLeavesRoomForTheLongestRead) {
  ScratchDir dir;
  TextFileC file(dir.Write("in.txt", "a\r\n"));
  ASSERT_TRUE(file.OpenRead());
  std::string line;
  ASSERT_TRUE(file.ReadLine(line));
  // The line read is only two characters long, so this room cannot come from its content. No read
  // exceeds 389 characters, so a caller that reuses its string needs no further allocation.
  EXPECT_GE(line.capacity(), 400u);
}

TEST(TextFile, ProgressCountsConsumedBytesOfTheFile) {
  ScratchDir dir;
  // Blocks of 3 bytes put the first CR at the end of one block and its LF in the next. The count
  // must still be 4 after the first line: both line-end bytes are included, though the caller sees
  // only the LF, and bytes loaded beyond the line are not.
  TextFileC file(dir.Write("in.txt", "ab\r\ncd\r\n"), 3);
  ASSERT_TRUE(file.OpenRead());
  EXPECT_EQ(file.FileSize(), 8u);
  EXPECT_EQ(file.BytesConsumed(), 0u);
  std::string line;
  ASSERT_TRUE(file.ReadLine(line));
  EXPECT_EQ(file.BytesConsumed(), 4u);
  ASSERT_TRUE(file.ReadLine(line));
  EXPECT_EQ(file.BytesConsumed(), 8u);
}

struct OpenFailureCase {
  const char* name;
  bool forWriting;
  // A function rather than a string, because the scratch folder exists only once the test runs.
  std::string (*path)(const ScratchDir&);
  int errorNumber;
};

class OpenFailures : public ::testing::TestWithParam<OpenFailureCase> {};

TEST_P(OpenFailures, ReportTheSystemText) {
  KELVARA_LINUX_ONLY("the C library's message texts");
  const OpenFailureCase& testCase = GetParam();
  ScratchDir dir;
  TextFileC file(testCase.path(dir));
  EXPECT_FALSE(testCase.forWriting ? file.OpenWrite() : file.OpenRead());
  EXPECT_FALSE(file.IsOpen());
  std::string text;
  file.GetErrorText(text);
  EXPECT_EQ(text, kelvara::ErrorText(testCase.errorNumber));
  // The equality above would also hold if both sides fell back to the text for unknown errors;
  // this rules that out.
  EXPECT_NE(text, kelvara::kUnknownErrorText);
}

// Linux opens a directory for reading without complaint and fails only the first read with EISDIR.
// ReadDirectory therefore requires OpenRead itself to find this out and fail.
INSTANTIATE_TEST_SUITE_P(
    TextFile, OpenFailures,
    ::testing::Values(OpenFailureCase{"ReadMissingFile", false,
                                      [](const ScratchDir& d) { return d / "missing.txt"; }, ENOENT},
                      OpenFailureCase{"ReadDirectory", false,
                                      [](const ScratchDir& d) { return d.path().string(); }, EISDIR},
                      OpenFailureCase{"ReadEmptyPath", false, [](const ScratchDir&) { return std::string(); },
                                      ENOENT},
                      OpenFailureCase{"WriteDirectory", true,
                                      [](const ScratchDir& d) { return d.path().string(); }, EISDIR},
                      OpenFailureCase{"WriteInMissingFolder", true,
                                      [](const ScratchDir& d) { return d / "no/such/out.txt"; }, ENOENT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFile, OpenWriteEmptiesAnExistingFileAndCreatesAMissingOne) {
  ScratchDir dir;
  // Building the list writes old.txt but only names new.txt, so the loop meets one existing file
  // and one missing one.
  for (const std::string& path : {dir.Write("old.txt", "old content\r\n"), dir / "new.txt"}) {
    TextFileC file(path);
    ASSERT_TRUE(file.OpenWrite()) << path;
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Commit(), 0);
    EXPECT_TRUE(kelvara::testing::FileExists(path));
    EXPECT_EQ(ReadAll(path), "") << path;
  }
}

TEST(TextFile, WrittenLinesGetCrLfAndReadBackAsWritten) {
  ScratchDir dir;
  const std::string path = dir / "out.txt";
  TextFileC out(path);
  ASSERT_TRUE(out.OpenWrite());
  // The writer exists only while a stream is open for writing; a stream open for reading gives
  // null, as checked further down.
  ASSERT_NE(out.GetFile(), nullptr);
  out.GetFile()->Write("123:rest\n");
  out.GetFile()->WriteInt64(-5);
  out.GetFile()->Write(" 1000\nlast");
  // Commit closes the stream as well as reporting, with 0 for success and an errno value for
  // failure.
  EXPECT_EQ(out.Commit(), 0);
  EXPECT_FALSE(out.IsOpen());
  EXPECT_EQ(ReadAll(path), "123:rest\r\n-5 1000\r\nlast");

  TextFileC in(path);
  ASSERT_TRUE(in.OpenRead());
  EXPECT_EQ(in.GetFile(), nullptr);
  EXPECT_EQ(ReadTimes(in, 4), (std::vector<std::string>{"123:rest\n", "-5 1000\n", "last", ""}));
}

TEST(TextFile, CommitReportsAFailedWrite) {
  KELVARA_LINUX_ONLY("/dev/full");
  TextFileC out("/dev/full");
  ASSERT_TRUE(out.OpenWrite());
  out.GetFile()->Write("a line that cannot be stored\n");
  // The open succeeds, since /dev/full refuses only writes. The failure has to come out of Commit,
  // which closes the stream even then.
  EXPECT_EQ(out.Commit(), ENOSPC);
  EXPECT_FALSE(out.IsOpen());
}

TEST(TextFile, CloseOfAWriteStreamKeepsWhatWasWritten) {
  ScratchDir dir;
  const std::string path = dir / "out.txt";
  {
    TextFileC out(path);
    ASSERT_TRUE(out.OpenWrite());
    out.GetFile()->Write("a\n");
    // Close without Commit gives no result to check, but must still put the pending text on disk.
    // The writer is gone afterwards.
    out.Close();
    EXPECT_EQ(out.GetFile(), nullptr);
  }
  EXPECT_EQ(ReadAll(path), "a\r\n");
}

// Reading /proc/self/mem at offset 0 fails with EIO: a read error in the middle of an open stream.
TEST(TextFile, AReadErrorEndsTheDataButIsReported) {
  KELVARA_LINUX_ONLY("a file that fails to read");
  TextFileC file("/proc/self/mem");
  if (!file.OpenRead()) GTEST_SKIP() << "/proc/self/mem cannot be opened here";
  // To ReadLine a read error looks just like the end of the data: success with an empty string.
  // Only ReadError tells them apart, so a caller must ask it after the last read.
  EXPECT_EQ(ReadTimes(file, 2), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(file.ReadError(), EIO);
}

// A file cut short under the reader is not read as a shorter whole: its end, before the size it had
// at the open, is a read error. A file that grows is read to its end. Blocks of 8 bytes make the change
// come between two reads of the file.
TEST(TextFile, AFileCutUnderTheReaderIsAReadErrorOneThatGrowsIsReadToItsEnd) {
  ScratchDir dir;
  const std::string path = dir.Write("in.txt", "11\r\n22\r\n33\r\n44\r\n55\r\n66\r\n");
  {
    TextFileC file(path, 8);
    ASSERT_TRUE(file.OpenRead());
    EXPECT_EQ(ReadTimes(file, 1), (std::vector<std::string>{"11\n"}));
    // The first block already holds "11" and "22". Cutting the file to 12 of its 24 bytes leaves
    // "33" for the next block, and the end then comes at 12, short of the size at the open.
    std::filesystem::resize_file(path, 12);
    EXPECT_EQ(ReadTimes(file, 4), (std::vector<std::string>{"22\n", "33\n", "", ""}));
    EXPECT_EQ(file.ReadError(), kelvara::kFileShrankError);
    EXPECT_EQ(kelvara::ErrorText(file.ReadError()), "The file became shorter while it was read.");
  }
  {
    TextFileC file(path, 8);
    ASSERT_TRUE(file.OpenRead());
    EXPECT_EQ(ReadTimes(file, 1), (std::vector<std::string>{"11\n"}));
    // The file had 12 bytes at this second open and now has 16: "44" lies wholly beyond the old
    // size and must still be read.
    dir.Write("in.txt", "11\r\n22\r\n33\r\n44\r\n");
    EXPECT_EQ(ReadTimes(file, 4), (std::vector<std::string>{"22\n", "33\n", "44\n", ""}));
    EXPECT_EQ(file.ReadError(), 0);
  }
}

TEST(TextFile, NullPathIsEmpty) {
  // A std::string must not be built from a null pointer, so the constructor has to turn null into
  // an empty path itself.
  TextFileC file(static_cast<const char*>(nullptr));
  EXPECT_EQ(file.GetPath(), "");
  EXPECT_FALSE(file.Exists());
}

struct ExistsCase {
  const char* name;
  const char* path;  // relative to a folder holding data.txt, notes.md, sub/ and a dangling link
  bool exists;
};

class ExistsRule : public ::testing::TestWithParam<ExistsCase> {};

TEST_P(ExistsRule, FollowsTheDirectorySearch) {
  ScratchDir dir;
  dir.Write("data.txt", "x");
  dir.Write("notes.md", "x");
  std::filesystem::create_directory(dir.path() / "sub");
  const ExistsCase& testCase = GetParam();
#ifdef _WIN32
  // Symbolic links need a privilege on Windows: the dangling link is a POSIX case.
  if (std::string_view(testCase.name) == "DanglingLinkIsAnEntry") GTEST_SKIP();
#else
  // The target is never created. A test that followed the link would answer false, while a
  // directory search finds the entry itself.
  ASSERT_EQ(symlink((dir / "nowhere").c_str(), (dir / "dangling").c_str()), 0);
#endif

  // The empty path is passed as it is; joined to the folder it would no longer be empty.
  const std::string path = *testCase.path == '\0' ? std::string() : dir / testCase.path;
  EXPECT_EQ(DosObjC(path).Exists(), testCase.exists) << path;
}

INSTANTIATE_TEST_SUITE_P(DosObj, ExistsRule,
                         ::testing::Values(ExistsCase{"EmptyPath", "", false},
                                           ExistsCase{"File", "data.txt", true},
                                           ExistsCase{"Missing", "other.txt", false},
                                           ExistsCase{"Directory", "sub", true},
                                           ExistsCase{"DanglingLinkIsAnEntry", "dangling", true},
                                           ExistsCase{"StarMatches", "*.txt", true},
                                           ExistsCase{"StarMatchesNothing", "*.zip", false},
                                           ExistsCase{"QuestionMarkMatches", "dat?.txt", true},
                                           ExistsCase{"QuestionMarkIsOneCharacter", "da?.txt", false},
                                           ExistsCase{"WildcardInFolderPartFails", "s*/x", false},
                                           ExistsCase{"StarInEmptyFolderFindsDotEntries", "sub/*", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DosObj, WildcardWithoutFolderSearchesTheCurrentOne) {
  ScratchDir dir;
  dir.Write("only-here.csv", "x");
  // The current folder belongs to the whole process, so it is put back before the results are
  // checked and before the scratch folder goes out of scope.
  const std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path());
  const bool found = DosObjC("only-*.csv").Exists();
  const bool notFound = DosObjC("only-*.zip").Exists();
  std::filesystem::current_path(previous);
  EXPECT_TRUE(found);
  EXPECT_FALSE(notFound);
}

}  // namespace
