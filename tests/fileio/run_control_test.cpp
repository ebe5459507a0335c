// What a front end learns and asks of a run through fileio/run_control.h: the outputs opened for
// writing, and a stop that ends an input whose read is blocked.
#include "fileio/run_control.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "fileio/bin_file.h"
#include "fileio/run_outputs.h"
#include "fileio/text_file.h"
#include "support/scratch_dir.h"

namespace {

using kelvara::testing::ScratchDir;

TEST(RunControl, EveryOpenForWritingIsNotedAndNoOpenForReading) {
  ScratchDir dir;
  const std::string existing = dir.Write("existing.txt", "5:a\n");
  kelvara::RunOutputs outputs;
  kelvara::SetRunOutputs(&outputs);
  {
    TextFileC in(existing);
    ASSERT_TRUE(in.OpenRead());
    TextFileC out((dir / "out.txt"));
    ASSERT_TRUE(out.OpenWrite());
    TextFileC truncated(existing);
    ASSERT_TRUE(truncated.OpenWrite());
    CEBinFile bin((dir / "out.bin"));
    std::string error;
    ASSERT_TRUE(bin.sglWriteOpenNew(error)) << error;
    TextFileC failed((dir / "missing/out.txt"));
    EXPECT_FALSE(failed.OpenWrite());
  }
  kelvara::SetRunOutputs(nullptr);
  std::vector<std::string> noted;
  outputs.RemoveAll(
      [&](const kelvara::os::OutputRecord& record) {
        noted.push_back(record.path);
        return kelvara::os::OutputRemoval::kNone;
      },
      [](const char*, kelvara::os::OutputRemoval) {});
  EXPECT_EQ(noted, (std::vector<std::string>{(dir / "out.txt"), existing, (dir / "out.bin")}));
}

std::atomic<int> g_signalsTaken{0};
extern "C" void TakeSignal(int) { g_signalsTaken.fetch_add(1); }

// A line reader on its own thread, fed through a FIFO, that a signal can interrupt while it waits.
class BlockedRead : public ::testing::Test {
 protected:
  void SetUp() override {
    fifo_ = dir_ / "in.fifo";
    ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
    struct sigaction action {};
    action.sa_handler = TakeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the blocked read returns EINTR
    sigaction(SIGUSR1, &action, &previous_);
  }
  void TearDown() override {
    if (feed_ >= 0) close(feed_);
    if (reader_.joinable()) reader_.join();
    sigaction(SIGUSR1, &previous_, nullptr);
  }

  // Starts the reader, sends `first` and waits until the reader waits for more.
  void StartAndBlock(const std::string& first) {
    reader_ = std::thread([this] {
      tid_ = static_cast<pid_t>(syscall(SYS_gettid));
      TextFileC in(fifo_);
      in.StopOn(stop_);
      if (!in.OpenRead()) return;
      std::string line;
      while (in.ReadLine(line) && !line.empty()) lines_.push_back(line);
      readError_ = in.ReadError();
      done_ = true;
    });
    feed_ = open(fifo_.c_str(), O_WRONLY);
    ASSERT_GE(feed_, 0);
    Send(first);
    const std::string wchan = "/proc/self/task/" + std::to_string(tid_.load()) + "/wchan";
    for (int i = 0; i < 10000; ++i) {
      std::string where;
      std::getline(std::ifstream(wchan), where);
      if (where.find("pipe_read") != std::string::npos || where.find("pipe_wait") != std::string::npos)
        return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FAIL() << "the reader never waited in its read";
  }
  void Send(const std::string& text) {
    ASSERT_EQ(write(feed_, text.data(), text.size()), ssize_t(text.size()));
  }
  void Interrupt() {
    const int before = g_signalsTaken.load();
    pthread_kill(reader_.native_handle(), SIGUSR1);
    while (g_signalsTaken.load() == before) std::this_thread::yield();
  }
  // Ends the feed and waits for the reader.
  void Finish() {
    close(feed_);
    feed_ = -1;
    if (reader_.joinable()) reader_.join();
  }

  ScratchDir dir_;
  kelvara::StopToken stop_;
  std::string fifo_;
  struct sigaction previous_ {};
  int feed_ = -1;
  std::thread reader_;
  std::atomic<pid_t> tid_{0};
  std::atomic<bool> done_{false};
  std::vector<std::string> lines_;
  int readError_ = -1;
};

TEST_F(BlockedRead, AnInterruptionWithoutAStopIsRetried) {
  StartAndBlock("1 20\r\n");
  Interrupt();
  Send("3 20\r\n");
  Finish();
  EXPECT_EQ(lines_, (std::vector<std::string>{"1 20\n", "3 20\n"}));
  EXPECT_EQ(readError_, 0);
}

TEST_F(BlockedRead, AStopEndsTheInputThereWithoutAReadError) {
  StartAndBlock("1 20\r\n");
  stop_.Request();
  Interrupt();
  // The input ends while the feed is still open (given up on after 10 seconds).
  for (int i = 0; i < 10000 && !done_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(done_) << "the read waits on after the stop";
  Finish();
  EXPECT_EQ(lines_, (std::vector<std::string>{"1 20\n"}));
  EXPECT_EQ(readError_, 0);
}

}  // namespace
