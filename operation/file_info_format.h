// Info as text: lines of "name: value" for people, or one JSON object (RFC 8259) for programs.
#pragma once

#include <string>
#include <string_view>

#include "operation/file_info.h"

namespace kelvara {

// One "name: value" line per field, each ending in LF; "-" for a field without a value (the k's of a
// file without k lines, p of an invalid header).
std::string FormatInfoText(const FileInfo& info);

// One JSON object on one line, without a line end: file, kind ("text" or "compressed"), header,
// header_valid, p, k_lines, first_k, last_k, base_n, ascending, unparsed_lines, first_unparsed_line,
// size. null stands for a value the file does not have. Strings are UTF-8: a byte that is not part
// of valid UTF-8 is written as the \u escape of its Latin-1 character.
std::string FormatInfoJson(const FileInfo& info);

// `text` as a JSON string, quotes included, escaped as FormatInfoJson escapes.
std::string JsonString(std::string_view text);

}  // namespace kelvara
