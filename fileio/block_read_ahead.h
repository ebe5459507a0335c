// A text file's next block, read and scanned for its line breaks on a thread of its own while the
// reader works through the block before: the reader's thread is left with its lines. The reader takes
// the block over whole, by swapping storage, so no byte is copied twice.
// Only for a file on a disk: a stop could not break off a read that waits on the other thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fileio/hand_over.h"
#include "os/file_system.h"

namespace kelvara {

class BlockReadAhead {
 public:
  // Line breaks that the worker records of a block at most: the reader scans past them itself, in its
  // own windows. Enough for a block of 256 KiB in lines of four characters or more.
  static constexpr size_t kMaxControls = size_t{1} << 16;

  // The storage a reader hands over and takes back: a block of `blockSize` bytes and the padding that
  // the scan needs, and room for ControlCapacity(window) line breaks.
  struct Storage {
    std::unique_ptr<char[]> block;
    std::unique_ptr<uint32_t[]> controls;
  };
  // What one read of a block gave, and how far its line breaks are recorded.
  struct Filled {
    os::ReadResult got;
    uint32_t controlCount = 0;  // offsets in `controls`, all below `scanned`
    size_t scanned = 0;
  };

  // Room for the line breaks of a block, given the stretch `window` that the reader scans at a time.
  static size_t ControlCapacity(size_t window);

  // Reads `file` from where it stands, `blockSize` bytes a read; `window` as in ControlCapacity. The
  // first read starts at once.
  BlockReadAhead(os::FileHandle file, size_t blockSize, size_t window);
  ~BlockReadAhead();  // waits for the read in hand and ends the thread
  BlockReadAhead(const BlockReadAhead&) = delete;
  BlockReadAhead& operator=(const BlockReadAhead&) = delete;

  // Waits for the block being read and swaps its storage with `storage`, whose bytes were the reader's
  // last block. Unless that read was the end of the file or an error, the next read starts into the
  // storage the reader gave.
  Filled Take(Storage& storage);

 private:
  void ReadBlock(const Storage& into);  // on the worker

  const os::FileHandle file_;
  const size_t blockSize_;
  const size_t window_;
  Storage spare_;
  Filled filled_;  // the worker's until WaitIdle
  // Last: its thread uses everything above and ends before any of it goes.
  OneSlotHandOver<Storage*> worker_{[this](Storage* const& into) { ReadBlock(*into); }};
};

}  // namespace kelvara
