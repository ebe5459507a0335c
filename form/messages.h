// Fixed texts of the form itself.
#pragma once

#include "kelvara_version.h"

namespace kelvara::text {

inline constexpr const char* kBanner = "Kelvara Build " KELVARA_BUILD_TEXT;
inline constexpr const char* kBusy =
    "Please wait until the current operation is completed (or aborted) before continuing";

}  // namespace kelvara::text
