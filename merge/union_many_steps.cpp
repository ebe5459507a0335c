// A binary heap of the inputs keyed by (k unsigned, position): the order is total, so equal k's come
// off the heap lowest position first, and the second smallest entry is always a child of the root.
#include "merge/union_many_steps.h"

#include <cstdint>
#include <vector>

#include "merge/union_advance.h"

namespace kelvara::merge {
namespace {

class InputHeap {
 public:
  explicit InputHeap(std::span<MergeInput* const> inputs) : inputs_(inputs) {
    heap_.reserve(inputs.size());
    for (uint32_t i = 0; i < inputs.size(); ++i) {
      if (!inputs[i]->ended) Push(i);
    }
  }

  bool empty() const { return heap_.empty(); }
  uint32_t Top() const { return heap_[0]; }
  uint64_t Key(uint32_t i) const { return static_cast<uint64_t>(inputs_[i]->k); }
  // Whether another entry shares the root's key: if one does, the next smallest does, a child.
  bool RootShared() const {
    const uint64_t k = Key(heap_[0]);
    return (heap_.size() > 1 && Key(heap_[1]) == k) || (heap_.size() > 2 && Key(heap_[2]) == k);
  }

  void Push(uint32_t i) {
    heap_.push_back(i);
    SiftUp(heap_.size() - 1);
  }
  uint32_t Pop() {
    const uint32_t top = heap_[0];
    heap_[0] = heap_.back();
    heap_.pop_back();
    if (!heap_.empty()) SiftDown(0);
    return top;
  }
  // The root's key has changed: it takes its place again, or leaves when its input has ended.
  void Update() {
    if (inputs_[heap_[0]]->ended) {
      Pop();
    } else {
      SiftDown(0);
    }
  }

 private:
  bool Less(uint32_t a, uint32_t b) const {
    const uint64_t ka = Key(a), kb = Key(b);
    return ka < kb || (ka == kb && a < b);
  }
  void SiftUp(size_t at) {
    const uint32_t item = heap_[at];
    while (at > 0) {
      const size_t parent = (at - 1) / 2;
      if (!Less(item, heap_[parent])) break;
      heap_[at] = heap_[parent];
      at = parent;
    }
    heap_[at] = item;
  }
  void SiftDown(size_t at) {
    const size_t size = heap_.size();
    const uint32_t item = heap_[at];
    for (;;) {
      size_t child = 2 * at + 1;
      if (child >= size) break;
      if (child + 1 < size && Less(heap_[child + 1], heap_[child])) ++child;
      if (!Less(heap_[child], item)) break;
      heap_[at] = heap_[child];
      at = child;
    }
    heap_[at] = item;
  }

  std::span<MergeInput* const> inputs_;
  std::vector<uint32_t> heap_;
};

}  // namespace

LoopResult RunUnionManySteps(std::span<MergeInput* const> inputs, LineCopier& out, UnionProgress& progress) {
  InputHeap heap(inputs);
  std::vector<uint32_t> atK;  // the inputs at the step's k, taken off the heap to read on
  atK.reserve(inputs.size());
  const auto readError = [](const MergeInput& in) {
    LoopResult result{LoopEnd::ReadError, in.ReadError()};
    result.errorText = in.file.ReadErrorText();
    return result;
  };
  while (!heap.empty()) {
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
    const uint64_t k = heap.Key(first);
    atK.clear();
    do {
      atK.push_back(heap.Pop());
    } while (!heap.empty() && heap.Key(heap.Top()) == k);
    for (uint32_t i : atK) {
      if (!AdvanceUnionInput(*inputs[i])) return readError(*inputs[i]);
      if (!inputs[i]->ended) heap.Push(i);
    }
  }
  return {};
}

}  // namespace kelvara::merge
