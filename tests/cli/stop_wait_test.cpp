// Waiting on a pipe or a terminal while a stop may come: a stop that lands before the wait begins,
// where it can break off no read, must still end the wait, for the answer to a question and for a text
// input alike. Each case runs in a child process of its own, since the stop handlers and standard
// input are the whole process's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "fileio/run_control.h"
#include "fileio/text_file.h"
#include "os/console.h"
#include "support/scratch_dir.h"

namespace kelvara::os {
namespace {

StopToken g_stop;
void Take(int) noexcept { g_stop.Request(); }
bool NoneTaken() noexcept { return false; }

// Runs `child` in a child process whose standard input is a pipe, with `input` written into it and its
// write end closed when `closeInput`, held open otherwise; gives the child's exit status, or -1 when it
// had to be ended after five seconds.
int InChild(const char* input, bool closeInput, const std::function<int()>& child) {
  int ends[2];
  if (pipe(ends) != 0) return -2;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(ends[0], STDIN_FILENO);
    close(ends[0]);
    close(ends[1]);  // the parent's end alone keeps the pipe open
    alarm(5);        // a wait that never ends fails the case instead of hanging the run
    _exit(child());
  }
  close(ends[0]);
  if (*input != '\0' && write(ends[1], input, strlen(input)) < 0) return -2;
  if (closeInput) close(ends[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!closeInput) close(ends[1]);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AwaitInput, AStopThatCameBeforeTheWaitEndsIt) {
  EXPECT_EQ(InChild("", false,
                    [] {
                      InstallStopHandlers(&Take, &NoneTaken);
                      raise(SIGINT);
                      return AwaitInput(StandardInput()) ? 1 : 0;
                    }),
            0);
}

TEST(AwaitInput, InputAndItsEndAreThereToRead) {
  for (const bool closeInput : {false, true}) {
    SCOPED_TRACE(closeInput);
    EXPECT_EQ(InChild(closeInput ? "" : "y\n", closeInput,
                      [] {
                        InstallStopHandlers(&Take, &NoneTaken);
                        return AwaitInput(StandardInput()) ? 0 : 1;
                      }),
              0);
  }
}

// A text input on a FIFO that is open but idle: a stop that came before the read ends the input at
// once, with no read error, after the line that was there.
TEST(AwaitInput, AStopBeforeAReadOfAnIdlePipeEndsTheInput) {
  testing::ScratchDir dir;
  const std::string fifo = dir / "in.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(5);
    InstallStopHandlers(&Take, &NoneTaken);
    TextFileC in(fifo);
    in.StopOn(g_stop);
    if (!in.OpenRead()) _exit(2);
    std::string line;
    if (!in.ReadLine(line) || line != "1:a\n") _exit(3);
    raise(SIGINT);
    if (!in.ReadLine(line) || !line.empty()) _exit(4);
    _exit(in.ReadError() == 0 ? 0 : 5);
  }
  // The child's open waits for this one; the pipe then stays open, with nothing more in it.
  const int writer = open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "1:a\n", 4), 4);
  int status = 0;
  waitpid(pid, &status, 0);
  close(writer);
  EXPECT_TRUE(WIFEXITED(status)) << "the read still waited after 5 s";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace kelvara::os
