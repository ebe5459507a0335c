// The file layer (os/file_system.h) as every system must realise it: names in any script, paths past
// Windows' MAX_PATH, sizes past 4 GiB, a failed read that is not an end of data, and identity through a
// second name.
#include "os/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fileio/bin_file.h"
#include "fileio/path_exists.h"
#include "fileio/same_file.h"
#include "fileio/text_file.h"
#include "support/scratch_dir.h"

#ifdef _WIN32
#include "os/win32/system_path.h"
#endif

namespace {

namespace fs = std::filesystem;
namespace os = kelvara::os;
using kelvara::testing::ScratchDir;

// The core's paths are UTF-8; a std::filesystem path built from a plain string would not be on Windows.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
fs::path FromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

// Latin, the euro sign and CJK: each takes a different number of UTF-8 bytes.
constexpr const char* kName = "\xc3\xa4pfel \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac.txt";

TEST(FileSystem, NonAsciiNamesWorkInEveryCall) {
  ScratchDir dir;
  const std::string folder = Utf8(dir.path());
  const std::string path = folder + "/" + kName;
  {
    TextFileC out(path);
    ASSERT_TRUE(out.OpenWrite());
    out.GetFile()->Write("a line\n");
    ASSERT_EQ(out.Commit(), 0);
  }
  EXPECT_TRUE(fs::is_regular_file(FromUtf8(path))) << "the name on disk is the one given";
  TextFileC in(path);
  ASSERT_TRUE(in.OpenRead());
  std::string line;
  EXPECT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "a line\n");

  EXPECT_TRUE(kelvara::PathExists(path));
  EXPECT_TRUE(kelvara::PathExists(folder + "/\xc3\xa4pfel*"));
  EXPECT_TRUE(kelvara::PathExists(folder + "/?pfel*"));  // one wildcard for the two-byte letter

  const std::string bin = folder + "/\xe6\x97\xa5.bin";
  CEBinFile writer(bin);
  std::string errorText;
  ASSERT_TRUE(writer.sglWriteOpenNew(errorText)) << errorText;
  ASSERT_EQ(writer.Close(), 0);
  CEBinFile reader(bin);
  EXPECT_TRUE(reader.sglReadOpen(errorText)) << errorText;

  // A second name of one file is the same file; a name beside it is not.
  const std::string second = folder + "/\xe2\x82\xac second name.txt";
  fs::create_hard_link(FromUtf8(path), FromUtf8(second));
  EXPECT_TRUE(kelvara::NameSameFile(path, second));
  EXPECT_FALSE(kelvara::NameSameFile(path, bin));
}

// A path of more than 400 characters, absolute and relative to a deep current folder, in every call
// that takes a path (Windows' plain form stops at 260).
TEST(FileSystem, LongPathsWorkInEveryCall) {
  ScratchDir dir;
  fs::path deep = dir.path();
  for (int i = 1; i <= 14; ++i) deep /= "a-folder-with-a-long-name-" + std::to_string(i);
  fs::create_directories(deep);
  const std::string folder = Utf8(deep);
  ASSERT_GT(folder.size(), 400u);
  const std::string path = folder + "/out.txt";

  for (int round = 0; round < 2; ++round) {  // the second makes the file anew over the first
    os::FileHandle file;
    ASSERT_EQ(os::CreateNew(path, file), 0);
    ASSERT_EQ(os::WriteAll(file, "7:a\n", 4), 0);
    ASSERT_EQ(os::Close(file), 0);
  }
  EXPECT_TRUE(kelvara::PathExists(path));
  EXPECT_TRUE(kelvara::PathExists(folder + "/out.*"));
  EXPECT_FALSE(kelvara::PathExists(folder + "/missing.txt"));
  os::FileHandle file;
  ASSERT_EQ(os::OpenForWriting(path, file), 0);
  ASSERT_EQ(os::WriteAll(file, "7:b\n", 4), 0);
  ASSERT_EQ(os::Close(file), 0);
  ASSERT_EQ(os::OpenForReading(path, os::ReadSharing::kReadersOnly, file), 0);
  char back[8] = {};
  EXPECT_EQ(os::Read(file, back, sizeof back).bytes, 4u);
  EXPECT_EQ(std::string(back), "7:b\n");
  os::FileId byHandle;
  EXPECT_EQ(os::Identify(file, byHandle), 0);
  ASSERT_EQ(os::Close(file), 0);

  // The same file through a relative path with a '..' in it, from a deep current folder.
  const fs::path previous = fs::current_path();
  fs::current_path(deep.parent_path());
  const std::string relative =
      "../" + Utf8(deep.parent_path().filename()) + "/" + Utf8(deep.filename()) + "/out.txt";
  os::FileId byPath;
  EXPECT_EQ(os::Identify(relative, byPath), 0);
  EXPECT_TRUE(byPath == byHandle);
  EXPECT_TRUE(kelvara::NameSameFile(relative, path));
  fs::current_path(previous);
}

#ifdef _WIN32
// Which paths get the extended form, and how it is made.
TEST(FileSystem, LongPathsTakeTheExtendedForm) {
  const std::string name(300, 'x');
  struct Case {
    std::string path;
    std::wstring expected;
  } cases[] = {
      {"C:\\short\\name.txt", L"C:\\short\\name.txt"},
      {"C:\\" + name, L"\\\\?\\C:\\" + std::wstring(300, L'x')},
      {"C:/dir/./sub/../" + name, L"\\\\?\\C:\\dir\\" + std::wstring(300, L'x')},
      {"\\\\server\\share\\" + name, L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'x')},
      {"\\\\?\\C:\\" + name, L"\\\\?\\C:\\" + std::wstring(300, L'x')},
      {"\\\\.\\pipe\\" + name, L"\\\\.\\pipe\\" + std::wstring(300, L'x')},
      {"NUL", L"NUL"},
      {"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(kelvara::os::win32::SystemPath(c.path) == c.expected) << c.path;
  }
}
#endif

// Sizes are 64-bit everywhere: a file of 5 GiB and a few bytes (sparse where the file system allows).
TEST(FileSystem, SizePastFourGiB) {
  ScratchDir dir;
  const std::string path = Utf8(dir.path()) + "/big.bin";
  constexpr std::uint64_t kSize = (std::uint64_t{5} << 30) + 3;
  {
    os::FileHandle file;
    ASSERT_EQ(os::CreateNew(path, file), 0);
    ASSERT_EQ(os::Close(file), 0);
    EXPECT_FALSE(file.IsValid());
  }
  fs::resize_file(FromUtf8(path), kSize);
  os::FileHandle file;
  ASSERT_EQ(os::OpenForReading(path, os::ReadSharing::kReadersOnly, file), 0);
  std::uint64_t size = 0;
  EXPECT_EQ(os::Size(file, size), 0);
  EXPECT_EQ(size, kSize);
  EXPECT_EQ(os::Close(file), 0);
  EXPECT_EQ(os::Close(file), 0) << "closing a closed handle is harmless";
}

// Bytes come back as written, the end of the file reads as no bytes and no error, and a read the
// system refuses (a handle opened for writing only) is an error, never an end of data.
TEST(FileSystem, ReadsEndCleanlyAndFailLoudly) {
  ScratchDir dir;
  const std::string path = Utf8(dir.path()) + "/data.bin";
  std::string bytes;
  for (int i = 0; bytes.size() < 3 * 1024 * 1024 + 17; ++i) bytes += static_cast<char>(i * 31 + i / 256);
  os::FileHandle out;
  ASSERT_EQ(os::OpenForWriting(path, out), 0);
  EXPECT_EQ(os::WriteAll(out, bytes.data(), bytes.size()), 0);
  char probe[16];
  const os::ReadResult refused = os::Read(out, probe, sizeof probe);
  EXPECT_NE(refused.error, 0);
  EXPECT_EQ(refused.bytes, 0u);
  ASSERT_EQ(os::Close(out), 0);

  os::FileHandle in;
  ASSERT_EQ(os::OpenForReading(path, os::ReadSharing::kAny, in), 0);
  std::string back;
  std::string chunk(100000, '\0');
  for (;;) {
    const os::ReadResult got = os::Read(in, chunk.data(), chunk.size());
    ASSERT_EQ(got.error, 0);
    if (got.interrupted) continue;
    if (got.bytes == 0) break;
    back.append(chunk.data(), got.bytes);
  }
  EXPECT_TRUE(back == bytes);
  EXPECT_EQ(os::Close(in), 0);
}

// A file goes, under a name of any script; a folder and a missing name stay refused; through a link the
// file written, its target, goes (Linux: links need privileges on Windows).
TEST(FileSystem, RemoveFileRemovesOnlyAFile) {
  ScratchDir dir;
  const std::string folder = Utf8(dir.path());
  const std::string path = folder + "/" + kName;
  dir.Write("plain.txt", "x");
  std::filesystem::rename(dir.path() / "plain.txt", FromUtf8(path));
  EXPECT_EQ(os::RemoveFile(path), 0);
  EXPECT_FALSE(fs::exists(FromUtf8(path)));
  EXPECT_NE(os::RemoveFile(path), 0);
  EXPECT_NE(os::RemoveFile(folder), 0);
  EXPECT_TRUE(fs::is_directory(dir.path()));
#ifndef _WIN32
  const std::string target = dir.Write("target.txt", "x");
  fs::create_symlink(target, dir.path() / "link.txt");
  EXPECT_EQ(os::RemoveFile(dir / "link.txt"), 0);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_NE(os::RemoveFile("/dev/null"), 0);
  EXPECT_TRUE(fs::exists("/dev/null"));
#endif
}

TEST(FileSystem, CreateExclusiveNeverTakesAnExistingFileAndRemoveFileDeletes) {
  ScratchDir dir;
  const std::string path = dir.Write("kept.txt", "old");
  os::FileHandle file;
  EXPECT_EQ(os::CreateExclusive(path, file), os::AlreadyExists());
  EXPECT_EQ(kelvara::testing::ReadAll(path), "old");
  const std::string fresh = dir / "fresh.txt";
  ASSERT_EQ(os::CreateExclusive(fresh, file), 0);
  ASSERT_EQ(os::WriteAll(file, "new", 3), 0);
  ASSERT_EQ(os::Close(file), 0);
  EXPECT_EQ(kelvara::testing::ReadAll(fresh), "new");
  EXPECT_EQ(os::RemoveFile(fresh), 0);
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_NE(os::RemoveFile(fresh), 0);
}

// The names Windows keeps for its devices, whatever the folder, case, extension or trailing blanks;
// names that only look like them are files.
TEST(FileSystem, IsDeviceNameKnowsTheReservedNames) {
  for (const char* name :
       {"NUL", "nul", "aux.txt", "Con.log.txt", "dir/PRN", "C:\\x\\com1", "LPT9.dat", "nul ", "C:AUX"}) {
    EXPECT_TRUE(os::IsDeviceName(name)) << name;
  }
  for (const char* name :
       {"null", "auxiliary.txt", "com0", "com10", "lpt", "x.nul", "nul/file.txt", "CONIN", ""}) {
    EXPECT_FALSE(os::IsDeviceName(name)) << name;
  }
}

TEST(FileSystem, FolderOfKeepsTheLastSeparator) {
  EXPECT_EQ(os::FolderOf("name.txt"), "");
  EXPECT_EQ(os::FolderOf("dir/name.txt"), "dir/");
  EXPECT_EQ(os::FolderOf("/a/b/name.txt"), "/a/b/");
#ifdef _WIN32
  EXPECT_EQ(os::FolderOf("C:\\dir\\name.txt"), "C:\\dir\\");
  EXPECT_EQ(os::FolderOf("C:name.txt"), "C:");
#endif
}

TEST(FileSystem, OpenFileLimitIsRaisedAndKept) {
  const size_t limit = os::RaiseOpenFileLimit();
  EXPECT_GE(limit, 20u);
  EXPECT_EQ(os::RaiseOpenFileLimit(), limit);  // raised once and for all
}

}  // namespace
