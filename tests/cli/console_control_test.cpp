// kelvara-cli.exe stopped by the console's control events, as a user's Ctrl-C stops it, also while it
// waits: for the answer to the overwrite question on the console, or for more input from a pipe. The
// test gives itself a console of its own, which the program shares, and sends the events to everything
// on it (itself included, which lets them pass).
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "os/console.h"
#include "os/file_system.h"
#include "support/scratch_dir.h"

namespace kelvara::testing {
namespace {

BOOL WINAPI LetPass(DWORD) { return TRUE; }

std::wstring Wide(const std::string& text) { return std::filesystem::path(text).wstring(); }

// kelvara-cli.exe from beside this program, started on the test's console with stdout and stderr to
// files and stdin from `input` (the console's own input when none is given).
class RunningCli {
 public:
  RunningCli(const std::wstring& arguments, const ScratchDir& dir, HANDLE input = nullptr)
      : stdoutPath_(dir / "stdout.txt"), stderrPath_(dir / "stderr.txt") {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring exe = (std::filesystem::path(self).parent_path() / L"kelvara-cli.exe").wstring();
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE console = nullptr;
    if (input == nullptr) {
      console = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            &inherit, OPEN_EXISTING, 0, nullptr);
      input = console;
    } else {
      SetHandleInformation(input, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
    HANDLE out = CreateFileW(Wide(stdoutPath_).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, 0, nullptr);
    HANDLE err = CreateFileW(Wide(stderrPath_).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       Wide(dir.path().string()).c_str(), &startup, &info)) {
      CloseHandle(info.hThread);
      process_ = info.hProcess;
    }
    CloseHandle(out);
    CloseHandle(err);
    if (console != nullptr) CloseHandle(console);
  }
  ~RunningCli() {
    if (process_ == nullptr) return;
    TerminateProcess(process_, 99);
    WaitForSingleObject(process_, 5000);
    CloseHandle(process_);
  }
  RunningCli(const RunningCli&) = delete;
  RunningCli& operator=(const RunningCli&) = delete;

  bool Started() const { return process_ != nullptr; }
  // The exit status, or -1 when the program is still running after `ms` milliseconds.
  long Wait(DWORD ms) {
    if (WaitForSingleObject(process_, ms) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<long>(code);
  }
  std::string Stdout() const { return ReadAll(stdoutPath_); }
  std::string Stderr() const { return ReadAll(stderrPath_); }

 private:
  std::string stdoutPath_;
  std::string stderrPath_;
  HANDLE process_ = nullptr;
};

// Waits up to 10 seconds for `done`.
template <typename Predicate>
bool WaitFor(Predicate done) {
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    Sleep(10);
  }
  return done();
}

class ConsoleControlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A console of this test's own, whatever it was started with: the events go to its processes.
    FreeConsole();
    ASSERT_TRUE(AllocConsole()) << "error " << GetLastError();
    SetConsoleCtrlHandler(LetPass, TRUE);
  }
  // Wine sends CTRL_C_EVENT only (CTRL_BREAK_EVENT fails with ERROR_INVALID_HANDLE); the program takes
  // both alike.
  static void SendCtrlC() {
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) << "error " << GetLastError();
  }

  ScratchDir dir;
};

// The overwrite question waits for its answer on the console: the event is a No, the existing output
// stays as it was, and the status is that of SIGINT.
TEST_F(ConsoleControlTest, CtrlCAnswersTheOverwriteQuestionWithAStop) {
  dir.Write("in.txt", "5:head\r\n1 20\r\n");
  dir.Write("out.bin", "keep\n");
  RunningCli cli(L"compress in.txt out.bin", dir);
  ASSERT_TRUE(cli.Started());
  ASSERT_TRUE(WaitFor([&] { return cli.Stderr().find("[y/N]") != std::string::npos; })) << cli.Stderr();
  Sleep(500);

  SendCtrlC();
  EXPECT_EQ(cli.Wait(10000), 130) << "(-1: still asking after the event)";
  EXPECT_EQ(cli.Stderr(), "File out.bin already exists, overwrite it? [y/N] \ninterrupted\n");
  EXPECT_EQ(ReadAll(dir / "out.bin"), "keep\n");
}

// The stop handlers of the program, in this process: a read that waits on a pipe is broken off by the
// event and ends as interrupted, after the stop was taken. (The program itself cannot be given a pipe
// under Wine, whose directory search finds no pipe, so an input named \\.\pipe\... "does not exist".)
std::atomic<int> g_taken{0};
TEST_F(ConsoleControlTest, CtrlCBreaksOffAReadThatWaitsOnAPipe) {
  os::InstallStopHandlers([](int signal) noexcept { g_taken = signal; }, []() noexcept { return false; });
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  std::promise<os::ReadResult> result;
  std::thread reader([&] {
    char buffer[64];
    result.set_value(
        os::Read(os::FileHandle(reinterpret_cast<std::intptr_t>(readEnd)), buffer, sizeof buffer));
  });
  std::future<os::ReadResult> done = result.get_future();
  EXPECT_EQ(done.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout)
      << "the read did not wait";

  SendCtrlC();
  const bool ended = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!ended) CloseHandle(writeEnd);  // (its end of input lets the thread go)
  reader.join();
  ASSERT_TRUE(ended) << "still reading after the event";
  const os::ReadResult got = done.get();
  EXPECT_TRUE(got.interrupted);
  EXPECT_EQ(got.bytes, 0u);
  EXPECT_EQ(got.error, 0);
  EXPECT_EQ(g_taken.load(), 2);  // SIGINT's number
  if (ended) CloseHandle(writeEnd);
  CloseHandle(readEnd);
}

}  // namespace
}  // namespace kelvara::testing
