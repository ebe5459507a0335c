// The command table: each command names the form fields its arguments fill and the button it presses.
#include "cli/commands.h"

#include "form/control_ids.h"
#include "form/kelvara_view.h"

namespace kelvara::cli {

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"union", "Merge two input files: every k of both, in ascending order.",
       {"IN1", "IN2", "OUT"}, {IDC_INFILE1, IDC_INFILE2, IDC_OUTFILE},
       "--keep-smaller-p", "Keep the header with the smaller p (default: the larger).",
       &CKelvaraView::OnUnion},
      {"intersect", "Keep the k's found in both inputs (normalised 64-bit k, order and range checks); "
                    "list the dropped k's in LOGFILE.",
       {"IN1", "IN2", "OUT", "LOGFILE"}, {IDC_INFILE1, IDC_INFILE2, IDC_OUTFILE, IDC_LOGFILE},
       "--keep-smaller-p", "Keep the header with the smaller p (default: the larger).",
       &CKelvaraView::OnIntersect},
      {"not-intersect", "Keep the k's found in both inputs (plain 32-bit k); copy the dropped lines to "
                        "LOGFILE.",
       {"IN1", "IN2", "OUT", "LOGFILE"}, {IDC_INFILE1, IDC_INFILE2, IDC_OUTFILE, IDC_LOGFILE},
       "--keep-smaller-p", "Keep the header with the smaller p (default: the larger).",
       &CKelvaraView::OnNotIntersect},
      {"set-p", "Copy IN to OUT with the p of its header line replaced by NEWP.",
       {"IN", "OUT", "NEWP"}, {IDC_SPLIT_INFILE, IDC_SPLIT_OUTFILE, IDC_NEW_P},
       nullptr, nullptr, &CKelvaraView::OnSetNewP},
      {"extract-k", "Copy the header line and the k lines whose normalised k lies in [LOWER, UPPER].",
       {"IN", "OUT", "LOWER", "UPPER"}, {IDC_SPLIT_INFILE, IDC_SPLIT_OUTFILE, IDC_LOWER_K, IDC_UPPER_K},
       nullptr, nullptr, &CKelvaraView::OnExtractK},
      {"compress", "Compress an input file into a compressed Vantrel file. Ctrl-C aborts (exit 130) and "
                   "leaves a valid file of the lines before.",
       {"IN", "OUT"}, {IDC_INFILE1, IDC_OUTFILE},
       nullptr, nullptr, &CKelvaraView::OnCompress},
      {"expand", "Expand a compressed Vantrel file into an input file, k lines in normalised form.",
       {"IN", "OUT"}, {IDC_INFILE1, IDC_OUTFILE},
       "--no-normalize", "Write every rebuilt k line at the base n.",
       &CKelvaraView::OnExpand},
  };
  return commands;
}

}  // namespace kelvara::cli
