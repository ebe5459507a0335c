// Button ids to view handlers.
#include "app/form_commands.h"

#include <QAbstractButton>

#include "app/form_widget.h"
#include "form/control_ids.h"
#include "form/kelvara_view.h"

namespace kelvara::app {
namespace {

struct Command {
  int id;
  void (CKelvaraView::*handler)();
};

constexpr Command kCommands[] = {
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

void ConnectFormCommands(FormWidget& form, CKelvaraView& view) {
  for (const Command& command : kCommands) {
    if (QAbstractButton* button = form.Button(command.id)) {
      QObject::connect(button, &QAbstractButton::clicked, &form,
                       [&view, handler = command.handler] { (view.*handler)(); });
    }
  }
}

}  // namespace kelvara::app
