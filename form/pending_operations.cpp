// Operations whose code has not landed yet: each does nothing. Remove an entry when its operation
// arrives.
#include "form/kelvara_view.h"


void CKelvaraView::RunCompressionJob() {
  m_bBusy = 1;
  m_bBusy = 0;
}

void CKelvaraView::RunExpansionJob() {
  m_bBusy = 1;
  m_bBusy = 0;
}

bool CKelvaraView::PutBuffer(const uint8_t*, int32_t, CEBinFile&) { return false; }
bool CKelvaraView::FlushBuffer(CEBinFile&) { return false; }
bool CKelvaraView::OpenBuffer(CEBinFile&) { return false; }
bool CKelvaraView::GetBuffer(std::string&, CEBinFile&) { return false; }
