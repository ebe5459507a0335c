// The document's New and Open: nothing is ever read or written.
#include "app-win32/kelvara_doc.h"

#include <windows.h>

#include <vector>

namespace {

// Checks that a file can be opened and keeps only its name. OnOpenDocument sets the path and title
// after the open has succeeded, so a failed one fills only the error text. The title is derived
// from the stored full path, which must therefore be set first.
std::wstring SystemErrorText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring result = length > 0 ? std::wstring(text, length) : std::wstring();
  if (text != nullptr) LocalFree(text);
  return result;
}

}  // namespace

void CKelvaraDoc::OnNewDocument() {
  m_strTitle = L"Untitled";
  m_strPathName.clear();
}

bool CKelvaraDoc::OnOpenDocument(const std::wstring& path, std::wstring& error) {
  // OPEN_EXISTING never creates a file, and the full sharing lets one that another program is
  // writing be opened if that program shares reading.
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = SystemErrorText(GetLastError());
    return false;
  }
  CloseHandle(file);
  std::vector<wchar_t> full(32768, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // A result of 32768 or more would be the size needed, not a length.
  m_strPathName = length > 0 && length < full.size() ? std::wstring(full.data(), length) : path;
  // The title is the file's name as the system displays it.
  std::vector<wchar_t> title(m_strPathName.size() + 1, L'\0');
  if (GetFileTitleW(m_strPathName.c_str(), title.data(), static_cast<WORD>(title.size())) == 0) {
    m_strTitle = title.data();
  } else {
    m_strTitle = m_strPathName.substr(m_strPathName.find_last_of(L"\\/") + 1);
  }
  return true;
}
