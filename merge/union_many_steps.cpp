// A tournament of the inputs keyed by (k unsigned, position): the order is total, so equal k's win
// lowest position first. Each node of a complete binary tree holds the smaller of its children and
// whether two entries below it share that smaller key; an input's leaf changes and the matches on its
// way to the root are played again, against the fixed siblings on that way, with no branch on who
// wins: which of two interleaved inputs has the smaller k is a coin toss.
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
      if (!inputs[i]->ended) nodes_[leaves_ + i] = EntryOf(Key(i), i);
    }
    for (size_t node = leaves_ - 1; node >= 1; --node)
      nodes_[node] = Play(nodes_[2 * node], nodes_[2 * node + 1]);
  }

  bool empty() const { return nodes_[1] == kNone; }
  uint32_t Top() const { return static_cast<uint32_t>(nodes_[1] >> 1); }
  uint64_t TopKey() const { return KeyOf(nodes_[1]); }
  // Whether another input shares the winner's key.
  bool RootShared() const { return (nodes_[1] & kShared) != 0; }
  // The smallest key after the winner's: the runner-up lost to the winner on the winner's way up, so
  // it is one of the siblings on that way. Inputs that take no part count at the largest key.
  uint64_t RunnerUpKey() const {
    uint64_t key = KeyOf(kNone);
    for (size_t node = leaves_ + Top(); node > 1; node /= 2) key = std::min(key, KeyOf(nodes_[node ^ 1]));
    return key;
  }

  // Input i takes part again, at its k.
  void Push(uint32_t i) { Set(i, EntryOf(Key(i), i)); }
  // Takes the winner out.
  uint32_t Pop() {
    const uint32_t top = Top();
    Set(top, kNone);
    return top;
  }
  // The winner's input has read on: it plays at its new k, or leaves when it has ended.
  void Update() {
    const uint32_t top = Top();
    Set(top, inputs_[top]->ended ? kNone : EntryOf(Key(top), top));
  }
  // The winner's input has read on to a line of k `key`.
  [[gnu::always_inline]] void ReplaceTopKey(uint64_t key) {
    const uint32_t top = Top();
    Set(top, EntryOf(key, top));
  }

 private:
  // The key above the position, so that one unsigned comparison orders the entries, and below the
  // position the node's shared flag, which never decides an order: positions differ.
  using Entry = unsigned __int128;
  static constexpr Entry kShared = 1;
  // An input that takes no part: it comes after every entry. Two of them, or one and an input at the
  // largest key, count as shared, which only sends that step the general way.
  static constexpr Entry kNone = ~Entry{0};

  static Entry EntryOf(uint64_t key, uint32_t input) { return (Entry{key} << 64) | (Entry{input} << 1); }
  static uint64_t KeyOf(Entry entry) { return static_cast<uint64_t>(entry >> 64); }
  // The match of two nodes: the smaller entry, shared when the two keys are equal or the smaller's was.
  [[gnu::always_inline]] static Entry Play(Entry a, Entry b) {
    const bool tie = KeyOf(a) == KeyOf(b);
    return std::min(a, b) | Entry{tie};
  }
  uint64_t Key(uint32_t i) const { return static_cast<uint64_t>(inputs_[i]->k); }
  [[gnu::always_inline]] void Set(uint32_t i, Entry entry) {
    Entry* const nodes = nodes_.data();
    size_t node = leaves_ + i;
    nodes[node] = entry;
    for (; node > 1; node /= 2) {
      entry = Play(entry, nodes[node ^ 1]);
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
  explicit RunInput(const MergeInput& in) : hand(in), ahead(hand), whole(!in.ended && in.line.lf) {
    ReadAhead();
  }
  // The hand read on by one line, when that line is typical: its k is then known before the input
  // leads again, and the match it plays waits for no parse.
  void ReadAhead() {
    ahead = hand;
    hasAhead = ahead.Next();
  }
  TypicalHand<int64_t> hand;
  TypicalHand<int64_t> ahead;  // valid when hasAhead
  bool hasAhead = false;
  bool whole;          // the line in hand ends in LF: it may be written as a typical line
  bool moved = false;  // the run took lines of this input: the input gets the hand back
};

constexpr uint32_t kNoInput = ~uint32_t{0};

// Of many inputs, one leads again only after the others have had their turns, and its block has left
// the near caches by then: the line after `hand`'s, its end and its place in the line-break record are
// fetched as it hands over the lead.
[[gnu::always_inline]] inline void FetchNextLine(const TypicalHand<int64_t>& hand) {
  const char* const end = hand.text.data() + hand.text.size();
  __builtin_prefetch(end + 2);
  __builtin_prefetch(end + 2 + 30);
  __builtin_prefetch(hand.lines.controls + hand.lines.next);
}

// Steps over typical lines while the root's line is whole and its k unshared, the output takes lines
// as they are and its buffer has room: each writes the root's line and reads on in that input, with
// the state of every input in `run`, taken from the input when the run first reaches it: `reached`
// lists those, and `run` holds none after. Where the cursor cannot give an input's next line (the end
// of its scanned stretch, say), that input reads on the general way and the run goes on. Stops after
// at most `maxSteps` steps, before a step that needs the general step, once every input has ended, or
// at a read error: `failed` then names that input. Returns the steps taken.
uint32_t RunTypicalSteps(InputTournament& tournament, std::vector<std::optional<RunInput>>& run,
                         std::vector<uint32_t>& reached, std::span<MergeInput* const> inputs, TextWriter& out,
                         uint32_t maxSteps, uint32_t& failed) {
  TypicalLineOutput output(out);
  uint32_t steps = 0;
  failed = kNoInput;
  uint32_t last = kNoInput;  // the input that led the step before
  while (steps < maxSteps && output.HasRoom()) {
    const uint32_t top = tournament.Top();
    if (!run[top]) {
      run[top].emplace(*inputs[top]);
      reached.push_back(top);
    }
    RunInput& in = *run[top];
    if (!in.whole || tournament.RootShared()) [[unlikely]]
      break;
    in.moved = true;
    // An input that has just taken the lead writes one line: of interleaved inputs the lead goes
    // elsewhere nearly every line, so no runner-up is looked for. The match is played at the k read
    // ahead, while the line after is read.
    if (top != last && in.hasAhead) [[likely]] {
      ++steps;
      output.Put(in.hand.text);
      in.hand = in.ahead;
      tournament.ReplaceTopKey(static_cast<uint64_t>(in.hand.k));
      in.hasAhead = in.ahead.Next();
      FetchNextLine(in.ahead);
      last = top;
      continue;
    }
    // An input that leads twice in a row stays ahead while its k is below the runner-up's: its lines go
    // out with no match played, so that inputs of disjoint ranges cost little more than their copy.
    const uint64_t bound = top == last ? tournament.RunnerUpKey() : 0;
    uint64_t key = 0;
    bool typical = true;
    do {
      ++steps;
      output.Put(in.hand.text);
      if (!in.hand.Next()) [[unlikely]] {
        typical = false;
        break;
      }
      key = static_cast<uint64_t>(in.hand.k);
    } while (key < bound && steps < maxSteps && output.HasRoom());
    last = top;
    if (typical) [[likely]] {
      FetchNextLine(in.hand);
      tournament.ReplaceTopKey(key);
      in.ReadAhead();
      continue;
    }
    // Its line is written: the input takes its hand back and reads on the general way, and the run
    // takes the hand again from there.
    MergeInput& input = *inputs[top];
    in.hand.GiveBack(input);
    if (!AdvanceManyInput(input)) {
      run[top].reset();
      failed = top;
      break;
    }
    run[top].emplace(input);
    tournament.Update();
    if (tournament.empty()) break;
  }
  for (const uint32_t i : reached) {
    if (run[i] && run[i]->moved) run[i]->hand.GiveBack(*inputs[i]);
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
        uint32_t failed;
        const uint32_t taken =
            RunTypicalSteps(tournament, run, reached, inputs, out.writer(), budget, failed);
        progress.Took(taken);
        if (taken != 0) out.WroteWholeLines();
        if (failed != kNoInput) return readError(*inputs[failed]);
        if (taken != 0) continue;
      }
    }
    if (!progress.Begin()) return {LoopEnd::WriteError, progress.WriteError()};
    const uint32_t first = tournament.Top();
    MergeInput& in = *inputs[first];
    out.Write(in.line, in.Origin());
    if (!tournament.RootShared()) [[likely]] {
      if (!AdvanceManyInput(in)) return readError(in);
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
      if (!AdvanceManyInput(*inputs[i])) return readError(*inputs[i]);
      if (!inputs[i]->ended) tournament.Push(i);
    }
  }
  return {};
}

}  // namespace kelvara::merge
