/*
 * Sorts the arguments in one pass into file indexes and option flags, and only then picks a single
 * start mode, so the order of the options does not matter.
 */
#include "shell/desktop_command_line.h"

namespace kelvara::shell {

DesktopCommandLine ParseDesktopCommandLine(const std::vector<std::string>& arguments) {
  DesktopCommandLine result;
  bool optionsEnded = false, help = false, version = false;
  const std::string* unknown = nullptr;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // The size test comes before front(), which an empty string does not allow, so an empty
    // argument counts as a file. With {"a", "--", "-h"} the files are 0 and 2, and no help is
    // asked for.
    if (optionsEnded || argument.size() < 2 || argument.front() != '-')
      result.files.push_back(i);
    else if (argument == "--")
      optionsEnded = true;
    else if (argument == "--help" || argument == "-h")
      help = true;
    else if (argument == "--version" || argument == "-v")
      version = true;
    else if (unknown == nullptr)
      unknown = &argument;
  }
  // Help wins wherever it stands, as a reader who asks for it expects; then a usage error.
  if (help)
    result.start = DesktopStart::kHelp;
  else if (unknown != nullptr) {
    result.start = DesktopStart::kUsageError;
    result.error = "kelvara: unknown option '" + *unknown + "'\nRun 'kelvara --help' for usage.\n";
  } else if (version)
    result.start = DesktopStart::kVersion;
  // Files gathered before the mode was known are dropped: {"a", "-v"} gives kVersion and no files.
  if (result.start != DesktopStart::kOpen) result.files.clear();
  return result;
}

// The view points at a string literal, so it stays valid for the program's whole life.
std::string_view DesktopUsage() {
  return "Usage: kelvara [options] [file]\n"
         "Maintains Vantrel input files: the desktop program with the form. Started without a file it\n"
         "opens an empty form; kelvara-cli does the same work in a console or a script.\n"
         "\n"
         "Arguments:\n"
         "  file           A file to open, as File Open does.\n"
         "\n"
         "Options:\n"
         "  -h, --help     Print this help and exit.\n"
         "  -v, --version  Print the version and exit.\n";
}

}  // namespace kelvara::shell
