// One block of difference text compressed into one stream and written, at once or in the background.
#include "compress/block_writer.h"

#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "compress/block_stream.h"
#include "compress/lzw_codec.h"
#include "fileio/bin_file.h"
#include "fileio/helper_thread.h"

namespace kelvara {
namespace {

// Writes all of `size` bytes, resuming after short writes and interrupts. False with errno set on a
// failure.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

std::string CompressAndWriteBlock(uint8_t* comp, int32_t& compCount, const uint8_t* raw, int32_t rawCount, int fd) {
  const int32_t result = CompressBuffer(comp, BLOCK_SIZE, compCount, raw, static_cast<uint32_t>(rawCount));
  if (result != 0) return "CompressBuffer failed with code " + std::to_string(result);
  if (!WriteAll(fd, comp, static_cast<size_t>(compCount))) {
    // errno belongs to this thread: the text is taken here, whichever thread posts it.
    std::string text;
    GetLastErrorText(text);
    return "*E* Write error " + text;
  }
  return {};
}

class AsyncBlockWriter::Impl {
 public:
  explicit Impl(int fd) : fd_(fd) {}

  ~Impl() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  bool Wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !busy_; });
    return failure_.empty();
  }

  const std::string& Failure() const { return failure_; }

  bool Submit(const uint8_t* data, int32_t size) {
    if (!Wait()) return false;
    if (!thread_.joinable()) {
      raw_ = std::make_unique_for_overwrite<uint8_t[]>(STREAM_BUFFER_SIZE);
      comp_ = std::make_unique_for_overwrite<uint8_t[]>(BLOCK_SIZE);
      thread_ = kelvara::StartHelperThread([this] { Run(); });
    }
    // The thread is idle: the buffer is ours until busy_ is raised.
    std::memcpy(raw_.get(), data, static_cast<size_t>(size));
    {
      std::lock_guard lock(mutex_);
      rawCount_ = size;
      busy_ = true;
    }
    wake_.notify_one();
    return true;
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return busy_ || stop_; });
      if (!busy_) return;
      lock.unlock();
      int32_t compCount = 0;
      std::string failure = CompressAndWriteBlock(comp_.get(), compCount, raw_.get(), rawCount_, fd_);
      lock.lock();
      failure_ = std::move(failure);
      busy_ = false;
      done_.notify_one();
    }
  }

  const int fd_;
  std::unique_ptr<uint8_t[]> raw_;   // the block in hand (the job's collected text, copied)
  std::unique_ptr<uint8_t[]> comp_;  // its stream
  int32_t rawCount_ = 0;

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;  // a block was handed over, or the thread must stop
  std::condition_variable done_;  // the block in hand is written, or failed
  bool busy_ = false;             // a block is in hand
  bool stop_ = false;
  std::string failure_;  // the line to post for the first failed block; nothing is taken after it
};

AsyncBlockWriter::AsyncBlockWriter(int fd) : impl_(std::make_unique<Impl>(fd)) {}
AsyncBlockWriter::~AsyncBlockWriter() = default;
bool AsyncBlockWriter::Wait() { return impl_->Wait(); }
const std::string& AsyncBlockWriter::Failure() const { return impl_->Failure(); }
bool AsyncBlockWriter::Submit(const uint8_t* data, int32_t size) { return impl_->Submit(data, size); }

}  // namespace kelvara
