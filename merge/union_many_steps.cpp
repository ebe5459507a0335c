// A tournament of the inputs keyed by (k unsigned, position): the order is total, so equal k's win
// lowest position first. Each node of a complete binary tree holds the smaller of its children; an
// input's leaf changes and the matches on its way to the root are played again, against the fixed
// siblings on that way, with no branch on who wins: which of two interleaved inputs has the smaller
// k is a coin toss.
#include "merge/union_many_steps.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "fileio/typical_line_output.h"
#include "merge/typical_lines.h"
#include "merge/union_advance.h"
#include "operation/frame.h"

namespace kelvara::merge {
namespace {

class InputTournament {
 public:
  explicit InputTournament(std::span<MergeInput* const> inputs)
      : inputs_(inputs),
        leaves_(std::bit_ceil(std::max<size_t>(inputs.size(), 1))),
        nodes_(2 * leaves_, kNone) {
    for (uint32_t i = 0; i < inputs.size(); ++i) {
      if (!inputs[i]->ended) nodes_[leaves_ + i] = {Key(i), i};
    }
    for (size_t node = leaves_ - 1; node >= 1; --node)
      nodes_[node] = Smaller(nodes_[2 * node], nodes_[2 * node + 1]);
  }

  bool empty() const { return nodes_[1].input == kNone.input; }
  uint32_t Top() const { return nodes_[1].input; }
  uint64_t TopKey() const { return nodes_[1].key; }
  // Whether another input shares the winner's key: the next smallest entry lost to the winner on its
  // way up, so it is one of the siblings on that way.
  bool RootShared() const {
    const Entry top = nodes_[1];
    bool shared = false;
    for (size_t node = leaves_ + top.input; node > 1; node /= 2) {
      const Entry& sibling = nodes_[node ^ 1];
      shared |= (sibling.key == top.key) & (sibling.input != kNone.input);
    }
    return shared;
  }
  // The smallest key after the winner's: the runner-up lost to the winner on the winner's way up, so
  // it is one of the siblings on that way. Inputs that take no part count at the largest key.
  uint64_t RunnerUpKey() const {
    uint64_t key = kNone.key;
    for (size_t node = leaves_ + nodes_[1].input; node > 1; node /= 2)
      key = std::min(key, nodes_[node ^ 1].key);
    return key;
  }

  // Input i takes part again, at its k.
  void Push(uint32_t i) { Set(i, {Key(i), i}); }
  // Takes the winner out.
  uint32_t Pop() {
    const uint32_t top = nodes_[1].input;
    Set(top, kNone);
    return top;
  }
  // The winner's input has read on: it plays at its new k, or leaves when it has ended.
  void Update() {
    const uint32_t top = nodes_[1].input;
    Set(top, inputs_[top]->ended ? kNone : Entry{Key(top), top});
  }
  // The winner's input has read on to a line of k `key`.
  [[gnu::always_inline]] void ReplaceTopKey(uint64_t key) {
    const uint32_t top = nodes_[1].input;
    Set(top, {key, top});
  }

 private:
  struct Entry {
    uint64_t key;
    uint32_t input;
  };
  // An input that takes no part: it comes after every entry.
  static constexpr Entry kNone = {~uint64_t{0}, ~uint32_t{0}};

  uint64_t Key(uint32_t i) const { return static_cast<uint64_t>(inputs_[i]->k); }
  [[gnu::always_inline]] static Entry Smaller(const Entry& a, const Entry& b) {
    const bool less = (a.key < b.key) | ((a.key == b.key) & (a.input < b.input));
    return {less ? a.key : b.key, less ? a.input : b.input};
  }
  [[gnu::always_inline]] void Set(uint32_t i, Entry entry) {
    Entry* const nodes = nodes_.data();
    size_t node = leaves_ + i;
    nodes[node] = entry;
    for (; node > 1; node /= 2) {
      entry = Smaller(entry, nodes[node ^ 1]);
      nodes[node / 2] = entry;
    }
  }

  std::span<MergeInput* const> inputs_;
  const size_t leaves_;  // a power of two, at least the number of inputs
  std::vector<Entry>
      nodes_;  // the root at 1, node i's children at 2i and 2i + 1, input i's leaf at leaves_ + i
};

// An input's line in hand during a run of typical steps (merge/typical_lines.h).
struct RunInput {
  explicit RunInput(const MergeInput& in) : hand(in), whole(!in.ended && in.line.lf) {}
  TypicalHand<int64_t> hand;
  bool whole;          // the line in hand ends in LF: it may be written as a typical line
  bool moved = false;  // the run took lines of this input: the input gets the hand back
};

constexpr uint32_t kNoInput = ~uint32_t{0};

// Steps over typical lines while the root's line is whole and its k unshared, the output takes lines
// as they are and its buffer has room: each writes the root's line and reads on in that input, with
// the state of every input in `run`, taken from the input when the run first reaches it (of 1,000
// inputs a run meets a few): `reached` lists those, and `run` holds none after. Stops after at most
// `maxSteps` steps, before a step that needs the general step, or inside a step whose next line the
// cursor cannot give: `left` then names that input, which still has to read on (its line is written).
// Returns the steps taken.
uint32_t RunTypicalSteps(InputTournament& tournament, std::vector<std::optional<RunInput>>& run,
                         std::vector<uint32_t>& reached, std::span<MergeInput* const> inputs, TextWriter& out,
                         uint32_t maxSteps, uint32_t& left) {
  TypicalLineOutput output(out);
  uint32_t steps = 0;
  left = kNoInput;
  while (steps < maxSteps && output.HasRoom()) {
    const uint32_t top = tournament.Top();
    if (!run[top]) {
      run[top].emplace(*inputs[top]);
      reached.push_back(top);
    }
    RunInput& in = *run[top];
    const uint64_t nextKey = tournament.RunnerUpKey();
    if (!in.whole || (nextKey == tournament.TopKey() && tournament.RootShared())) [[unlikely]]
      break;
    in.moved = true;
    // The leader stays ahead while its k is below the runner-up's: its lines go out with no match
    // played, so that inputs of disjoint ranges cost little more than their copy.
    uint64_t key = 0;
    do {
      ++steps;
      output.Put(in.hand.text);
      if (!in.hand.Next()) [[unlikely]] {
        left = top;
        break;
      }
      key = static_cast<uint64_t>(in.hand.k);
    } while (key < nextKey && steps < maxSteps && output.HasRoom());
    if (left != kNoInput) break;
    tournament.ReplaceTopKey(key);
  }
  for (const uint32_t i : reached) {
    if (run[i]->moved) run[i]->hand.GiveBack(*inputs[i]);
    run[i].reset();
  }
  reached.clear();
  output.GiveBack();
  return steps;
}

}  // namespace

LoopResult RunUnionManySteps(std::span<MergeInput* const> inputs, LineCopier& out, UnionProgress& progress) {
  InputTournament tournament(inputs);
  std::vector<uint32_t> atK;  // the inputs at the step's k, taken out of the tournament to read on
  atK.reserve(inputs.size());
  std::vector<std::optional<RunInput>> run(inputs.size());
  std::vector<uint32_t> reached;
  reached.reserve(inputs.size());
  const auto readError = [](const MergeInput& in) {
    LoopResult result{LoopEnd::ReadError, in.ReadError()};
    result.errorText = NamedReadErrorText(in.file);
    return result;
  };
  while (!tournament.empty()) {
    // The common stretch: typical lines, with the inputs' state kept apart from their members. Its
    // setup takes time, so it starts only where its first step is one it takes.
    if (out.TakesWholeLines() && inputs[tournament.Top()]->line.lf && !tournament.RootShared()) {
      if (const uint32_t budget = progress.StepsBeforeProgress()) {
        uint32_t left;
        const uint32_t taken = RunTypicalSteps(tournament, run, reached, inputs, out.writer(), budget, left);
        progress.Took(taken);
        if (taken != 0) out.WroteWholeLines();
        if (left != kNoInput) {
          if (!AdvanceUnionInput(*inputs[left])) return readError(*inputs[left]);
          tournament.Update();
          continue;
        }
        if (taken != 0) continue;
      }
    }
    if (!progress.Begin()) return {LoopEnd::WriteError, progress.WriteError()};
    const uint32_t first = tournament.Top();
    MergeInput& in = *inputs[first];
    out.Write(in.line, in.Origin());
    if (!tournament.RootShared()) [[likely]] {
      if (!AdvanceUnionInput(in)) return readError(in);
      tournament.Update();
      continue;
    }
    // Every input at this k reads on once, whatever k it comes to: all are taken out first.
    const uint64_t k = tournament.TopKey();
    atK.clear();
    do {
      atK.push_back(tournament.Pop());
    } while (!tournament.empty() && tournament.TopKey() == k);
    for (uint32_t i : atK) {
      if (!AdvanceUnionInput(*inputs[i])) return readError(*inputs[i]);
      if (!inputs[i]->ended) tournament.Push(i);
    }
  }
  return {};
}

}  // namespace kelvara::merge
