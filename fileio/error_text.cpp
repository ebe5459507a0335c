// The system's description of an error number, with the fallback text for numbers it does not know.
#include "fileio/error_text.h"

#include "fileio/input_source.h"
#include "os/file_system.h"

namespace kelvara {

std::string ErrorText(int errorNumber) {
  if (errorNumber == kFileShrankError) return kFileShrankText;
  if (errorNumber == kDamagedInputError) return kDamagedInputText;
  if (errorNumber == os::kDeviceNameError) return os::kDeviceNameText;
  return os::ErrorText(errorNumber);
}

std::string OpenErrorText(int errorNumber) {
  if (errorNumber == os::SharingViolation()) return kSharingViolationText;
  return ErrorText(errorNumber);
}

}  // namespace kelvara
