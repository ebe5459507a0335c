// Saves a picture of the Windows program's main window: kelvara_win32_screenshot OUT.bmp (24-bit)
// [INPUT1 INPUT2 OUTPUT]. Without the paths, as it starts; with them, while an intersection of the two
// inputs runs, held on an activity log file that reads nothing, once its progress line shows. Run under
// Wine on a display large enough for the whole form (screenshot.sh).
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "os/win32/utf16.h"
#include "pipe_sink.h"
#include "window_driver.h"

int wmain(int argc, wchar_t* argv[]) {
  if (argc != 2 && argc != 5) {
    std::fprintf(stderr, "usage: kelvara_win32_screenshot OUTPUT.bmp [INPUT1 INPUT2 OUTPUT]\n");
    return 2;
  }
  kelvara::testing::RunningProgram program;
  if (!program.Started()) {
    std::fprintf(stderr, "kelvara.exe showed no form (start error %lu)\n", program.StartError());
    return 1;
  }
  kelvara::testing::PipeSink held;
  if (argc == 5) {
    using kelvara::os::win32::Utf8;
    program.Type(IDC_INFILE1, Utf8(argv[2], wcslen(argv[2])));
    program.Type(IDC_INFILE2, Utf8(argv[3], wcslen(argv[3])));
    program.Type(IDC_OUTFILE, Utf8(argv[4], wcslen(argv[4])));
    program.Type(IDC_LOGFILE, held.Path());
    program.Click(IDC_INTERSECT);
    if (!kelvara::testing::WaitUntil([&] { return program.Log().find("Processed") != std::string::npos; })) {
      std::fprintf(stderr, "no progress line came\n");
      return 1;
    }
  }
  // The window is drawn by then; nothing here is measured.
  Sleep(1000);
  RECT rect{};
  GetWindowRect(program.Frame(), &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;

  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  GdiFlush();

  const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
  const DWORD imageSize = stride * static_cast<DWORD>(height);
  BITMAPFILEHEADER file{0x4D42,
                        static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + imageSize),
                        0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
  info.bmiHeader.biSizeImage = imageSize;
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
  out.write(static_cast<const char*>(bits), imageSize);

  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (argc == 5) {
    program.ClickAndWait(IDC_ABORT);
    held.Drain();
    program.ExitOnceIdle();
  }
  return out.good() ? 0 : 1;
}
