// One block of difference text compressed into one stream and written, at once or in the background.
#include "compress/block_writer.h"

#include <cstring>

#include "compress/block_stream.h"
#include "compress/lzw_codec.h"
#include "fileio/error_text.h"
#include "fileio/hand_over.h"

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

  bool Wait() {
    background_.WaitIdle();
    return failure_.empty();
  }

  const std::string& Failure() const { return failure_; }

  bool Submit(const uint8_t* data, int32_t size) {
    if (!Wait()) return false;
    if (!raw_) {
      raw_ = std::make_unique_for_overwrite<uint8_t[]>(STREAM_BUFFER_SIZE);
      comp_ = std::make_unique_for_overwrite<uint8_t[]>(BLOCK_SIZE);
    }
    // The worker is idle: the buffer is ours until the block is handed over.
    std::memcpy(raw_.get(), data, static_cast<size_t>(size));
    background_.Submit(size);
    return true;
  }

 private:
  void Write(int32_t rawCount) {
    int32_t compCount = 0;
    failure_ = CompressAndWriteBlock(comp_.get(), compCount, raw_.get(), rawCount, file_);
  }

  const os::FileHandle file_;
  std::unique_ptr<uint8_t[]> raw_;   // the block in hand (the job's collected text, copied)
  std::unique_ptr<uint8_t[]> comp_;  // its stream
  std::string failure_;              // the line to post for the first failed block; nothing is taken after it
  // Last: its thread uses everything above and ends, once the block in hand is written, before any of
  // it goes. A job is the size of the block in raw_.
  OneSlotHandOver<int32_t> background_{[this](const int32_t& rawCount) { Write(rawCount); }};
};

AsyncBlockWriter::AsyncBlockWriter(os::FileHandle file) : impl_(std::make_unique<Impl>(file)) {}
AsyncBlockWriter::~AsyncBlockWriter() = default;
bool AsyncBlockWriter::Wait() { return impl_->Wait(); }
const std::string& AsyncBlockWriter::Failure() const { return impl_->Failure(); }
bool AsyncBlockWriter::Submit(const uint8_t* data, int32_t size) { return impl_->Submit(data, size); }

}  // namespace kelvara
