// Whether two paths lead to one file, for refusing an output that would overwrite an input or the
// other output.
#pragma once

#include <string>

namespace kelvara {

// True when `a` and `b` name one file: by identity (device and inode, or volume and file index) when both
// exist, otherwise by their resolved spelling, which catches two outputs about to be created under one name.
// A last component that is a dangling symbolic link stands for the file a write through it would create.
// False when either path is empty.
bool NameSameFile(const std::string& a, const std::string& b);

}  // namespace kelvara
