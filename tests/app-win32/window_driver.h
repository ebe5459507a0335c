// Drives the running Windows program from another process, by messages: finds its frame, form and
// message boxes, types into edits, clicks buttons and reads texts back. Waits poll with a generous
// limit: they guard against a hang, they measure nothing.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app-win32/window_messages.h"
#include "form/control_ids.h"
#include "os/win32/utf16.h"

namespace kelvara::testing {

inline constexpr auto kPatience = std::chrono::seconds(60);

// Polls `done` until it holds or the patience runs out; true when it held.
inline bool WaitUntil(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The text of a window of another process (WM_GETTEXT is carried across; GetWindowText is not), UTF-8.
inline std::string TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 30000, &length)) return {};
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL,
                      30000, &copied);
  return os::win32::Utf8(text.data(), copied);
}

inline std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// The visible top-level windows of process `pid` with class `cls` and, unless empty, caption `caption`.
inline std::vector<HWND> TopWindows(DWORD pid, const std::wstring& cls, const std::string& caption = {}) {
  struct Search {
    DWORD pid;
    const std::wstring& cls;
    const std::string& caption;
    std::vector<HWND> found;
  } search{pid, cls, caption, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s.pid && IsWindowVisible(window) && ClassOf(window) == s.cls &&
            (s.caption.empty() || TextOf(window) == s.caption)) {
          s.found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Whether `window` is a static control showing an icon (its window text is the icon's resource id).
inline bool IsIconStatic(HWND window) {
  return ClassOf(window) == L"Static" && (GetWindowLongW(window, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

// The texts of a dialog's static controls that have one: a message box's message, an about box's line.
inline std::vector<std::string> StaticTexts(HWND dialog) {
  std::vector<std::string> texts;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassOf(child) == L"Static" && !IsIconStatic(child)) {
      std::string text = TextOf(child);
      if (!text.empty()) texts.push_back(std::move(text));
    }
  }
  return texts;
}

// A message box or dialog that appeared, with its texts.
struct Box {
  HWND window = nullptr;
  std::string caption;
  std::string text;  // the static texts, joined by line feeds
};

// kelvara.exe from beside this program (or the one KELVARA_EXE names), started in its own process;
// closed (or, failing that, ended) at the end.
class RunningProgram {
 public:
  explicit RunningProgram(const std::wstring& arguments = L"") {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    wchar_t named[MAX_PATH] = {};
    const std::wstring exe = GetEnvironmentVariableW(L"KELVARA_EXE", named, MAX_PATH) > 0
                                 ? std::wstring(named)
                                 : (std::filesystem::path(self).parent_path() / L"kelvara.exe").wstring();
    std::wstring commandLine = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
      m_startError = GetLastError();
      return;
    }
    CloseHandle(info.hThread);
    m_process = info.hProcess;
    m_pid = info.dwProcessId;
    WaitUntil([this] {
      const std::vector<HWND> frames = TopWindows(m_pid, win32::kFrameClass);
      if (frames.empty()) return false;
      m_frame = frames.front();
      m_form = FindWindowExW(m_frame, nullptr, L"#32770", nullptr);
      return m_form != nullptr;
    });
  }
  ~RunningProgram() {
    if (m_process == nullptr) return;
    if (m_frame != nullptr && IsWindow(m_frame)) PostMessageW(m_frame, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(m_process, 30000) != WAIT_OBJECT_0) TerminateProcess(m_process, 99);
    CloseHandle(m_process);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool Started() const { return m_form != nullptr; }
  // Why the program could not be started (0 when it was, and showed no form).
  DWORD StartError() const { return m_startError; }
  HWND Frame() const { return m_frame; }
  HWND Form() const { return m_form; }
  HWND Control(int id) const { return GetDlgItem(m_form, id); }

  void Type(int id, const std::string& text) const {
    const std::wstring wide = os::win32::Wide(text);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), SMTO_NORMAL,
                        30000, &ignored);
  }
  // Posted, not sent: the handler may open a modal box, which the test then answers.
  void Click(int id) const { PostMessageW(Control(id), BM_CLICK, 0, 0); }
  // Sent: returns once the handler has run, for a button that opens no box.
  void ClickAndWait(int id) const {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(Control(id), BM_CLICK, 0, 0, SMTO_NORMAL, 30000, &ignored);
  }
  bool Checked(int id) const {
    DWORD_PTR state = 0;
    SendMessageTimeoutW(Control(id), BM_GETCHECK, 0, 0, SMTO_NORMAL, 30000, &state);
    return state == BST_CHECKED;
  }
  std::string Log() const { return TextOf(Control(IDC_ACTIVITY)); }
  std::string Caption() const { return TextOf(m_frame); }

  // Waits for a dialog (class #32770) of the program with caption `caption`.
  Box WaitForBox(const std::string& caption) const {
    Box box;
    WaitUntil([&] {
      const std::vector<HWND> found = TopWindows(m_pid, L"#32770", caption);
      if (found.empty()) return false;
      box.window = found.front();
      return true;
    });
    if (box.window == nullptr) return box;
    box.caption = caption;
    for (const std::string& text : StaticTexts(box.window)) box.text += (box.text.empty() ? "" : "\n") + text;
    return box;
  }
  // Presses button `button` of the box and waits until it has gone.
  static bool Answer(const Box& box, int button) {
    PostMessageW(GetDlgItem(box.window, button), BM_CLICK, 0, 0);
    return WaitUntil([&] { return !IsWindow(box.window) || !IsWindowVisible(box.window); });
  }
  // Closes the main window and waits until the program has ended; its exit status, or -1.
  int Close() const {
    PostMessageW(m_frame, WM_CLOSE, 0, 0);
    DWORD status = 0;
    if (WaitForSingleObject(m_process, 60000) != WAIT_OBJECT_0 || !GetExitCodeProcess(m_process, &status))
      return -1;
    return static_cast<int>(status);
  }
  bool Running() const { return WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT; }
  // Presses Exit until it is no longer refused with the busy box (each box is answered), so that the
  // program ends once the run it holds has ended. False when neither came in time.
  bool ExitOnceIdle() const {
    while (Running()) {
      Click(IDC_EXIT);
      Box box;
      const bool answered = WaitUntil([&] {
        const std::vector<HWND> found = TopWindows(m_pid, L"#32770", "Kelvara");
        if (!found.empty()) box.window = found.front();
        return box.window != nullptr || !Running();
      });
      if (!answered) return false;
      if (box.window != nullptr && !Answer(box, IDOK)) return false;
    }
    return true;
  }

 private:
  HANDLE m_process = nullptr;
  DWORD m_pid = 0;
  HWND m_frame = nullptr;
  HWND m_form = nullptr;
  DWORD m_startError = 0;
};

}  // namespace kelvara::testing
