// Keeps the busy flag raised for exactly the life of a job.
#pragma once

#include "form/kelvara_view.h"

namespace kelvara {

// Raises m_bBusy on construction and lowers it on destruction. Declared before the job's files, so
// that the files are closed before the flag falls and a next job can open them at once.
class BusyScope {
 public:
  explicit BusyScope(CKelvaraView& view) : view_(view) { view_.m_bBusy = 1; }
  ~BusyScope() { view_.m_bBusy = 0; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  CKelvaraView& view_;
};

// Formats a signed decimal number into `out` (at least 20 bytes); returns the end.
inline char* FormatInt64(char* out, int64_t value) {
  char digits[20];
  char* p = digits + sizeof digits;
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *out++ = '-';
  while (p != digits + sizeof digits) *out++ = *p++;
  return out;
}

}  // namespace kelvara
