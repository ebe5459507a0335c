// The passes of a union over more inputs than may be open at once: groups of inputs merged into scratch
// files, then the scratch files merged, until one pass takes what is left.
#include "merge/union_rounds.h"

#include <memory>
#include <vector>

#include "fileio/error_text.h"
#include "fileio/text_writer.h"
#include "merge/input_start.h"
#include "merge/union_advance.h"
#include "merge/union_many_steps.h"
#include "operation/frame.h"
#include "os/file_system.h"

namespace kelvara::merge {

namespace {

// Notes a piece in hand that ends where the scratch file's writer put a line end after it: the read
// after it is the empty line that this line end reads as.
void NoteClosedPiece(MergeInput& in) {
  if (in.nextClosedPiece < in.closedPieces.size() && LineCopier::IsPiece(in.line) &&
      in.file.BytesConsumed() == in.closedPieces[in.nextClosedPiece]) {
    in.passOverEmptyRead = true;
    ++in.nextClosedPiece;
  }
}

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
  NoteClosedPiece(in);
  in.kLines.Read(in.line, in.k, in.baseN);
  return true;
}

// The input whose line a pass over `pass` writes first: the smallest k, compared unsigned, of the
// lowest-numbered input; none when every input has ended.
const MergeInput* FirstWritten(std::span<MergeInput* const> pass) {
  const MergeInput* first = nullptr;
  for (const MergeInput* in : pass) {
    if (in->ended) continue;
    if (first == nullptr || static_cast<uint64_t>(in->k) < static_cast<uint64_t>(first->k)) first = in;
  }
  return first;
}

LoopResult Failed(LoopEnd end, int error, std::string text) {
  LoopResult result{end, error};
  result.errorText = std::move(text);
  return result;
}

}  // namespace

bool AdvanceScratchInput(MergeInput& in) {
  if (in.ended || !in.ReadNext()) return in.ReadError() == 0;
  if (in.passOverEmptyRead) {
    in.passOverEmptyRead = false;
    if (!in.ReadNext()) return in.ReadError() == 0;
  }
  NoteClosedPiece(in);
  ReadUnionK(in);
  return true;
}

LoopResult MergeFilesOnce(std::span<const PassFile> files, bool withHeaders, LineCopier& out,
                          UnionProgress& progress, bool& headerRestFirst, const std::string* header) {
  headerRestFirst = false;
  const size_t blockSize = UnionBlockSize(files.size());
  std::vector<std::unique_ptr<MergeInput>> opened;
  std::vector<MergeInput*> pass;
  opened.reserve(files.size());
  pass.reserve(files.size());
  for (const PassFile& file : files) {
    // Numbers tell the inputs of this pass apart, a held one's too.
    const int number = static_cast<int>(pass.size() + 1);
    if (file.held != nullptr) {
      file.held->number = number;
      pass.push_back(file.held);
      continue;
    }
    auto& in = opened.emplace_back(std::make_unique<MergeInput>(file.path, number, blockSize));
    in->closedPieces = file.closedPieces;
    in->file.StopOn(progress.Stop());
    if (!in->file.OpenRead()) {
      const int error = os::LastError();
      // An open that a stop broke off is no failure: the run is being stopped.
      if (progress.Stop().Requested()) return {LoopEnd::WriteError, 0};
      std::string text;
      in->file.GetErrorText(text);
      return Failed(LoopEnd::ReadError, error, NamedErrorText(file.path, text));
    }
    // What the file lost since it was last known would be missing from the union without a word.
    if (in->file.FileSize() < file.size) {
      return Failed(LoopEnd::ReadError, kFileShrankError, NamedErrorText(file.path, kFileShrankText));
    }
    if (!StartReading(*in, withHeaders)) {
      return Failed(LoopEnd::ReadError, in->ReadError(), NamedReadErrorText(in->file));
    }
    pass.push_back(in.get());
  }
  // Its number tells the merge's first line apart: the header, a piece, goes on only into the very
  // next read of the same input, and an origin of read 0 is continued by that input's first read.
  const MergeInput* const first = FirstWritten(pass);
  headerRestFirst = first != nullptr && files[static_cast<size_t>(first->number - 1)].headerRest;
  if (header != nullptr) out.Write(*header, headerRestFirst ? LineOrigin{first->number, 0} : LineOrigin{});
  progress.StartPass(pass, out.writer());
  const LoopResult result = RunUnionManySteps(pass, out, progress);
  progress.EndPass();
  return result;
}

LoopResult RunUnionRounds(std::span<const PassFile> files, size_t groupSize, UnionProgress& progress,
                          ScratchFiles& scratch, std::vector<PassFile>& last) {
  std::vector<PassFile> round(files.begin(), files.end());
  bool originals = true;
  while (round.size() > groupSize) {
    std::vector<PassFile> next;
    for (size_t first = 0; first < round.size(); first += groupSize) {
      const std::span<const PassFile> group =
          std::span<const PassFile>(round).subspan(first, std::min(groupSize, round.size() - first));
      PassFile made;
      os::FileHandle file;
      if (os::ErrorCode error = scratch.Create(made.path, file)) {
        return Failed(LoopEnd::WriteError, error, NamedErrorText(made.path, ErrorText(error)));
      }
      {
        TextWriter writer(file);
        LineCopier copier(writer);
        copier.NoteClosedPieces(made.closedPieces);
        LoopResult result = MergeFilesOnce(group, originals, copier, progress, made.headerRest);
        if (result.end == LoopEnd::WriteError && result.error != 0) {
          result.errorText = NamedErrorText(made.path, ErrorText(result.error));
        }
        if (result.end != LoopEnd::Done) return result;
        if (int error = writer.Close()) {
          return Failed(LoopEnd::WriteError, error, NamedErrorText(made.path, ErrorText(error)));
        }
        made.size = writer.BytesWritten();
      }
      next.push_back(std::move(made));
      // A scratch file of the round before is done with once read.
      if (!originals) {
        for (const PassFile& used : group) scratch.Remove(used.path);
      }
      if (progress.Stop().Requested()) return {LoopEnd::WriteError, 0};
    }
    round = std::move(next);
    originals = false;
  }
  last = std::move(round);
  return {};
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
