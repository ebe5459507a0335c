// The system's description of an error number, as the file classes report it.
#pragma once

#include <string>

namespace kelvara {

// Text used when the system has no description for an error.
inline constexpr const char* kUnknownErrorText = "Unknown Win32 error.";

// What the file classes report when another holder's lock keeps a file from being opened: the
// wording Windows uses for a sharing violation, which says more than EBUSY's "Device or resource busy".
inline constexpr const char* kSharingViolationText =
    "The process cannot access the file because it is being used by another process.";

// strerror-style text for `errorNumber`; kUnknownErrorText for 0 or a number the system does not know.
std::string ErrorText(int errorNumber);

}  // namespace kelvara
