// Reading a step ahead: the bytes of a source are read into one buffer on a thread of its own while the
// reader works through the buffer before, so that reading and the reader's work overlap on two cores.
// Only for what a read never waits on (the expansion of a file on a disk): a stop could not break off
// a read that waits on the other thread. A text file on a disk has its own (block_read_ahead.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fileio/hand_over.h"
#include "fileio/input_source.h"

namespace kelvara {

class ReadAhead : public InputSource {
 public:
  explicit ReadAhead(std::unique_ptr<InputSource> source);
  ~ReadAhead() override;

  os::ReadResult Read(void* data, size_t size) override;
  // The bytes of the file read by the time the buffer being handed out was filled.
  uint64_t FileBytesRead() const override { return ready_.fileBytesRead; }
  std::string FailureText() const override { return source_->FailureText(); }

 private:
  static constexpr size_t kBufferSize = size_t{256} << 10;

  // What one fill of a buffer gave: its bytes, and the last read's outcome (bytes 0 where the source
  // ended, failed or was stopped).
  struct Fill {
    size_t bytes = 0;
    os::ReadResult last{1, 0, false};
    uint64_t fileBytesRead = 0;
  };

  void FillBuffer(char* buffer);  // on the worker

  std::unique_ptr<InputSource> source_;
  std::unique_ptr<char[]> buffers_[2];
  Fill ready_;  // buffers_[0]: what the reader takes from
  size_t taken_ = 0;
  Fill filling_;  // buffers_[1]: the worker's until WaitIdle
  // Last: its thread uses everything above and ends before any of it goes.
  OneSlotHandOver<char*> worker_{[this](char* const& buffer) { FillBuffer(buffer); }};
};

}  // namespace kelvara
