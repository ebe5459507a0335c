// The clean-up of a run that a signal stopped, with real signals in a child process of its own (the
// handlers and the noted outputs are the whole process's): every output goes however many the run
// opened, one reached through a link is emptied and both stay, and one the run discarded itself is
// reported with the rest.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/interrupt.h"
#include "fileio/run_control.h"
#include "fileio/text_file.h"
#include "support/scratch_dir.h"

namespace kelvara::cli {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::ScratchDir;

struct ChildEnd {
  int signal = 0;  // the signal that ended it, 0 when it exited
  int status = -1;
  std::string stderrText;
};

// Runs `child` in a child process with its stderr in a file; its end and what it wrote there.
ChildEnd InChild(const ScratchDir& dir, const std::function<int()>& child) {
  const std::string errors = dir / "stderr.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDERR_FILENO);
    close(fd);
    alarm(20);
    _exit(child());
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ChildEnd end;
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  if (WIFEXITED(status)) end.status = WEXITSTATUS(status);
  end.stderrText = ReadAll(errors);
  fs::remove(errors);
  return end;
}

// Opens `count` outputs out0.txt, out1.txt, ... in `dir` and writes a line into each; they stay open.
std::vector<std::unique_ptr<TextFileC>> OpenOutputs(const ScratchDir& dir, int count) {
  std::vector<std::unique_ptr<TextFileC>> files;
  for (int i = 0; i < count; ++i) {
    auto& file = files.emplace_back(std::make_unique<TextFileC>(dir / ("out" + std::to_string(i) + ".txt")));
    if (!file->OpenWrite()) _exit(2);
    file->GetFile()->Write("5:a\n");
  }
  return files;
}

size_t CountLines(const std::string& text, const std::string& start) {
  size_t count = 0;
  for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) ++count;
  return count;
}

size_t CountOutputsLeft(const ScratchDir& dir) {
  size_t left = 0;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    left += entry.path().filename().string().rfind("out", 0) == 0 ? 1 : 0;
  }
  return left;
}

// A second signal ends the program at once, while it still holds its outputs: each of them goes first,
// be they 3 or far more than a fixed table would hold.
TEST(StoppedOutputs, ASecondSignalRemovesEveryOutput) {
  for (const int count : {3, 300}) {
    SCOPED_TRACE(count);
    ScratchDir dir;
    const ChildEnd end = InChild(dir, [&] {
      InstallStopHandlers();
      auto files = OpenOutputs(dir, count);
      raise(SIGHUP);
      raise(SIGHUP);
      return 3;  // not reached: the second signal ends the program
    });
    EXPECT_EQ(end.signal, SIGHUP);
    EXPECT_EQ(CountLines(end.stderrText, "interrupted; removed "), static_cast<size_t>(count));
    EXPECT_EQ(CountOutputsLeft(dir), 0u);
  }
}

// After a stopped run: the outputs it left go, one reached through a link is emptied (the link and its
// target stay), and one the run discarded itself is reported as removed.
TEST(StoppedOutputs, TheCleanUpSparesLinksAndReportsDiscards) {
  ScratchDir dir;
  const std::string target = dir.Write("precious.txt", "precious\n");
  fs::create_symlink(target, dir.path() / "out-link.txt");
  const ChildEnd end = InChild(dir, [&] {
    InstallStopHandlers();
    {
      auto files = OpenOutputs(dir, 2);
      TextFileC link(dir / "out-link.txt");
      if (!link.OpenWrite()) return 2;
      link.GetFile()->Write("5:a\n");
      raise(SIGINT);
    }
    if (DiscardOutput(dir / "out1.txt") != 0) return 4;
    RemoveStoppedOutputs();
    return 0;
  });
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(end.stderrText, "interrupted; removed " + (dir / "out0.txt") + "\ninterrupted; removed " +
                                (dir / "out1.txt") + "\ninterrupted; emptied " + (dir / "out-link.txt") +
                                "\n");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "out-link.txt"));
  EXPECT_TRUE(fs::exists(target));
  EXPECT_EQ(ReadAll(target), "");
  EXPECT_EQ(CountOutputsLeft(dir), 1u);  // the link
}

}  // namespace
}  // namespace kelvara::cli
