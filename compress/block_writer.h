// Writing one block of difference text as one LZW stream, either at once or on a thread of its own
// while the caller collects the next block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "os/file_system.h"

namespace kelvara {

// Compresses the `rawCount` bytes at `raw` into `comp` (room for BLOCK_SIZE bytes; `compCount` gets the
// stream's length) and writes the stream to `file`. Returns the line to post on a failure, in the
// stream's words ("CompressBuffer failed with code %d" or "*E* Write error %s"), or an empty text.
std::string CompressAndWriteBlock(uint8_t* comp, int32_t& compCount, const uint8_t* raw, int32_t rawCount,
                                  os::FileHandle file);

// Writes blocks in order, one at a time, on a background thread started with the first block, so that
// reading and converting the input overlaps with coding. A block is handed over only once the one
// before has been written; a failure stops everything that follows it, so the file holds the blocks
// before the failed one, exactly as when each block is written before the next line is read.
class AsyncBlockWriter {
 public:
  explicit AsyncBlockWriter(os::FileHandle file);
  ~AsyncBlockWriter();  // waits for the block in hand
  AsyncBlockWriter(const AsyncBlockWriter&) = delete;
  AsyncBlockWriter& operator=(const AsyncBlockWriter&) = delete;

  // Waits until every block handed over is written. False if one of them failed: Failure() then holds
  // the line to post.
  bool Wait();
  const std::string& Failure() const;
  // Waits for the previous block, then takes a copy of the `size` bytes at `data` as the next block.
  // False (nothing taken) when an earlier block failed.
  bool Submit(const uint8_t* data, int32_t size);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kelvara
