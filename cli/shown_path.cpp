// Escaping of control characters in the paths kelvara-cli prints.
#include "cli/shown_path.h"

#include <algorithm>

namespace kelvara::cli {

namespace {

// ShownPath escapes one path, while ShownPaths works out the escaped forms once in its constructor
// and Apply swaps them into each text. The byte is taken unsigned, so UTF-8 bytes from 0x80 up
// don't count as control characters.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool HasControl(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

}  // namespace

std::string ShownPath(std::string_view path) {
  // A backslash alone does not trigger escaping, but is doubled once the path holds a control
  // character.
  if (!HasControl(path)) return std::string(path);
  // The characters with a C escape, and the letters that stand for them.
  constexpr std::string_view kEscaped = "\a\b\t\n\v\f\r\\";
  // Same order as kEscaped: the index found there picks the letter here.
  constexpr std::string_view kLetters = "abtnvfr\\";
  std::string shown;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (const size_t escape = kEscaped.find(c); escape != std::string_view::npos) {
      shown += '\\';
      shown += kLetters[escape];
    } else if (IsControl(byte)) {
      shown += '\\';
      // Three octal digits, so 0x1B gives 0, 3, 3 and is shown as \033.
      shown += static_cast<char>('0' + (byte >> 6));
      shown += static_cast<char>('0' + ((byte >> 3) & 7));
      shown += static_cast<char>('0' + (byte & 7));
    } else {
      shown += c;
    }
  }
  return shown;
}

ShownPaths::ShownPaths(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (HasControl(argument)) escaped_.emplace_back(argument, ShownPath(argument));
  }
  // A path that holds another is replaced first.
  std::sort(escaped_.begin(), escaped_.end(),
            [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

std::string ShownPaths::Apply(std::string_view text) const {
  std::string result(text);
  // A shown form holds no control character, so no later path can match wholly inside one.
  for (const auto& [path, shown] : escaped_) {
    std::string replaced;
    size_t from = 0;
    for (size_t at; (at = result.find(path, from)) != std::string::npos; from = at + path.size()) {
      replaced.append(result, from, at - from);
      replaced += shown;
    }
    // A kept path is never empty, so `from` is still 0 only if nothing matched.
    if (from == 0) continue;
    replaced.append(result, from);
    result = std::move(replaced);
  }
  return result;
}

}  // namespace kelvara::cli
