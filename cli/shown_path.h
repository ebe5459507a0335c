// How kelvara-cli shows the paths it was given in what it prints. A file name may hold any byte but
// '/' and NUL: a newline in one would split a log line, and the part after it could pass for a line
// of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvara::cli {

// `path` as it is, unless it holds a control character; then escaped as `ls -b` shows it: \n, \t and
// the other C escapes, \\ for a backslash, \ooo in octal for the rest.
std::string ShownPath(std::string_view path);

// The paths among a command's arguments and how each is shown, to be applied to every line printed.
class ShownPaths {
 public:
  // Only the arguments that need escaping are kept; a line without them is printed as it is.
  explicit ShownPaths(const std::vector<std::string>& arguments);
  // `text` with every occurrence of one of the paths shown escaped.
  std::string Apply(std::string_view text) const;
  bool Empty() const { return escaped_.empty(); }

 private:
  std::vector<std::pair<std::string, std::string>> escaped_;  // path, shown form; longest first
};

}  // namespace kelvara::cli
