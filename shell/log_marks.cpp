// Cutting the log box back to an earlier update.
#include "shell/log_marks.h"

#include <algorithm>
#include <iterator>

namespace kelvara::shell {

size_t LogMarks::CutAt(size_t keep) {
  if (keep == 0) {
    m_marks.clear();
    return 0;
  }
  auto after = std::upper_bound(m_marks.begin(), m_marks.end(), keep,
                                [](size_t bytes, const Entry& mark) { return bytes < mark.bytes; });
  const size_t position = after == m_marks.begin() ? 0 : std::prev(after)->position;
  m_marks.erase(after, m_marks.end());
  return position;
}

}  // namespace kelvara::shell
