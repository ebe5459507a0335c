// kelvara-test-hold [--text | --allow-delete] FILE: creates FILE as the program creates a compressed
// file (shared with nobody), writes "held" into it, says "held", and keeps it open until its standard
// input ends. The transcripts use it to lock an output from another process. With --text, the file is
// held as a text output instead; with --allow-delete, as a Windows program may hold it, letting others
// read, write and delete it (on POSIX, where nothing stops a delete, it is held as without).
#include <cstdio>
#include <cstring>
#include <string>

#include "fileio/bin_file.h"
#include "fileio/text_file.h"
#include "os/file_system.h"

#ifdef _WIN32
#include <windows.h>

#include "os/win32/utf16.h"
#endif

namespace {

bool HoldAsText(const char* path, std::string& error) {
  static TextFileC file(path);  // open until the program ends
  if (!file.OpenWrite()) {
    file.GetErrorText(error);
    return false;
  }
  file.GetFile()->Write("held\n");
  return file.GetFile()->Flush() == 0;
}

bool Hold(const char* path, bool allowDelete, std::string& error) {
#ifdef _WIN32
  if (allowDelete) {
    const HANDLE file = CreateFileW(kelvara::os::win32::Wide(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (file == INVALID_HANDLE_VALUE || !WriteFile(file, "held\n", 5, &written, nullptr)) {
      error = kelvara::os::ErrorText(static_cast<int>(GetLastError()));
      return false;
    }
    return true;  // closed when the program ends
  }
#else
  (void)allowDelete;
#endif
  static CEBinFile file(path);  // open until the program ends
  if (!file.sglWriteOpenNew(error)) return false;
  return kelvara::os::WriteAll(file.GetHandle(), "held\n", 5) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool allowDelete = argc == 3 && std::strcmp(argv[1], "--allow-delete") == 0;
  const bool text = argc == 3 && std::strcmp(argv[1], "--text") == 0;
  if (argc != 2 && !allowDelete && !text) {
    std::fprintf(stderr, "usage: kelvara-test-hold [--text | --allow-delete] FILE\n");
    return 2;
  }
  std::string error;
  if (!(text ? HoldAsText(argv[2], error) : Hold(argv[argc - 1], allowDelete, error))) {
    std::printf("not held: %s\n", error.c_str());
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  return 0;
}
