// The command-line convention that a path of "-" names standard input or standard output. A front end
// that follows it switches it on; elsewhere "-" is a file name like any other.
#pragma once

#include <string_view>

namespace kelvara {

void UseDashForStandardStreams(bool use) noexcept;
// Whether `path` stands for standard input (as an input) or standard output (as an output).
bool IsStandardStream(std::string_view path) noexcept;

}  // namespace kelvara
