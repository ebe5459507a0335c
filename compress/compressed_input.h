// Compressed Vantrel files as inputs: recognised by their first bytes and read as the text that Expand
// makes of them (k lines in the normalised form), decoded as the reader asks for it, without a
// temporary file. A front end that accepts compressed inputs installs OpenCompressedInput as the
// decoder of its text inputs (fileio/input_source.h).
#pragma once

#include <memory>
#include <string_view>

#include "fileio/input_source.h"

namespace kelvara {

// Whether a file that begins with `head` is a compressed Vantrel file. A stream starts with the first
// character of its header line, shifted right by one bit: a control character, which no text input
// starts with.
bool LooksCompressed(std::string_view head);

// The decoder: null for a text file; otherwise the file's expansion, read on from `file` after `head`.
std::unique_ptr<InputSource> OpenCompressedInput(os::FileHandle file, std::string_view head,
                                                 const StopToken* stop);

}  // namespace kelvara
