// The commands: each maps its arguments to its operation's request and runs the operation with the
// terminal as its reporter.
#pragma once

#include "cli/commands.h"

namespace kelvara::cli {

// Union of two inputs or more: how many it takes is the operation's to decide.
int RunUnionCommand(const Command& command, const CommandLine& line);
int RunIntersectCommand(const Command& command, const CommandLine& line);
int RunNotIntersectCommand(const Command& command, const CommandLine& line);
int RunSubtractCommand(const Command& command, const CommandLine& line);
int RunSetPCommand(const Command& command, const CommandLine& line);
int RunExtractKCommand(const Command& command, const CommandLine& line);
int RunSplitCommand(const Command& command, const CommandLine& line);
// Prints its description of each file to stdout; a file it cannot read is an error line on stderr.
int RunInfoCommand(const Command& command, const CommandLine& line);
// A signal stops a compression as Abort does: a valid, shorter file.
int RunCompressCommand(const Command& command, const CommandLine& line);
int RunExpandCommand(const Command& command, const CommandLine& line);

}  // namespace kelvara::cli
