// Info as text: lines of "name: value" for people, or one JSON object (RFC 8259) for programs.
#pragma once

#include <string>
#include <string_view>

#include "operation/file_info.h"

namespace kelvara {

// How a front end shows a text taken from outside (a path, a header) where a person reads it.
using ShowText = std::string (*)(std::string_view text);

// One "name: value" line per field, each ending in LF; "-" for a field without a value (the k's of a
// file without k lines, p of an invalid header). The path and the header go through `show`: they may
// hold control characters, which the front end, not this layer, knows how to make harmless.
std::string FormatInfoText(const FileInfo& info, ShowText show);

// One JSON object on one line, without a line end: file, kind ("text" or "compressed"), header,
// header_valid, p, k_lines, first_k, last_k, base_n, ascending, unparsed_lines, first_unparsed_line,
// size. null stands for a value the file does not have. file and header are given as JsonText gives
// them.
std::string FormatInfoJson(const FileInfo& info);

// `bytes` losslessly: a JSON string when they are valid UTF-8 (escaping only what JSON must: quote,
// backslash, control characters), else {"bytes":"<base64>"} (RFC 4648, padded), since any string would
// name other bytes.
std::string JsonText(std::string_view bytes);

}  // namespace kelvara
