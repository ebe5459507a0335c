// An output that the test holds: a named pipe that reads nothing until the test says so. A program
// that writes more than the pipe's buffer into it waits in its write, so the test acts on a run that
// is certainly still going, however busy the machine is, and lets it end by draining the pipe.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "os/win32/utf16.h"

namespace kelvara::testing {

class PipeSink {
 public:
  // A program opens its output more than once (a probe that asks for the file's identity, then the
  // write), so several instances of the pipe wait for their clients from the start.
  static constexpr int kInstances = 4;

  PipeSink()
      : m_path("\\\\.\\pipe\\kelvara-test-" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(s_next++)),
        m_drain(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    const std::wstring name = os::win32::Wide(m_path);
    for (int i = 0; i < kInstances; ++i) {
      // A small buffer: a writer is held after a few kilobytes.
      const HANDLE pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                           PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
      if (pipe == INVALID_HANDLE_VALUE) continue;
      m_servers.emplace_back([this, pipe] { Serve(pipe); });
    }
  }
  ~PipeSink() {
    Drain();
    // Instances that no client took are released by a client of our own, which closes at once.
    const std::wstring name = os::win32::Wide(m_path);
    while (m_connected.load() < static_cast<int>(m_servers.size())) {
      const HANDLE client =
          CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (client == INVALID_HANDLE_VALUE) break;
      CloseHandle(client);
    }
    for (std::thread& server : m_servers) server.join();
    CloseHandle(m_drain);
  }
  PipeSink(const PipeSink&) = delete;
  PipeSink& operator=(const PipeSink&) = delete;

  // The path to give a program as its output.
  const std::string& Path() const { return m_path; }
  // Whether every instance was made.
  bool Ready() const { return m_servers.size() == kInstances; }
  // From now on everything written is read and dropped, so the writer goes on to its end.
  void Drain() { SetEvent(m_drain); }

 private:
  void Serve(HANDLE pipe) {
    if (ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED) ++m_connected;
    WaitForSingleObject(m_drain, INFINITE);
    static char buffer[1 << 16];  // what is read is dropped: one buffer serves every instance
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    }
    CloseHandle(pipe);
  }

  static inline std::atomic<int> s_next{0};
  std::string m_path;
  HANDLE m_drain;
  std::atomic<int> m_connected{0};
  std::vector<std::thread> m_servers;
};

}  // namespace kelvara::testing
