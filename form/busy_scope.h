// Keeps the busy flag raised for exactly the life of a run on the worker (an operation or a job).
#pragma once

#include "form/kelvara_view.h"

namespace kelvara {

// Raises m_bBusy on construction and lowers it on destruction. Declared before the run's files, so
// that the files are closed before the flag falls and a next run can open them at once.
class BusyScope {
 public:
  explicit BusyScope(CKelvaraView& view) : view_(view) { view_.m_bBusy = 1; }
  ~BusyScope() { view_.m_bBusy = 0; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  CKelvaraView& view_;
};

}  // namespace kelvara
