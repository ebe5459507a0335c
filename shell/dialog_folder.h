// Where a Choose dialog opens: where the user's files are, not the program's working folder.
#pragma once

#include <filesystem>

namespace kelvara::shell {

// The folder of `fieldPath` (the field's text, absolute or relative to the working folder) when that
// folder exists, the field naming a folder being that folder; else `lastFolder`, the folder of the last
// choice, when it exists; else empty, and the dialog opens where the system puts it.
std::filesystem::path DialogStartFolder(const std::filesystem::path& fieldPath,
                                        const std::filesystem::path& lastFolder);

}  // namespace kelvara::shell
