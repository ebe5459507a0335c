// Where each update of the log box ended. The view rolls its log back only to the end of an earlier
// update; the box counts in its own characters, not the view's bytes, so it cuts at the mark that
// matches.
#pragma once

#include <cstddef>
#include <vector>

namespace kelvara::shell {

class LogMarks {
 public:
  // The box position at which the first `keep` bytes of the view's log end; the marks after it are
  // forgotten. 0 (a text set whole) forgets them all.
  size_t CutAt(size_t keep);
  // An update ended with `bytes` bytes of the view's log at box position `position`.
  void Mark(size_t bytes, size_t position) { m_marks.push_back({bytes, position}); }
  void Clear() { m_marks.clear(); }

 private:
  struct Entry {
    size_t bytes;
    size_t position;
  };
  std::vector<Entry> m_marks;
};

}  // namespace kelvara::shell
