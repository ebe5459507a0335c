// The system's description of an error number, as the file classes report it.
#pragma once

#include <string>

#include "os/file_system.h"

namespace kelvara {

// Text used when the system has no description for an error.
inline constexpr const char* kUnknownErrorText = os::kUnknownErrorText;

// What the file classes report when another holder's lock keeps a file from being opened: the
// wording Windows uses for a sharing violation, which says more than EBUSY's "Device or resource busy".
inline constexpr const char* kSharingViolationText =
    "The process cannot access the file because it is being used by another process.";

// The system's text for the error code `errorNumber`; kUnknownErrorText for 0 or a code it does not know.
std::string ErrorText(int errorNumber);

}  // namespace kelvara
