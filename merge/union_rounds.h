// The passes of a many-input union over files: one pass over inputs that are all open at once, and the
// rounds that bring more inputs than that down to one pass.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "fileio/line_copier.h"
#include "merge/merge_steps.h"
#include "merge/scratch_files.h"
#include "merge/union_progress.h"

namespace kelvara::merge {

// Merges the k lines of the files at `paths` into `out`: original inputs, whose header lines are
// passed over (`withHeaders`), or the scratch files of a round, which hold k lines only. An input
// without k lines takes no part. A failed open counts as a read error.
LoopResult MergeFilesOnce(std::span<const std::string> paths, bool withHeaders, LineCopier& out,
                          UnionProgress& progress);

// Merges the k lines of the original inputs at `paths`, more than `groupSize` of them, into `out`:
// consecutive groups of at most `groupSize` each into a scratch file, and those in the same way until
// one group is left, which goes into `out`. Since the groups are consecutive and the order of equal
// k's is the order of the inputs, this writes what one pass over every input would. A scratch file
// that cannot be made or written ends the rounds with a write error.
LoopResult RunUnionRounds(std::span<const std::string> paths, size_t groupSize, LineCopier& out,
                          UnionProgress& progress, ScratchFiles& scratch);

// The passes that reading `inputs` in groups of `groupSize` takes, the last one included.
size_t UnionPassCount(size_t inputs, size_t groupSize);

}  // namespace kelvara::merge
