// A text file's blocks read and scanned a block ahead, on a worker thread, double-buffered.
#include "fileio/block_read_ahead.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "fileio/line_break_scan.h"

namespace kelvara {

size_t BlockReadAhead::ControlCapacity(size_t window) { return kMaxControls + window + kLineBreakScanSlack; }

BlockReadAhead::BlockReadAhead(os::FileHandle file, size_t blockSize, size_t window)
    : file_(file),
      blockSize_(blockSize),
      window_(window),
      // Not zeroed, as the reader's own block: each read clears what the scan loads past its data.
      spare_{std::make_unique_for_overwrite<char[]>(blockSize + kLineBreakScanPadding),
             std::make_unique_for_overwrite<uint32_t[]>(ControlCapacity(window))} {
  worker_.Submit(&spare_);
}

BlockReadAhead::~BlockReadAhead() { worker_.Stop(); }

BlockReadAhead::Filled BlockReadAhead::Take(Storage& storage) {
  worker_.WaitIdle();
  std::swap(storage, spare_);
  const Filled filled = filled_;
  // The end of the file and an error are where the input stops; an interrupted read is asked again.
  if (filled.got.bytes != 0 || filled.got.interrupted) worker_.Submit(&spare_);
  return filled;
}

void BlockReadAhead::ReadBlock(const Storage& into) {
  Filled filled;
  filled.got = os::Read(file_, into.block.get(), blockSize_);
  // The windows record what one scan of the whole block would, up to the room there is.
  const size_t end = filled.got.bytes;
  std::memset(into.block.get() + end, 0, kLineBreakScanPadding);
  size_t count = 0;
  size_t scanned = 0;
  while (scanned < end && count <= kMaxControls) {
    const size_t stop = std::min(scanned + window_, end);
    count += ScanLineBreaks(into.block.get(), scanned, stop, end, into.controls.get() + count);
    scanned = stop;
  }
  filled.controlCount = static_cast<uint32_t>(count);
  filled.scanned = scanned;
  filled_ = filled;
}

}  // namespace kelvara
