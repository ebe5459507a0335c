// Inputs whose bytes are coded: a text input may arrive compressed, and a front end that reads such
// files installs a decoder that recognises them by their content. The text reader then reads the
// decoded bytes instead of the file's, with the same rules; without a decoder every file is text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "os/file_system.h"

namespace kelvara {

class StopToken;

// The error of a read whose coded data does not decode: the input is damaged. No system code is negative.
inline constexpr int kDamagedInputError = std::numeric_limits<int>::min() + 1;

// The decoded bytes of a coded input.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // As os::Read on the decoded bytes: 0 bytes at their end; an error stops the input for good, with
  // kDamagedInputError when the data does not decode (FailureText() says how).
  virtual os::ReadResult Read(void* data, size_t size) = 0;
  // Bytes of the file itself read so far.
  virtual uint64_t FileBytesRead() const = 0;
  // What is wrong with damaged data.
  virtual std::string FailureText() const = 0;
};

// The first bytes of an input, read for a decoder to recognise a coded file. A file on a pipe gives
// what has been written so far: the decoder asks for more only while it cannot tell yet, so that a
// text is not held back. Whatever the decoder leaves is read as text from its first byte.
class InputHead {
 public:
  virtual ~InputHead() = default;
  // The bytes read so far.
  virtual std::string_view Bytes() const = 0;
  // Whether a read found the end of the file after them.
  virtual bool AtEnd() const = 0;
  // One more read, up to `limit` bytes in all. False when no byte came: at the end of the file
  // (AtEnd() then tells), when the read failed or a stop broke it off (the head then grows no more),
  // or when the head holds `limit` bytes already.
  virtual bool ReadMore(size_t limit) = 0;
};

// Recognises a coded input from `head`, the first bytes of `file`, and returns its decoded bytes,
// which go on reading `file` after them; null for a text file. `stop`, when given, breaks off its
// reads.
using InputDecoder = std::unique_ptr<InputSource> (*)(os::FileHandle file, InputHead& head,
                                                      const StopToken* stop);
// The decoder of every text input opened from now on; none (every file is text) by default.
void SetInputDecoder(InputDecoder decoder) noexcept;
InputDecoder CurrentInputDecoder() noexcept;

}  // namespace kelvara
