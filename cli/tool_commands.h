// The commands beyond the form: each calls its operation with plain values.
#pragma once

#include "cli/commands.h"

namespace kelvara::cli {

// union with more than two inputs: one pass over all of them.
int RunUnionCommand(const Command& command, const CommandLine& line);
int RunSubtractCommand(const Command& command, const CommandLine& line);
int RunSplitCommand(const Command& command, const CommandLine& line);
// Prints its description of each file to stdout; a file it cannot read is an error line on stderr.
int RunInfoCommand(const Command& command, const CommandLine& line);

}  // namespace kelvara::cli
