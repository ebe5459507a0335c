// The passes of a union over more inputs than may be open at once: groups of inputs merged into scratch
// files, then the scratch files merged, until one pass takes what is left.
#include "merge/union_rounds.h"

#include <memory>
#include <vector>

#include "fileio/text_writer.h"
#include "merge/union_many_steps.h"
#include "merge/union_start.h"
#include "os/file_system.h"

namespace kelvara::merge {

namespace {

// Puts the first k line of `in` in hand, past the header line when it has one; an input without k
// lines ends. False only when a read failed.
bool StartReading(MergeInput& in, bool withHeader) {
  if (withHeader) {
    if (!ReadInputStart(in).hasKLine) {
      in.ended = true;
      return in.ReadError() == 0;
    }
    return true;
  }
  if (!in.ReadNext()) return in.ReadError() == 0;
  in.kLines.Read(in.line, in.k, in.baseN);
  return true;
}

}  // namespace

LoopResult MergeFilesOnce(std::span<const std::string> paths, bool withHeaders, LineCopier& out,
                          UnionProgress& progress) {
  const size_t blockSize = UnionBlockSize(paths.size());
  std::vector<std::unique_ptr<MergeInput>> inputs;
  std::vector<MergeInput*> pass;
  inputs.reserve(paths.size());
  pass.reserve(paths.size());
  for (const std::string& path : paths) {
    auto& in = inputs.emplace_back(
        std::make_unique<MergeInput>(path, static_cast<int>(inputs.size() + 1), blockSize));
    in->file.StopOn(progress.Stop());
    if (!in->file.OpenRead()) {
      const int error = os::LastError();
      // An open that a stop broke off is no failure: the run is being stopped.
      if (progress.Stop().Requested()) return {LoopEnd::WriteError, 0};
      return {LoopEnd::ReadError, error};
    }
    if (!StartReading(*in, withHeaders)) {
      LoopResult failed{LoopEnd::ReadError, in->ReadError()};
      failed.errorText = in->file.ReadErrorText();
      return failed;
    }
    pass.push_back(in.get());
  }
  progress.StartPass(pass, out.writer());
  const LoopResult result = RunUnionManySteps(pass, out, progress);
  progress.EndPass();
  return result;
}

LoopResult RunUnionRounds(std::span<const std::string> paths, size_t groupSize, LineCopier& out,
                          UnionProgress& progress, ScratchFiles& scratch) {
  std::vector<std::string> round(paths.begin(), paths.end());
  bool originals = true;
  while (round.size() > groupSize) {
    std::vector<std::string> next;
    for (size_t first = 0; first < round.size(); first += groupSize) {
      const std::span<const std::string> group =
          std::span<const std::string>(round).subspan(first, std::min(groupSize, round.size() - first));
      std::string path;
      os::FileHandle file;
      if (os::ErrorCode error = scratch.Create(path, file)) return {LoopEnd::WriteError, error};
      next.push_back(path);
      {
        TextWriter writer(file);
        LineCopier copier(writer);
        const LoopResult result = MergeFilesOnce(group, originals, copier, progress);
        if (result.end != LoopEnd::Done) return result;
        if (int error = writer.Close()) return {LoopEnd::WriteError, error};
      }
      // A scratch file of the round before is done with once read.
      if (!originals) {
        for (const std::string& used : group) scratch.Remove(used);
      }
      if (progress.Stop().Requested()) return {LoopEnd::WriteError, 0};
    }
    round = std::move(next);
    originals = false;
  }
  return MergeFilesOnce(round, originals, out, progress);
}

size_t UnionPassCount(size_t inputs, size_t groupSize) {
  size_t passes = 1;
  while (inputs > groupSize) {
    inputs = (inputs + groupSize - 1) / groupSize;
    ++passes;
  }
  return passes;
}

}  // namespace kelvara::merge
