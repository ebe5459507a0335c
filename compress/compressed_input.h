// Compressed Vantrel files as inputs: recognised by their content and read as the text that Expand
// makes of them (k lines in the normalised form), decoded as the reader asks for it, without a
// temporary file. A front end that accepts compressed inputs installs OpenCompressedInput as the
// decoder of its text inputs (fileio/input_source.h).
#pragma once

#include <memory>
#include <string_view>

#include "fileio/input_source.h"

namespace kelvara {

// What the first bytes of a file show it to be.
enum class HeadKind { kText, kCompressed, kUndecided };

// A file is compressed when it starts as every file that Compress writes does: with a whole LZW
// stream of at most BLOCK_SIZE bytes that ends in a 0x00 byte (the end code's low bits) and decodes to
// a header line, a k line and difference lines as Compress stores them, every line ended; and it
// holds a whole block of text or the file ends after it. A text input holds no 0x00 byte, so it is
// never taken for compressed. `head`: the first bytes of the file (at most BLOCK_SIZE + 1 are looked
// at); `atEnd`: the file ends after them. Undecided only while more bytes could still tell.
HeadKind RecogniseHead(std::string_view head, bool atEnd);

// Whether the whole file `bytes` is a compressed Vantrel file.
bool LooksCompressed(std::string_view bytes);

// The decoder: reads the head until it can tell; null for a text file, otherwise the file's
// expansion, read on from `file` after the head.
std::unique_ptr<InputSource> OpenCompressedInput(os::FileHandle file, InputHead& head, const StopToken* stop);

}  // namespace kelvara
