// The command-line interface: commands, their arguments and options, and what runs them. Each command
// calls its operation with the terminal as its reporter, so that every command logs and ends alike.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kelvara::cli {

// An option of a command: a flag, or with `valueName` an option that takes a value.
struct CommandOption {
  const char* name;
  const char* valueName;  // nullptr for a flag
  const char* help;
};

// A command line as parsed: the positional arguments, the options given (a flag's value is empty).
struct CommandLine {
  std::vector<std::string> arguments;
  std::map<std::string, std::string> options;
  bool assumeYes = false;
  bool Has(const std::string& option) const { return options.count(option) != 0; }
};

// What a positional argument names: "-" stands for standard input as an input, for standard output as
// an output.
enum class ArgumentRole { Input, Output, Value };

struct Command {
  const char* name;
  const char* summary;
  std::vector<const char*> argumentNames;  // positional arguments, in order
  int repeated = -1;                       // the argument that may be given more than once, or -1
  std::vector<CommandOption> options = {};
  std::vector<ArgumentRole> roles = {};  // one per argument name
  // Runs the command, returns the exit status.
  int (*run)(const Command&, const CommandLine&) = nullptr;
  bool oneOptionRequired = false;  // exactly one of the options must be given
  const char* details = nullptr;   // what the help says beyond the summary, or nullptr
  const char* example = "";        // a command line of the help's example
};

// Every command, in the order of the usage text.
const std::vector<Command>& Commands();

// The role of each of `count` arguments given to `command`.
std::vector<ArgumentRole> ArgumentRoles(const Command& command, size_t count);

}  // namespace kelvara::cli
