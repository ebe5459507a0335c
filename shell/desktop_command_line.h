// The desktop programs' command line: what they are asked to do before any window or display exists.
// Both programs take the same arguments and answer --help and a usage error in the same words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelvara::shell {

enum class DesktopStart {
  kOpen,        // start the program; `files` are opened as File Open does
  kHelp,        // print DesktopUsage() on stdout, exit 0
  kVersion,     // print the version line on stdout, exit 0
  kUsageError,  // print `error` on stderr, exit kDesktopExitUsage
};

inline constexpr int kDesktopExitUsage = 2;

struct DesktopCommandLine {
  DesktopStart start = DesktopStart::kOpen;
  std::vector<std::size_t> files;  // indexes into the arguments, so each program keeps its own text
  std::string error;               // the whole message, ending in a line end
};

// `arguments` come after the program's name; a caller with wide arguments passes them narrowed (only
// option names are compared, and an unknown one is named in the message). "--" ends the options; "-"
// alone is a file name.
DesktopCommandLine ParseDesktopCommandLine(const std::vector<std::string>& arguments);

// The text of --help, line ends included.
std::string_view DesktopUsage();

}  // namespace kelvara::shell
