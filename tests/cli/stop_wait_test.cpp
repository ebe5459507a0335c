// Waiting for an answer on standard input while a stop may come: a stop that lands before the wait
// begins, where it can break off no read, must still end the wait. Each case runs in a child process
// of its own, since the stop handlers and standard input are the whole process's.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "os/console.h"

namespace kelvara::os {
namespace {

void TakeNothing(int) noexcept {}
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

TEST(AwaitStandardInput, AStopThatCameBeforeTheWaitEndsIt) {
  EXPECT_EQ(InChild("", false,
                    [] {
                      InstallStopHandlers(&TakeNothing, &NoneTaken);
                      raise(SIGINT);
                      return AwaitStandardInput() ? 1 : 0;
                    }),
            0);
}

TEST(AwaitStandardInput, InputAndItsEndAreThereToRead) {
  for (const bool closeInput : {false, true}) {
    SCOPED_TRACE(closeInput);
    EXPECT_EQ(InChild(closeInput ? "" : "y\n", closeInput,
                      [] {
                        InstallStopHandlers(&TakeNothing, &NoneTaken);
                        return AwaitStandardInput() ? 0 : 1;
                      }),
              0);
  }
}

}  // namespace
}  // namespace kelvara::os
