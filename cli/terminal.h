// What kelvara-cli asks of its platform about the terminal and the command line
// (terminal_posix.cpp, terminal_win32.cpp).
#pragma once

#include <string>
#include <vector>

namespace kelvara::cli {

// Whether stdin, or stderr, is an interactive terminal (a console on Windows; NUL is not one).
bool StdinIsTerminal();
bool StderrIsTerminal();

// The arguments after the program's name, in UTF-8. Windows takes them from the wide command line:
// `argv` there holds them in the ANSI code page, which cannot spell every file name.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

}  // namespace kelvara::cli
