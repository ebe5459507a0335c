// Resource and command ids of the Windows program, shared by the resource script and the code. Plain
// macros, since the resource compiler reads only the preprocessor's language.
#pragma once

// The code has these from form/control_ids.h.
#ifdef RC_INVOKED
#define IDR_MAINFRAME 128
#define IDR_DOCUMENT_ICON 129
#endif

// The standard command ids of the shell's menu and accelerators.
#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_SAVE 57603
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_PASTE 57637
#define ID_EDIT_UNDO 57643
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681

// The application title (string 57344).
#define IDS_APP_TITLE 57344
