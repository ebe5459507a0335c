// CEBinFile: sharing between objects and between processes (also with text outputs), the create-afresh
// rule of sglWriteOpenNew, the "already opened" refusals, open failures and a byte-exact round trip.
#include "fileio/bin_file.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "fileio/error_text.h"
#include "fileio/text_file.h"
#include "support/scratch_dir.h"

namespace {

using kelvara::testing::ReadAll;
using kelvara::testing::ScratchDir;

constexpr const char* kReadAlreadyOpen = "CEBinFile::sglReadOpen - request to open an file already opened.";
constexpr const char* kWriteAlreadyOpen =
    "CEBinFile::sglWriteOpenNew - request to open an file already opened.";

enum class Mode { kRead, kWriteNew, kTextWrite };

const char* ModeName(Mode mode) {
  return mode == Mode::kRead ? "Read" : mode == Mode::kWriteNew ? "WriteNew" : "TextWrite";
}

bool Open(CEBinFile& file, Mode mode, std::string& errorText) {
  return mode == Mode::kRead ? file.sglReadOpen(errorText) : file.sglWriteOpenNew(errorText);
}

// A file opened as a compressed file (read or made anew) or as a text output.
struct OpenedFile {
  explicit OpenedFile(const std::string& path) : bin(path), text(path) {}
  bool Open(Mode mode, std::string& errorText) {
    if (mode != Mode::kTextWrite) return ::Open(bin, mode, errorText);
    if (text.OpenWrite()) return true;
    text.GetErrorText(errorText);
    return false;
  }
  bool IsOpen() const { return bin.GetHandle() != CEBinFile::kInvalidHandle || text.IsOpen(); }

  CEBinFile bin;
  TextFileC text;
};

// The descriptor behind a handle: these tests check the system's own view of it.
int Fd(const CEBinFile& file) { return static_cast<int>(file.GetHandle().Native()); }

bool WriteBytes(int fd, const std::string& bytes) {
  return write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::string ReadBytes(int fd) {
  std::string bytes;
  char chunk[4096];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) bytes.append(chunk, static_cast<size_t>(got));
  return bytes;
}

// Opens `path` as `mode` in a forked child process and holds it until Release() or destruction.
class HoldingChild {
 public:
  HoldingChild(const std::string& path, Mode mode) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) std::abort();
    pid_ = fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      close(toChild[1]);
      close(fromChild[0]);
      _exit(HoldInChild(path, mode, fromChild[1], toChild[0]));
    }
    close(toChild[0]);
    close(fromChild[1]);
    release_ = toChild[1];
    char reply = 'n';
    if (read(fromChild[0], &reply, 1) != 1) reply = 'n';
    close(fromChild[0]);
    opened_ = reply == 'y';
  }
  ~HoldingChild() { Release(); }
  HoldingChild(const HoldingChild&) = delete;
  HoldingChild& operator=(const HoldingChild&) = delete;

  bool opened() const { return opened_; }
  // Lets the child close its file and waits for it to end.
  void Release() {
    if (pid_ <= 0) return;
    close(release_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }

 private:
  // The child's side: the object lives until the parent closes its end of the pipe.
  static int HoldInChild(const std::string& path, Mode mode, int reportFd, int releaseFd) {
    OpenedFile file(path);
    std::string errorText;
    const char reply = file.Open(mode, errorText) ? 'y' : 'n';
    if (write(reportFd, &reply, 1) != 1) return 1;
    char ignored;
    while (read(releaseFd, &ignored, 1) > 0) {
    }
    return 0;
  }

  pid_t pid_ = 0;
  int release_ = -1;
  bool opened_ = false;
};

// Holds a file open either through a second object of this process or through a child process.
class Holder {
 public:
  Holder(bool inChild, const std::string& path, Mode mode) {
    if (inChild) {
      child_ = std::make_unique<HoldingChild>(path, mode);
      opened_ = child_->opened();
      return;
    }
    local_ = std::make_unique<OpenedFile>(path);
    std::string errorText;
    opened_ = local_->Open(mode, errorText);
  }
  bool opened() const { return opened_; }
  void Release() {
    child_.reset();
    local_.reset();
  }

 private:
  std::unique_ptr<HoldingChild> child_;
  std::unique_ptr<OpenedFile> local_;
  bool opened_ = false;
};

struct SharingCase {
  Mode holder;
  Mode opener;
  bool shared;
};

class Sharing : public ::testing::TestWithParam<std::tuple<SharingCase, bool>> {};

// Read-open shares with readers only; a file opened by write-open-new is shared with nobody, and a text
// output with no second writer. A refused open for writing must not have deleted or emptied the file
// under its holder. Once the holder lets go, the open succeeds.
TEST_P(Sharing, FollowsTheShareModes) {
  const auto& [testCase, inChild] = GetParam();
  ScratchDir dir;
  const std::string path = dir.Write("data.bin", "old bytes");
  Holder holder(inChild, path, testCase.holder);
  ASSERT_TRUE(holder.opened());
  const std::string heldContent = ReadAll(path);

  {
    OpenedFile file(path);
    std::string errorText = "unchanged";
    const bool opened = file.Open(testCase.opener, errorText);
    EXPECT_EQ(opened, testCase.shared);
    if (opened) {
      EXPECT_TRUE(file.IsOpen());
      EXPECT_EQ(errorText, "unchanged");
    } else {
      EXPECT_FALSE(file.IsOpen());
      EXPECT_EQ(errorText, kelvara::kSharingViolationText);
      EXPECT_TRUE(kelvara::testing::FileExists(path));
      EXPECT_EQ(ReadAll(path), heldContent) << "a refused open must leave the file alone";
    }
  }

  holder.Release();
  OpenedFile after(path);
  std::string errorText;
  EXPECT_TRUE(after.Open(testCase.opener, errorText)) << errorText;
}

INSTANTIATE_TEST_SUITE_P(
    BinFile, Sharing,
    ::testing::Combine(::testing::Values(SharingCase{Mode::kRead, Mode::kRead, true},
                                         SharingCase{Mode::kRead, Mode::kWriteNew, false},
                                         SharingCase{Mode::kWriteNew, Mode::kRead, false},
                                         SharingCase{Mode::kWriteNew, Mode::kWriteNew, false},
                                         SharingCase{Mode::kTextWrite, Mode::kTextWrite, false},
                                         SharingCase{Mode::kTextWrite, Mode::kWriteNew, false},
                                         SharingCase{Mode::kWriteNew, Mode::kTextWrite, false},
                                         SharingCase{Mode::kTextWrite, Mode::kRead, false},
                                         SharingCase{Mode::kRead, Mode::kTextWrite, false}),
                       ::testing::Bool()),
    [](const auto& info) {
      const SharingCase& c = std::get<0>(info.param);
      return std::string(ModeName(c.holder)) + "Then" + ModeName(c.opener) +
             (std::get<1>(info.param) ? "_OtherProcess" : "_SameProcess");
    });

struct SecondOpenCase {
  Mode first;
  Mode second;
  const char* text;
};

class SecondOpen : public ::testing::TestWithParam<SecondOpenCase> {};

// A second open on one object fails with its own text and keeps the first handle, usable, and the file.
TEST_P(SecondOpen, FailsWithTheAlreadyOpenedText) {
  const SecondOpenCase& testCase = GetParam();
  ScratchDir dir;
  const std::string path = dir.Write("data.bin", "content");
  CEBinFile file(path);
  std::string errorText;
  ASSERT_TRUE(Open(file, testCase.first, errorText)) << errorText;
  const int handle = Fd(file);

  EXPECT_FALSE(Open(file, testCase.second, errorText));
  EXPECT_EQ(errorText, testCase.text);
  EXPECT_EQ(Fd(file), handle);
  if (testCase.first == Mode::kRead) {
    EXPECT_EQ(ReadBytes(handle), "content");
  } else {
    EXPECT_TRUE(WriteBytes(handle, "new"));
    EXPECT_EQ(ReadAll(path), "new");
  }
}

INSTANTIATE_TEST_SUITE_P(BinFile, SecondOpen,
                         ::testing::Values(SecondOpenCase{Mode::kRead, Mode::kRead, kReadAlreadyOpen},
                                           SecondOpenCase{Mode::kRead, Mode::kWriteNew, kWriteAlreadyOpen},
                                           SecondOpenCase{Mode::kWriteNew, Mode::kRead, kReadAlreadyOpen},
                                           SecondOpenCase{Mode::kWriteNew, Mode::kWriteNew,
                                                          kWriteAlreadyOpen}),
                         [](const auto& info) {
                           return std::string(ModeName(info.param.first)) + "Then" +
                                  ModeName(info.param.second);
                         });

struct BinOpenFailureCase {
  const char* name;
  Mode mode;
  std::string (*path)(const ScratchDir&);
  int errorNumber;  // the system error whose text is reported
};

class BinOpenFailures : public ::testing::TestWithParam<BinOpenFailureCase> {};

TEST_P(BinOpenFailures, ReportTheSystemText) {
  const BinOpenFailureCase& testCase = GetParam();
  ScratchDir dir;
  const std::string path = testCase.path(dir);
  CEBinFile file(path);
  std::string errorText;
  EXPECT_FALSE(Open(file, testCase.mode, errorText));
  EXPECT_EQ(file.GetHandle(), CEBinFile::kInvalidHandle);
  EXPECT_EQ(errorText, kelvara::ErrorText(testCase.errorNumber));
  EXPECT_NE(errorText, kelvara::kUnknownErrorText);
}

INSTANTIATE_TEST_SUITE_P(
    BinFile, BinOpenFailures,
    ::testing::Values(BinOpenFailureCase{"ReadMissingFile", Mode::kRead,
                                         [](const ScratchDir& d) { return d / "missing.bin"; }, ENOENT},
                      BinOpenFailureCase{"ReadDirectory", Mode::kRead,
                                         [](const ScratchDir& d) { return d.path().string(); }, EISDIR},
                      BinOpenFailureCase{"ReadEmptyPath", Mode::kRead,
                                         [](const ScratchDir&) { return std::string(); }, ENOENT},
                      // A folder under the name is left in place and reported as one.
                      BinOpenFailureCase{"WriteOverDirectory", Mode::kWriteNew,
                                         [](const ScratchDir& d) { return d.path().string(); }, EISDIR},
                      BinOpenFailureCase{"WriteEmptyPath", Mode::kWriteNew,
                                         [](const ScratchDir&) { return std::string(); }, ENOENT},
                      BinOpenFailureCase{"WriteInMissingFolder", Mode::kWriteNew,
                                         [](const ScratchDir& d) { return d / "no/such/out.bin"; }, ENOENT}),
    [](const auto& info) { return std::string(info.param.name); });

// Deleting and creating afresh is not emptying in place: another name of the old file (a hard link)
// keeps the old bytes. A symbolic link is written through, to a new file in its target's place: the
// link itself stays (deleting it would replace a system link such as /dev/stdout by a plain file).
TEST(BinFile, WriteOpenNewMakesTheFileAnewThroughLinks) {
  ScratchDir dir;
  const std::string path = dir.Write("out.bin", "old content");
  ASSERT_EQ(link(path.c_str(), (dir / "other-name.bin").c_str()), 0);
  const std::string target = dir.Write("target.bin", "target content");
  const std::string linkPath = dir / "link.bin";
  ASSERT_EQ(symlink(target.c_str(), linkPath.c_str()), 0);
  const std::string danglingPath = dir / "dangling.bin";
  ASSERT_EQ(symlink((dir / "made.bin").c_str(), danglingPath.c_str()), 0);

  for (const std::string& name : {path, linkPath, danglingPath}) {
    CEBinFile file(name);
    std::string errorText;
    ASSERT_TRUE(file.sglWriteOpenNew(errorText)) << name << ": " << errorText;
    struct stat info;
    ASSERT_EQ(stat(name.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
    EXPECT_EQ(info.st_size, 0) << name;
    EXPECT_TRUE(WriteBytes(Fd(file), "new")) << name;
  }
  EXPECT_EQ(ReadAll(path), "new");
  EXPECT_EQ(ReadAll(dir / "other-name.bin"), "old content");
  for (const std::string& name : {linkPath, danglingPath}) {
    struct stat info;
    ASSERT_EQ(lstat(name.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << name;
  }
  EXPECT_EQ(ReadAll(target), "new");
  EXPECT_EQ(ReadAll(dir / "made.bin"), "new");
}

// Only files and links are deleted to make room: a pipe (standing in for a device such as /dev/full,
// which must never be swapped for a plain file) stays, and the create fails.
TEST(BinFile, WriteOpenNewLeavesAPipeInPlace) {
  ScratchDir dir;
  const std::string pipePath = dir / "pipe";
  ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
  CEBinFile file(pipePath);
  std::string errorText;
  EXPECT_FALSE(file.sglWriteOpenNew(errorText));
  EXPECT_EQ(errorText, kelvara::ErrorText(EEXIST));
  struct stat info;
  ASSERT_EQ(lstat(pipePath.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// Raw bytes, every value including CR, LF, NUL and 0x1A, come back exactly, from the start of the file.
TEST(BinFile, BytesRoundTripUnchanged) {
  ScratchDir dir;
  const std::string path = dir / "data.bin";
  std::string bytes;
  for (int round = 0; round < 300; ++round) {
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>((value * 7 + round) & 0xFF);
  }
  {
    CEBinFile out(path);
    std::string errorText;
    ASSERT_TRUE(out.sglWriteOpenNew(errorText)) << errorText;
    ASSERT_TRUE(WriteBytes(Fd(out), bytes));
  }
  CEBinFile in(path);
  std::string errorText;
  ASSERT_TRUE(in.sglReadOpen(errorText)) << errorText;
  struct stat info;
  ASSERT_EQ(fstat(Fd(in), &info), 0);
  EXPECT_EQ(static_cast<size_t>(info.st_size), bytes.size());
  EXPECT_TRUE(ReadBytes(Fd(in)) == bytes);
  // Opened for reading only: a write through the handle fails.
  EXPECT_EQ(write(Fd(in), "x", 1), -1);
}

TEST(BinFile, DestructionClosesTheHandle) {
  ScratchDir dir;
  const std::string path = dir.Write("data.bin", "x");
  int handle;
  {
    CEBinFile file(path);
    std::string errorText;
    ASSERT_TRUE(file.sglReadOpen(errorText));
    handle = Fd(file);
    EXPECT_NE(fcntl(handle, F_GETFD), -1);
  }
  EXPECT_EQ(fcntl(handle, F_GETFD), -1);
  EXPECT_EQ(errno, EBADF);
}

TEST(BinFile, ExistsFollowsTheDirectorySearchRule) {
  ScratchDir dir;
  dir.Write("data.bin", "x");
  EXPECT_FALSE(CEFileObject(static_cast<const char*>(nullptr)).Exists());
  EXPECT_FALSE(CEFileObject("").Exists());
  EXPECT_TRUE(CEFileObject(dir / "data.bin").Exists());
  EXPECT_TRUE(CEFileObject(dir.path().string()).Exists());
  EXPECT_TRUE(CEFileObject(dir / "*.bin").Exists());
  EXPECT_FALSE(CEFileObject(dir / "*.txt").Exists());
  EXPECT_FALSE(CEFileObject(dir / "missing.bin").Exists());
}

TEST(BinFile, GetLastErrorTextReplacesTheTextWithErrnoDescription) {
  std::string text = "previous text";
  errno = ENOENT;
  GetLastErrorText(text);
  EXPECT_EQ(text, "No such file or directory");
  errno = 0;
  GetLastErrorText(text);
  EXPECT_EQ(text, kelvara::kUnknownErrorText);
}

}  // namespace
