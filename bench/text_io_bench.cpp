// Reads a text file through TextFileC::ReadLine, or copies it through TextFileC and its TextWriter,
// so that text_io.sh can time both beside wc and cat.
//
// usage: kelvara-bench-textio read FILE [BLOCK_SIZE] | copy IN OUT
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fileio/text_file.h"

namespace {

// Counts what ReadLine delivers and prints the totals. The block size goes only to the
// constructor, so runs that differ in it time the same loop.
int Read(const char* path, size_t blockSize) {
  TextFileC in(path, blockSize);
  if (!in.OpenRead()) {
    std::string text;
    in.GetErrorText(text);
    std::fprintf(stderr, "%s: %s\n", path, text.c_str());
    return 1;
  }
  std::string line;
  uint64_t lines = 0;
  uint64_t chars = 0;
  while (in.ReadLine(line) && !line.empty()) {
    ++lines;
    chars += line.size();
  }
  // The loop ends alike at the end of the input and on a failed read; only ReadError tells them
  // apart, so totals are printed for a complete read alone.
  if (in.ReadError() != 0) return 1;
  std::printf("%llu lines, %llu characters\n", static_cast<unsigned long long>(lines),
              static_cast<unsigned long long>(chars));
  return 0;
}

int Copy(const char* from, const char* to) {
  TextFileC in(from);
  TextFileC out(to);
  // The || stops at the first failure: when the input cannot be opened, OpenWrite is not called.
  if (!in.OpenRead() || !out.OpenWrite()) {
    std::fprintf(stderr, "cannot open %s or %s\n", from, to);
    return 1;
  }
  kelvara::TextWriter& writer = *out.GetFile();
  std::string line;
  while (in.ReadLine(line) && !line.empty()) writer.Write(line);
  const int error = out.Commit();
  if (in.ReadError() != 0 || error != 0) {
    // When both sides failed, the error from Commit is the one printed.
    std::fprintf(stderr, "copy failed: %s\n", std::strerror(error != 0 ? error : in.ReadError()));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // argc counts the program name, so "read FILE 4096" and "copy IN OUT" both give 4 and the word
  // in argv[1] decides.
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "read") == 0) {
    return Read(argv[2], argc == 4 ? std::strtoull(argv[3], nullptr, 10) : TextFileC::kDefaultBlockSize);
  }
  if (argc == 4 && std::strcmp(argv[1], "copy") == 0) return Copy(argv[2], argv[3]);
  std::fputs("usage: kelvara-bench-textio read FILE [BLOCK_SIZE] | copy IN OUT\n", stderr);
  return 2;
}
