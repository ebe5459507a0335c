// Info: what an input file holds, as the operations will read it, in one pass: its header, its k lines
// and their order, the lines the k line reader cannot take, its size.
#pragma once

#include <cstdint>
#include <string>

#include "operation/reporter.h"

namespace kelvara {

struct FileInfo {
  std::string path;
  bool compressed = false;  // read through the decoder of compressed inputs
  std::string header;       // line 1 without its line end (all of it, a line longer than one read too)
  bool headerValid = false;
  int64_t p = 0;        // the header's leading number; 0 unless the header is valid
  uint64_t kLines = 0;  // every line after the header, blank ones too
  bool hasK = false;    // kLines > 0: the fields below that describe k's have values
  // Normalised at the base n, read as the operations read them: the first k line gives k and the base
  // n (a field it lacks is 0), a later line that lacks a field keeps the value before it.
  int64_t firstK = 0;
  int64_t lastK = 0;
  int32_t baseN = 0;
  bool ascending = true;           // normalised k's never go down (compared unsigned)
  uint64_t unparsedLines = 0;      // lines after the header that do not read as both k and n
  uint64_t firstUnparsedLine = 0;  // its line number in the file (the header is line 1); 0 if none
  uint64_t size = 0;               // bytes of the file on disk; for a pipe, the bytes read
};

// Fills `info`. Completed for any file that can be read, an
// empty one or one with an invalid header too; a missing file, a failed open or a failed read is an
// error line naming the file, and a stop ends the run early, without one.
RunOutcome ReadFileInfo(const std::string& path, FileInfo& info, Reporter& reporter);

}  // namespace kelvara
