// The help texts of kelvara-cli: the program's, which lists every command once, and each command's own
// (what it does, its synopsis, options and an example), laid out for 80 columns.
#pragma once

#include <string>

#include "cli/commands.h"

namespace kelvara::cli {

// A command's arguments and options as its synopsis shows them ("IN1 IN2 [IN3 ...] OUT
// [--keep-smaller-p]").
std::string ArgumentsText(const Command& command);

// What `kelvara-cli --help` prints.
std::string ProgramHelp();

// What `kelvara-cli COMMAND --help` prints.
std::string CommandHelp(const Command& command);

}  // namespace kelvara::cli
