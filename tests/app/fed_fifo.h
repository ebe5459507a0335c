// An input that the test feeds: a FIFO whose writer is a thread of the test. The run that reads it can
// go no further than the lines fed so far, so the test knows that it is still running while it acts on
// it, without timing anything.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace kelvara::testing {

class FedFifo {
 public:
  // Makes the FIFO at `path` and holds it open for writing. A read end of the test's own, opened first,
  // lets that open wait for no reader, and drains what a run that stopped reading leaves unread.
  explicit FedFifo(std::string path) : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0600) == 0) {
      drain_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    }
    writer_ = std::thread([this] { Write(); });
  }
  // What was fed and not yet read is dropped.
  ~FedFifo() {
    {
      std::lock_guard lock(mutex_);
      pending_.clear();
      closing_ = true;
    }
    changed_.notify_all();
    char buffer[65536];
    while (!written_.load()) {
      pollfd ready{drain_, POLLIN, 0};
      if (poll(&ready, 1, 50) > 0) (void)!read(drain_, buffer, sizeof buffer);
    }
    writer_.join();
    if (drain_ >= 0) close(drain_);
  }
  FedFifo(const FedFifo&) = delete;
  FedFifo& operator=(const FedFifo&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Hands `text` to the writer, which writes it as the reader takes it.
  void Feed(std::string text) {
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(std::move(text));
    }
    changed_.notify_all();
  }
  // How many bytes of what was fed the writer has written so far.
  size_t Written() const { return written_bytes_.load(); }
  // Whether a thread of this process waits in a read of the FIFO now (Linux: the system call that
  // /proc shows each thread in), so that a test acts on a run that surely waits for input.
  bool ReaderWaits() const {
    char fifo[PATH_MAX];
    if (realpath(path_.c_str(), fifo) == nullptr) return false;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return false;
    bool waits = false;
    while (const dirent* task = readdir(tasks)) {
      if (task->d_name[0] == '.') continue;
      const std::string call = "/proc/self/task/" + std::string(task->d_name) + "/syscall";
      FILE* file = fopen(call.c_str(), "r");
      if (file == nullptr) continue;
      long number = -1;
      unsigned long fd = 0;
      const bool parsed = fscanf(file, "%ld %lx", &number, &fd) == 2;
      fclose(file);
      if (!parsed || number != SYS_read) continue;
      char target[PATH_MAX];
      const std::string link = "/proc/self/fd/" + std::to_string(fd);
      const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
      if (length > 0 && std::string(target, static_cast<size_t>(length)) == fifo) waits = true;
    }
    closedir(tasks);
    return waits;
  }
  // The input ends once what was fed is written.
  void Close() {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    changed_.notify_all();
  }

 private:
  void Write() {
    for (;;) {
      std::string text;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !pending_.empty() || closing_; });
        if (pending_.empty()) break;
        text = std::move(pending_.front());
        pending_.pop_front();
      }
      for (size_t done = 0; fd_ >= 0 && done < text.size();) {
        const ssize_t n = write(fd_, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
        written_bytes_.fetch_add(static_cast<size_t>(n));
      }
    }
    if (fd_ >= 0) close(fd_);
    written_.store(true);
  }

  std::string path_;
  int drain_ = -1;
  int fd_ = -1;
  std::atomic<bool> written_{false};
  std::atomic<size_t> written_bytes_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> pending_;
  bool closing_ = false;
  std::thread writer_;
};

}  // namespace kelvara::testing
