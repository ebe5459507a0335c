// Start-up, the message loop, shutdown and the document commands.
#include "app-win32/kelvara_app.h"

#include <commctrl.h>

#include <vector>

#include "app-win32/about_dialog.h"
#include "app-win32/centering.h"
#include "app-win32/file_dialogs.h"
#include "app-win32/main_frame.h"
#include "app-win32/recent_file_registry.h"
#include "app-win32/resource.h"
#include "app-win32/win32_form_services.h"
#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "os/win32/utf16.h"

using kelvara::os::win32::Utf8;
using kelvara::os::win32::Wide;

namespace {

// Ties the Win32 program together: start-up builds the frame and then the document, the loop feeds
// them messages, and menu commands come back from the frame through a callback to OnAppCommand.
// OpenDocumentFile gives the path to the document, which holds this object as its DocumentHost for
// probing the file, setting the caption and showing warnings. Paths and texts are UTF-8 on the
// document's side and UTF-16 towards Windows.
std::string SystemErrorText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string result = length > 0 ? Utf8(text, length) : std::string();
  if (text != nullptr) LocalFree(text);
  return result;
}

}  // namespace

CKelvaraApp::CKelvaraApp(HINSTANCE instance)
    : m_instance(instance), m_recentFiles(&kelvara::win32::SamePathIgnoringCase) {}

// Defined here, where CMainFrame is a complete type for its unique_ptr. Members are destroyed in
// reverse order, so the document goes before the frame whose view it was given.
CKelvaraApp::~CKelvaraApp() = default;

bool CKelvaraApp::InitInstance(const std::vector<std::wstring>& files) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  kelvara::win32::InstallOwnerlessMessageBox();
  kelvara::win32::ReadRecentFiles(m_recentFiles);

  m_accelerators = LoadAcceleratorsW(m_instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
  if (!CMainFrame::RegisterWindowClass(m_instance)) return false;
  m_frame = std::make_unique<CMainFrame>([this](int command) { return OnAppCommand(command); });
  if (!m_frame->Create(m_instance)) return false;
  // The base is private, so the conversion has to happen inside the class; make_unique could not
  // do it.
  kelvara::shell::DocumentHost& host = *this;
  m_doc = std::make_unique<CKelvaraDoc>(host, m_frame->View(), m_recentFiles);

  if (files.empty()) {
    OnFileNew();
  } else if (!OpenDocumentFile(files.front())) {
    // wWinMain then returns without ExitInstance, so the recent files are not written back.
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
    // Accelerators come before the form's keyboard navigation, which could otherwise take their
    // keys. Either call, when it returns true, has already handled the message, so dispatching it
    // as well would handle it twice.
    if (frame != nullptr && TranslateAcceleratorW(frame, m_accelerators, &message)) continue;
    if (m_frame->Form() != nullptr && IsDialogMessageW(m_frame->Form(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

void CKelvaraApp::ExitInstance() { kelvara::win32::WriteRecentFiles(m_recentFiles); }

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

void CKelvaraApp::OnFileNew() { m_doc->OnNewDocument(); }

void CKelvaraApp::OnFileOpen() {
  if (std::optional<std::wstring> path = kelvara::win32::ChooseOpenPath(m_frame->Window()))
    OpenDocumentFile(*path);
}

bool CKelvaraApp::OpenDocumentFile(const std::wstring& path) {
  return m_doc->OnOpenDocument(Utf8(path.data(), path.size()));
}

void CKelvaraApp::OnAppAbout() { CAboutDlg(m_frame->Window()).DoModal(); }

std::optional<kelvara::shell::OpenedFile> CKelvaraApp::ProbeFile(const std::string& path,
                                                                 std::string& error) {
  const std::wstring name = Wide(path);
  HANDLE file =
      CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Read before another call can replace the thread's last error.
    error = SystemErrorText(GetLastError());
    return std::nullopt;
  }
  CloseHandle(file);
  std::vector<wchar_t> full(32768, L'\0');
  const DWORD length = GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // Zero means failure, and a length of at least the buffer's size means it was too small; both
  // keep the path as given.
  const std::wstring pathName = length > 0 && length < full.size() ? std::wstring(full.data(), length) : name;
  // The title is the file's name as the system displays it.
  std::vector<wchar_t> title(pathName.size() + 1, L'\0');
  const std::wstring shownTitle =
      GetFileTitleW(pathName.c_str(), title.data(), static_cast<WORD>(title.size())) == 0
          ? std::wstring(title.data())
          : pathName.substr(pathName.find_last_of(L"\\/") + 1);
  return kelvara::shell::OpenedFile{Utf8(pathName.data(), pathName.size()),
                                    Utf8(shownTitle.data(), shownTitle.size())};
}

void CKelvaraApp::SetCaption(const std::string& caption) {
  SetWindowTextW(m_frame->Window(), Wide(caption).c_str());
}

void CKelvaraApp::ShowWarning(const std::string& text) {
  kelvara::win32::CenteredMessageBox(m_frame->Window(), Wide(text).c_str(),
                                     Wide(kelvara::kApplicationTitle).c_str(), MB_OK | MB_ICONEXCLAMATION);
}
