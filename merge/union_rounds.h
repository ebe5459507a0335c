// The passes of a many-input union over files: one pass over inputs that are all open at once, and the
// rounds that bring more inputs than that down to one pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fileio/line_copier.h"
#include "merge/merge_input.h"
#include "merge/merge_steps.h"
#include "merge/scratch_files.h"
#include "merge/union_progress.h"

namespace kelvara::merge {

// A file that a pass of the rounds reads: opened when its group's turn comes and held to the size it
// had when it was last known (an input's at the start of the run, a scratch file's once written), so
// that a file cut or gone meanwhile is a read error rather than a union without its lines. An input
// that can be read only once (a pipe, a device) is instead `held` open from the start of the run,
// with its first k line in hand.
struct PassFile {
  std::string path;
  uint64_t size = 0;
  MergeInput* held = nullptr;
  // Its first k line is the rest of the output's header: the chosen input's line 1 was longer than one
  // read, and this file's lines begin with what followed.
  bool headerRest = false;
  // A scratch file's line ends after pieces that nothing continued (MergeInput::closedPieces).
  std::vector<uint64_t> closedPieces;
};

// Merges the k lines of `files` into `out`: original inputs, whose header lines are passed over
// (`withHeaders`), or the scratch files of a round, which hold k lines only. An input without k lines
// takes no part. A failed open counts as a read error. A read error's text names its file.
// `header`, when given, is written first, continued by the first line of the merge when that is the
// header's rest, as in one pass. `headerRestFirst` tells whether the merge's first line was the rest.
LoopResult MergeFilesOnce(std::span<const PassFile> files, bool withHeaders, LineCopier& out,
                          UnionProgress& progress, bool& headerRestFirst,
                          const std::string* header = nullptr);

// Merges the k lines of the original inputs `files`, more than `groupSize` of them, in rounds:
// consecutive groups of at most `groupSize` each into a scratch file, and those in the same way, until
// at most `groupSize` scratch files are left: those go into `last`, for the caller's last pass into
// the output, which it need not open before. Since the groups are consecutive and the order of equal
// k's is the order of the inputs, that pass writes what one pass over every input would. A scratch
// file that cannot be made or written ends the rounds with a write error whose text names it.
LoopResult RunUnionRounds(std::span<const PassFile> files, size_t groupSize, UnionProgress& progress,
                          ScratchFiles& scratch, std::vector<PassFile>& last);

// The passes that reading `inputs` in groups of `groupSize` takes, the last one included.
size_t UnionPassCount(size_t inputs, size_t groupSize);

}  // namespace kelvara::merge
