// A binary heap of the inputs keyed by (k unsigned, position): the order is total, so equal k's come
// off the heap lowest position first, and the second smallest entry is always a child of the root. The
// keys live in the heap itself, next to their positions.
#include "merge/union_many_steps.h"

#include <cstdint>
#include <vector>

#include "fileio/typical_line_output.h"
#include "merge/typical_lines.h"
#include "merge/union_advance.h"

namespace kelvara::merge {
namespace {

class InputHeap {
 public:
  explicit InputHeap(std::span<MergeInput* const> inputs)
      : inputs_(inputs), slots_(inputs.size() + 1, kPast) {
    for (uint32_t i = 0; i < inputs.size(); ++i) {
      if (!inputs[i]->ended) Push(i);
    }
  }

  bool empty() const { return size_ == 0; }
  uint32_t Top() const { return slots_[0].input; }
  uint64_t TopKey() const { return slots_[0].key; }
  // Whether another entry shares the root's key: if one does, the next smallest does, a child.
  bool RootShared() const {
    const uint64_t k = slots_[0].key;
    return (size_ > 1 && slots_[1].key == k) || (size_ > 2 && slots_[2].key == k);
  }

  void Push(uint32_t i) {
    slots_[size_] = {Key(i), i};
    ++size_;
    SiftUp(size_ - 1);
  }
  uint32_t Pop() {
    const uint32_t top = slots_[0].input;
    --size_;
    slots_[0] = slots_[size_];
    slots_[size_] = kPast;
    if (size_ != 0) SiftDown(0);
    return top;
  }
  // The root's input has read on: it takes its place again, or leaves when it has ended.
  void Update() {
    if (inputs_[slots_[0].input]->ended) {
      Pop();
    } else {
      ReplaceTopKey(Key(slots_[0].input));
    }
  }
  // The root's input has read on to a line of k `key`.
  [[gnu::always_inline]] void ReplaceTopKey(uint64_t key) {
    slots_[0].key = key;
    SiftDown(0);
  }

 private:
  struct Entry {
    uint64_t key;
    uint32_t input;
  };
  // Fills the slot after the last entry: it comes after every entry, so that the smaller of two children
  // is found without asking whether the second exists.
  static constexpr Entry kPast = {~uint64_t{0}, ~uint32_t{0}};

  uint64_t Key(uint32_t i) const { return static_cast<uint64_t>(inputs_[i]->k); }
  // Without branches: which of two keys is smaller is a coin toss in interleaved inputs.
  [[gnu::always_inline]] static bool Less(const Entry& a, const Entry& b) {
    return (a.key < b.key) | ((a.key == b.key) & (a.input < b.input));
  }
  void SiftUp(size_t at) {
    const Entry item = slots_[at];
    while (at > 0) {
      const size_t parent = (at - 1) / 2;
      if (!Less(item, slots_[parent])) break;
      slots_[at] = slots_[parent];
      at = parent;
    }
    slots_[at] = item;
  }
  [[gnu::always_inline]] void SiftDown(size_t at) {
    Entry* const slots = slots_.data();
    const size_t size = size_;
    const Entry item = slots[at];
    for (;;) {
      size_t child = 2 * at + 1;
      if (child >= size) break;
      child += Less(slots[child + 1], slots[child]);
      if (!Less(slots[child], item)) break;
      slots[at] = slots[child];
      at = child;
    }
    slots[at] = item;
  }

  std::span<MergeInput* const> inputs_;
  std::vector<Entry> slots_;  // the heap's entries, then kPast
  size_t size_ = 0;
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
// the state of every input in `run`. Stops after at most `maxSteps` steps, before a step that needs the
// general step, or inside a step whose next line the cursor cannot give: `left` then names that input,
// which still has to read on (its line is written). Returns the steps taken.
uint32_t RunTypicalSteps(InputHeap& heap, std::vector<RunInput>& run, std::span<MergeInput* const> inputs,
                         TextWriter& out, uint32_t maxSteps, uint32_t& left) {
  TypicalLineOutput output(out);
  uint32_t steps = 0;
  left = kNoInput;
  while (steps < maxSteps && output.HasRoom()) {
    const uint32_t top = heap.Top();
    RunInput& in = run[top];
    if (!in.whole || heap.RootShared()) [[unlikely]]
      break;
    ++steps;
    in.moved = true;
    output.Put(in.hand.text);
    if (!in.hand.Next()) [[unlikely]] {
      left = top;
      break;
    }
    heap.ReplaceTopKey(static_cast<uint64_t>(in.hand.k));
  }
  for (uint32_t i = 0; i < run.size(); ++i) {
    if (run[i].moved) run[i].hand.GiveBack(*inputs[i]);
  }
  output.GiveBack();
  return steps;
}

}  // namespace

LoopResult RunUnionManySteps(std::span<MergeInput* const> inputs, LineCopier& out, UnionProgress& progress) {
  InputHeap heap(inputs);
  std::vector<uint32_t> atK;  // the inputs at the step's k, taken off the heap to read on
  atK.reserve(inputs.size());
  std::vector<RunInput> run;
  run.reserve(inputs.size());
  const auto readError = [](const MergeInput& in) {
    LoopResult result{LoopEnd::ReadError, in.ReadError()};
    result.errorText = in.file.ReadErrorText();
    return result;
  };
  while (!heap.empty()) {
    // The common stretch: typical lines, with the inputs' state kept apart from their members.
    if (out.TakesWholeLines()) {
      if (const uint32_t budget = progress.StepsBeforeProgress()) {
        run.clear();
        for (MergeInput* in : inputs) run.emplace_back(*in);
        uint32_t left;
        const uint32_t taken = RunTypicalSteps(heap, run, inputs, out.writer(), budget, left);
        progress.Took(taken);
        if (taken != 0) out.WroteWholeLines();
        if (left != kNoInput) {
          if (!AdvanceUnionInput(*inputs[left])) return readError(*inputs[left]);
          heap.Update();
          continue;
        }
        if (taken != 0) continue;
      }
    }
    if (!progress.Begin()) return {LoopEnd::WriteError, progress.WriteError()};
    const uint32_t first = heap.Top();
    MergeInput& in = *inputs[first];
    out.Write(in.line, in.Origin());
    if (!heap.RootShared()) [[likely]] {
      if (!AdvanceUnionInput(in)) return readError(in);
      heap.Update();
      continue;
    }
    // Every input at this k reads on once, whatever k it comes to: all are off the heap first.
    const uint64_t k = heap.TopKey();
    atK.clear();
    do {
      atK.push_back(heap.Pop());
    } while (!heap.empty() && heap.TopKey() == k);
    for (uint32_t i : atK) {
      if (!AdvanceUnionInput(*inputs[i])) return readError(*inputs[i]);
      if (!inputs[i]->ended) heap.Push(i);
    }
  }
  return {};
}

}  // namespace kelvara::merge
