// Reading a step ahead on a worker thread, double-buffered.
#include "fileio/read_ahead.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kelvara {

// One buffer fills on the worker, starting here, while Read copies out of the other; Read swaps
// the two once its own is used up. An end or error that cuts a fill short is returned only after
// the bytes that came before it.
ReadAhead::ReadAhead(std::unique_ptr<InputSource> source)
    : source_(std::move(source)),
      buffers_{std::make_unique_for_overwrite<char[]>(kBufferSize), std::make_unique_for_overwrite<char[]>(kBufferSize)} {
  worker_.Submit(buffers_[1].get());
}

ReadAhead::~ReadAhead() { worker_.Stop(); }

os::ReadResult ReadAhead::Read(void* data, size_t size) {
  if (taken_ == ready_.bytes) {
    if (ready_.last.bytes == 0) return ready_.last;  // the end, an error or a stop: it stays
    // The worker writes filling_ and the back buffer, so both may be touched only once it is idle.
    worker_.WaitIdle();
    ready_ = filling_;
    taken_ = 0;
    std::swap(buffers_[0], buffers_[1]);
    // No further fill once the source has returned 0 bytes.
    if (ready_.last.bytes != 0) worker_.Submit(buffers_[1].get());
    if (ready_.bytes == 0) return ready_.last;
  }
  const size_t count = std::min(size, ready_.bytes - taken_);
  std::memcpy(data, buffers_[0].get() + taken_, count);
  taken_ += count;
  return {count, 0, false};
}

void ReadAhead::FillBuffer(char* buffer) {
  Fill fill;
  while (fill.bytes < kBufferSize) {
    fill.last = source_->Read(buffer + fill.bytes, kBufferSize - fill.bytes);
    if (fill.last.bytes == 0) break;
    fill.bytes += fill.last.bytes;
  }
  fill.fileBytesRead = source_->FileBytesRead();
  filling_ = fill;
}

}  // namespace kelvara
