// One block of difference text compressed into one stream and written, at once or in the background.
#include "compress/block_writer.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "compress/block_stream.h"
#include "compress/lzw_codec.h"
#include "fileio/error_text.h"
#include "fileio/helper_thread.h"

namespace kelvara {
std::string CompressAndWriteBlock(uint8_t* comp, int32_t& compCount, const uint8_t* raw, int32_t rawCount,
                                  os::FileHandle file) {
  const int32_t result = CompressBuffer(comp, BLOCK_SIZE, compCount, raw, static_cast<uint32_t>(rawCount));
  if (result != 0) return "CompressBuffer failed with code " + std::to_string(result);
  if (const os::ErrorCode error = os::WriteAll(file, comp, static_cast<size_t>(compCount))) {
    // The text is taken here, whichever thread posts it.
    return "*E* Write error " + ErrorText(error);
  }
  return {};
}

class AsyncBlockWriter::Impl {
 public:
  explicit Impl(os::FileHandle file) : file_(file) {}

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
      std::string failure = CompressAndWriteBlock(comp_.get(), compCount, raw_.get(), rawCount_, file_);
      lock.lock();
      failure_ = std::move(failure);
      busy_ = false;
      done_.notify_one();
    }
  }

  const os::FileHandle file_;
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

AsyncBlockWriter::AsyncBlockWriter(os::FileHandle file) : impl_(std::make_unique<Impl>(file)) {}
AsyncBlockWriter::~AsyncBlockWriter() = default;
bool AsyncBlockWriter::Wait() { return impl_->Wait(); }
const std::string& AsyncBlockWriter::Failure() const { return impl_->Failure(); }
bool AsyncBlockWriter::Submit(const uint8_t* data, int32_t size) { return impl_->Submit(data, size); }

}  // namespace kelvara
