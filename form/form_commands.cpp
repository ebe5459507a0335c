// Button ids to view handlers.
#include "form/form_commands.h"

#include "form/control_ids.h"
#include "form/kelvara_view.h"

namespace kelvara {
namespace {

// Ties button ids to view handlers: RunFormCommand searches this table and FormCommands exposes
// it. Edit fields such as IDC_INFILE1 have no row, so their ids run nothing.
constexpr FormCommand kCommands[] = {
    {IDC_CHOOSE_INFILE1, &CKelvaraView::OnChooseInFile1},
    {IDC_CHOOSE_INFILE2, &CKelvaraView::OnChooseInFile2},
    {IDC_CHOOSE_OUTFILE, &CKelvaraView::OnChooseOutFile},
    {IDC_CHOOSE_LOGFILE, &CKelvaraView::OnChooseLogFile},
    {IDC_CHOOSE_SPLIT_INFILE, &CKelvaraView::OnChooseSplitInFile},
    {IDC_CHOOSE_SPLIT_OUTFILE, &CKelvaraView::OnChooseSplitOutFile},
    {IDC_UNION, &CKelvaraView::OnUnion},
    {IDC_INTERSECT, &CKelvaraView::OnIntersect},
    {IDC_NOT_INTERSECT, &CKelvaraView::OnNotIntersect},
    {IDC_SET_NEW_P, &CKelvaraView::OnSetNewP},
    {IDC_EXTRACT_K, &CKelvaraView::OnExtractK},
    {IDC_COMPRESS, &CKelvaraView::OnCompress},
    {IDC_EXPAND, &CKelvaraView::OnExpand},
    {IDC_ABORT, &CKelvaraView::OnAbort},
    {IDC_EXIT, &CKelvaraView::OnExit},
};

}  // namespace

// The span points at static storage, so callers may keep it.
std::span<const FormCommand> FormCommands() { return kCommands; }

bool RunFormCommand(CKelvaraView& view, int id) {
  for (const FormCommand& command : kCommands) {
    if (command.id == id) {
      (view.*command.handler)();
      // True means the id was found, not that the work was done: OnCompress on a busy view only
      // shows a message.
      return true;
    }
  }
  return false;
}

}  // namespace kelvara
