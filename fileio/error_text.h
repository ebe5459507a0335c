// The system's description of an error number, as the file classes report it.
#pragma once

#include <limits>
#include <string>

#include "os/file_system.h"

namespace kelvara {

// Text used when the system has no description for an error.
inline constexpr const char* kUnknownErrorText = os::kUnknownErrorText;

// What the file classes report when another holder's lock keeps a file from being opened: the
// wording Windows uses for a sharing violation, which says more than EBUSY's "Device or resource busy".
inline constexpr const char* kSharingViolationText =
    "The process cannot access the file because it is being used by another process.";

// The error of a read that met the end of a file before the size it had when it was opened: the file
// was cut short under the run, and what is missing must not pass for the whole. No system code is
// negative.
inline constexpr int kFileShrankError = std::numeric_limits<int>::min();
inline constexpr const char* kFileShrankText = "The file became shorter while it was read.";

inline constexpr const char* kDamagedInputText = "The compressed data is damaged.";

// The system's text for the error code `errorNumber` (or kFileShrankText, kDamagedInputText,
// os::kDeviceNameText);
// kUnknownErrorText for 0 or a code it does not know.
std::string ErrorText(int errorNumber);
// The text for a failed open: a refusal under the sharing rules reads as Windows words it on every
// system; anything else as ErrorText.
std::string OpenErrorText(int errorNumber);

}  // namespace kelvara
