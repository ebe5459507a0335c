// The control tables of form 101 and about box 100.
#include "resources/form_template.h"

#include "form/control_ids.h"
#include "kelvara_version.h"

namespace kelvara::resources {
namespace {

using K = ControlKind;

// Each row stands alone: no field ties a control to a group box, only its rectangle does. "Merge
// Results" covers x 5 to 315 and y 5 to 180, so Intersect (x 257 to 307, y 115 to 129) lies
// inside; moving a box means moving those rows too. Row order differs from screen order: Union, at
// y 135, comes after Exit, at y 354, so sorting the rows by position would change the tab order.
// The IDC_STATIC rows share one id and cannot be told apart by it.
constexpr ControlTemplate kMainFormControls[] = {
    {IDC_INFILE1, "IDC_INFILE1", K::Edit, "", 87, 20, 160, 12},
    {IDC_CHOOSE_INFILE1, "IDC_CHOOSE_INFILE1", K::PushButton, "Choose", 257, 20, 50, 14},
    {IDC_INFILE2, "IDC_INFILE2", K::Edit, "", 87, 47, 160, 12},
    {IDC_CHOOSE_INFILE2, "IDC_CHOOSE_INFILE2", K::PushButton, "Choose", 257, 46, 50, 14},
    {IDC_OUTFILE, "IDC_OUTFILE", K::Edit, "", 87, 71, 160, 12},
    {IDC_CHOOSE_OUTFILE, "IDC_CHOOSE_OUTFILE", K::PushButton, "Choose", 257, 71, 50, 14},
    {IDC_LOGFILE, "IDC_LOGFILE", K::Edit, "", 87, 95, 160, 12},
    {IDC_CHOOSE_LOGFILE, "IDC_CHOOSE_LOGFILE", K::PushButton, "Choose", 257, 95, 50, 14},
    {IDC_KEEP_LARGER_P, "IDC_KEEP_LARGER_P", K::RadioButton, "Keep larger p header", 35, 126, 85, 10},
    {IDC_KEEP_SMALLER_P, "IDC_KEEP_SMALLER_P", K::RadioButton, "Keep smaller p header", 130, 126, 85, 10},
    {IDC_INTERSECT, "IDC_INTERSECT", K::PushButton, "Intersect", 257, 115, 50, 14},
    {IDC_SPLIT_INFILE, "IDC_SPLIT_INFILE", K::Edit, "", 88, 201, 160, 12},
    {IDC_CHOOSE_SPLIT_INFILE, "IDC_CHOOSE_SPLIT_INFILE", K::PushButton, "Choose", 258, 201, 50, 14},
    {IDC_SPLIT_OUTFILE, "IDC_SPLIT_OUTFILE", K::Edit, "", 88, 227, 160, 12},
    {IDC_CHOOSE_SPLIT_OUTFILE, "IDC_CHOOSE_SPLIT_OUTFILE", K::PushButton, "Choose", 258, 226, 50, 14},
    {IDC_NEW_P, "IDC_NEW_P", K::Edit, "", 88, 251, 103, 12},
    {IDC_SET_NEW_P, "IDC_SET_NEW_P", K::PushButton, "Set New P", 258, 251, 50, 14},
    {IDC_EXIT, "IDC_EXIT", K::PushButton, "Exit", 258, 354, 50, 14},
    {IDC_STATIC, "IDC_STATIC", K::Label, "Vantrel Input File1:", 10, 23, 71, 8},
    {IDC_STATIC, "IDC_STATIC", K::Label, "Vantrel Input File2:", 10, 47, 71, 8},
    {IDC_STATIC, "IDC_STATIC", K::Label, "Vantrel Output File:", 10, 73, 71, 8},
    {IDC_STATIC, "IDC_STATIC", K::Label, "Activity Log File:", 10, 98, 71, 8},
    {IDC_ACTIVITY, "IDC_ACTIVITY", K::ActivityLog, "", 12, 324, 235, 75},
    {IDC_STATIC, "IDC_STATIC", K::GroupBox, "Test P Value to Transfer to Output File", 20, 116, 215, 25},
    {IDC_STATIC, "IDC_STATIC", K::GroupBox, "Merge Results", 5, 5, 310, 175},
    {IDC_STATIC, "IDC_STATIC", K::Label, "Vantrel Input File:", 11, 204, 71, 8},
    {IDC_STATIC, "IDC_STATIC", K::Label, "Vantrel Output File:", 11, 228, 71, 8},
    {IDC_STATIC, "IDC_STATIC", K::Label, "New p Value:", 11, 253, 71, 8},
    {IDC_STATIC, "IDC_STATIC", K::GroupBox, "Split Files", 6, 186, 310, 128},
    {IDC_UNION, "IDC_UNION", K::PushButton, "Union", 257, 135, 50, 14},
    {IDC_NOT_INTERSECT, "IDC_NOT_INTERSECT", K::PushButton, "!Intersect", 258, 162, 50, 14},
    {IDC_LOWER_K, "IDC_LOWER_K", K::Edit, "", 73, 284, 54, 12},
    {IDC_STATIC, "IDC_STATIC", K::Label, "Lower K value:", 13, 286, 54, 8},
    {IDC_UPPER_K, "IDC_UPPER_K", K::Edit, "", 191, 284, 54, 12},
    {IDC_STATIC, "IDC_STATIC", K::Label, "Upper K value:", 133, 286, 52, 8},
    {IDC_EXTRACT_K, "IDC_EXTRACT_K", K::PushButton, "Extract K", 259, 284, 50, 14},
    {IDC_COMPRESS, "IDC_COMPRESS", K::PushButton, "Compress", 18, 162, 50, 14},
    {IDC_EXPAND, "IDC_EXPAND", K::PushButton, "Expand", 78, 162, 50, 14},
    {IDC_ABORT, "IDC_ABORT", K::PushButton, "Abort", 138, 162, 50, 14},
    {IDC_NO_NORMALIZE, "IDC_NO_NORMALIZE", K::CheckBox, "Expand - Do Not normalize output", 90, 145, 144, 10},
};

// The version label ends at x 159 (40 + 119) and the OK button starts at 178, so a longer
// KELVARA_VERSION_LINE has 19 units to grow into before the two meet.
constexpr ControlTemplate kAboutBoxControls[] = {
    {IDC_STATIC, "IDC_STATIC", K::Icon, "", 11, 17, 20, 20},
    {IDC_STATIC, "IDC_STATIC", K::Label, KELVARA_VERSION_LINE, 40, 10, 119, 8},
    {IDOK, "IDOK", K::DefPushButton, "OK", 178, 7, 50, 14},
};

// The values follow the member order of DialogTemplate. The span takes its length from the array,
// so a new row needs no count changed here, but it must fit in 321 by 410: the rows now reach x
// 316 (Split Files) and y 399 (the activity log).
constexpr DialogTemplate kMainForm{
    IDD_MAIN_FORM, "", 321, 410, "MS Sans Serif", 8, kMainFormControls,
};

// The width of 235 leaves 7 units to the right of the OK button, which ends at 228.
constexpr DialogTemplate kAboutBox{
    IDD_ABOUTBOX, "About Kelvara", 235, 55, "MS Sans Serif", 8, kAboutBoxControls,
};

}  // namespace

// The reference is to a constant with static storage, as are the rows its span points to, so a
// caller may keep it for the whole run.
const DialogTemplate& MainFormTemplate() { return kMainForm; }
// The version text is compiled into this table, so a changed KELVARA_VERSION_LINE shows only after
// a rebuild.
const DialogTemplate& AboutBoxTemplate() { return kAboutBox; }

}  // namespace kelvara::resources
