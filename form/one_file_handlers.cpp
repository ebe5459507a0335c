// The buttons of the form's one-file section: each reads its fields, as numbers by the form's rule, and
// runs its operation with the view as reporter.
#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "inputfile/vantrel_format.h"
#include "operation/extract_k.h"
#include "operation/set_new_p.h"

void CKelvaraView::OnSetNewP() {
  kelvara::SetNewPRequest request;
  request.inPath = m_form.GetControlText(IDC_SPLIT_INFILE);
  request.outPath = m_form.GetControlText(IDC_SPLIT_OUTFILE);
  request.newP = kelvara::LeadingNumber(m_form.GetControlText(IDC_NEW_P));
  BeginOperation();
  m_runOutcome = kelvara::RunSetNewP(request, *this);
}

void CKelvaraView::OnExtractK() {
  kelvara::ExtractKRequest request;
  request.inPath = m_form.GetControlText(IDC_SPLIT_INFILE);
  request.outPath = m_form.GetControlText(IDC_SPLIT_OUTFILE);
  request.lowerK = kelvara::LeadingNumber(m_form.GetControlText(IDC_LOWER_K));
  request.upperK = kelvara::LeadingNumber(m_form.GetControlText(IDC_UPPER_K));
  BeginOperation();
  m_runOutcome = kelvara::RunExtractK(request, *this);
}
