// The names that Windows reserves for devices, in every folder: a file of that name cannot be made.
#include <cctype>
#include <string>
#include <string_view>

#include "os/file_system.h"

namespace kelvara::os {

bool IsDeviceName(const std::string& path) {
  std::string_view name = path;
  if (const size_t separator = name.find_last_of("/\\:"); separator != std::string_view::npos) {
    name.remove_prefix(separator + 1);
  }
  // The extension and trailing blanks do not count: "aux.txt" and "NUL " are the devices too.
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  return upper.size() == 4 && (upper.rfind("COM", 0) == 0 || upper.rfind("LPT", 0) == 0) && upper[3] >= '1' &&
         upper[3] <= '9';
}

}  // namespace kelvara::os
