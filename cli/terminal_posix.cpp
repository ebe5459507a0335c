// The terminal and the command line on POSIX systems: arguments are bytes, passed on as they are.
#include <unistd.h>

#include "cli/terminal.h"

namespace kelvara::cli {

bool StdinIsTerminal() { return ::isatty(STDIN_FILENO) != 0; }

bool StderrIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace kelvara::cli
