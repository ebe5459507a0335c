// Start-up, the message loop, shutdown and the document commands.
#include "app-win32/kelvara_app.h"

#include <commctrl.h>

#include "app-win32/about_dialog.h"
#include "app-win32/file_dialogs.h"
#include "app-win32/main_frame.h"
#include "app-win32/resource.h"
#include "app-win32/win32_form_services.h"
#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "os/win32/utf16.h"

CKelvaraApp::CKelvaraApp(HINSTANCE instance) : m_instance(instance) {}

CKelvaraApp::~CKelvaraApp() = default;

bool CKelvaraApp::InitInstance(const std::vector<std::wstring>& files) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  kelvara::win32::InstallOwnerlessMessageBox();
  m_recentFiles.Read();

  m_accelerators = LoadAcceleratorsW(m_instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
  if (!CMainFrame::RegisterWindowClass(m_instance)) return false;
  m_frame = std::make_unique<CMainFrame>([this](int command) { return OnAppCommand(command); });
  if (!m_frame->Create(m_instance)) return false;

  if (files.empty()) {
    OnFileNew();
  } else if (!OpenDocumentFile(files.front())) {
    return false;
  }
  ShowWindow(m_frame->Window(), SW_SHOW);
  UpdateWindow(m_frame->Window());
  return true;
}

int CKelvaraApp::Run() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    HWND frame = m_frame->Window();
    if (frame != nullptr && TranslateAcceleratorW(frame, m_accelerators, &message)) continue;
    if (m_frame->Form() != nullptr && IsDialogMessageW(m_frame->Form(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

void CKelvaraApp::ExitInstance() { m_recentFiles.Write(); }

bool CKelvaraApp::OnAppCommand(int command) {
  switch (command) {
    case ID_FILE_NEW:
      OnFileNew();
      return true;
    case ID_FILE_OPEN:
      OnFileOpen();
      return true;
    case ID_APP_ABOUT:
      OnAppAbout();
      return true;
    default:
      return false;
  }
}

void CKelvaraApp::OnFileNew() {
  m_doc.OnNewDocument();
  m_frame->SetDocumentTitle(m_doc.GetTitle());
  m_frame->View().OnInitialUpdate();
}

void CKelvaraApp::OnFileOpen() {
  if (std::optional<std::wstring> path = kelvara::win32::ChooseOpenPath(m_frame->Window()))
    OpenDocumentFile(*path);
}

bool CKelvaraApp::OpenDocumentFile(const std::wstring& path) {
  std::wstring error;
  if (!m_doc.OnOpenDocument(path, error)) {
    const std::wstring text = L"Failed to open document.\n" + path + L"\n" + error;
    const std::wstring title = kelvara::os::win32::Wide(kelvara::kApplicationTitle);
    MessageBoxW(m_frame->Window(), text.c_str(), title.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  m_recentFiles.Add(m_doc.GetPathName());
  m_frame->SetDocumentTitle(m_doc.GetTitle());
  m_frame->View().OnInitialUpdate();
  return true;
}

void CKelvaraApp::OnAppAbout() { CAboutDlg(m_frame->Window()).DoModal(); }
