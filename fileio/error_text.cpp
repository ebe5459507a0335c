// The system's description of an error number, with the fallback text for numbers it does not know.
#include "fileio/error_text.h"

#include <string.h>

namespace kelvara {

std::string ErrorText(int errorNumber) {
  // strerrordesc_np tells a known number from an unknown one (strerror would invent "Unknown error N");
  // the text itself comes from strerror_r so that it follows the user's language when a locale is set.
  if (errorNumber == 0 || strerrordesc_np(errorNumber) == nullptr) return kUnknownErrorText;
  char buffer[256];
  const char* text = strerror_r(errorNumber, buffer, sizeof buffer);
  if (text == nullptr || *text == '\0') return kUnknownErrorText;
  return text;
}

}  // namespace kelvara
