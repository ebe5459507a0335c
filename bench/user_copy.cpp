// The limit of a program that reads and writes every byte itself: the inputs, one after the other,
// copied to the output through one 1 MiB buffer. (cat may copy inside the kernel, which no program that
// transforms its data can do.)
//
// usage: kelvara-bench-copy OUT IN...
#include <memory>

#include "block_io.h"

int main(int argc, char** argv) {
  using namespace kelvara_bench;
  if (argc < 3) {
    std::fprintf(stderr, "usage: kelvara-bench-copy OUT IN...\n");
    return 2;
  }
  const int out = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return std::perror(argv[1]), 1;
  const auto block = std::make_unique<char[]>(kBlockSize);
  const bool copied = ReadEach(argv + 2, argc - 2, block.get(), [&](size_t got) {
    return WriteAll(out, block.get(), got) || (std::perror(argv[1]), false);
  });
  return (::close(out) == 0 && copied) ? 0 : 1;
}
