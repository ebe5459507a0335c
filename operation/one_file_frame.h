// The steps Set New P and Extract K share around their copy loops: checks, opens, overwrite query and
// the header check of line 1 before; the ending after.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "operation/reporter.h"

class TextFileC;

namespace kelvara {

// Existence check and open of the input, the same-file guard, the overwrite query and the open of the
// output. False, with the report made, when the operation ends here.
bool OpenOneFileOperation(Reporter& reporter, TextFileC& in, TextFileC& out);

// Reads line 1 into `line` and checks it. Returns the position of its first ':' (1 or more), or 0
// when the operation ends here, after logging why.
size_t ReadOneFileHeader(Reporter& reporter, TextFileC& in, std::string& line);

// The ending once the copy loop is through: the failed read that ended it, or a stop (no closing line),
// or a failed close of the output; otherwise `closingLine` is logged and the run is Completed.
RunOutcome EndOneFileOperation(Reporter& reporter, const TextFileC& in, TextFileC& out,
                               std::string_view closingLine);

}  // namespace kelvara
