// The system's description of an error number, as the file classes report it.
#pragma once

#include <string>

namespace kelvara {

// Text used when the system has no description for an error.
inline constexpr const char* kUnknownErrorText = "Unknown Win32 error.";

// strerror-style text for `errorNumber`; kUnknownErrorText for 0 or a number the system does not know.
std::string ErrorText(int errorNumber);

}  // namespace kelvara
