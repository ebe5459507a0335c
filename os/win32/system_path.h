// Paths as the Win32 file calls take them, of any length.
#pragma once

#include <string>

namespace kelvara::os::win32 {

// The UTF-16 form of the UTF-8 `path` for CreateFileW and its kin. A path whose full form is too long
// for the plain form (MAX_PATH, less room for a file name in a folder, as CreateDirectoryW needs) gets
// the extended form, \\?\ (\\?\UNC\ for a share), which has no such limit and needs no system setting.
// It is made from the full path, since the extended form is taken as it is: no '/', '.' or '..'
// resolved. A path already in a device or extended form stays as it is.
std::wstring SystemPath(const std::string& path);

}  // namespace kelvara::os::win32
