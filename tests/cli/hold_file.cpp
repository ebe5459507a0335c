// kelvara-test-hold FILE: creates FILE as the program creates a compressed file (shared with nobody),
// says "held", and keeps it open until its standard input ends. The transcripts use it to lock an
// output from another process.
#include <cstdio>
#include <string>

#include "fileio/bin_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelvara-test-hold FILE\n");
    return 2;
  }
  CEBinFile file(argv[1]);
  std::string error;
  if (!file.sglWriteOpenNew(error)) {
    std::printf("not held: %s\n", error.c_str());
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  return 0;
}
