// The I/O an operation must do, done by a program that does nothing else: it reads its inputs, one
// after the other, through one 1 MiB buffer, and writes BYTES bytes to the output, as many as the
// operation's outputs hold together (an intersect's output and its dropped list). It writes while it
// reads, as an operation does; what the inputs do not fill is written from the last block at the end.
//
// usage: kelvara-bench-io OUT BYTES IN...
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "block_io.h"

int main(int argc, char** argv) {
  using namespace kelvara_bench;
  char* end = nullptr;
  const unsigned long long bytes = argc >= 4 ? std::strtoull(argv[2], &end, 10) : 0;
  if (argc < 4 || end == argv[2] || *end != '\0') {
    std::fprintf(stderr, "usage: kelvara-bench-io OUT BYTES IN...\n");
    return 2;
  }
  const int out = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return std::perror(argv[1]), 1;
  const auto block = std::make_unique<char[]>(kBlockSize);
  std::memset(block.get(), '\n', kBlockSize);  // what empty inputs leave to write
  unsigned long long left = bytes;
  auto write = [&](size_t got) {
    const size_t put = static_cast<size_t>(std::min<unsigned long long>(left, got));
    left -= put;
    return WriteAll(out, block.get(), put) || (std::perror(argv[1]), false);
  };
  bool done = ReadEach(argv + 3, argc - 3, block.get(), write);
  while (done && left > 0) done = write(kBlockSize);
  return (::close(out) == 0 && done) ? 0 : 1;
}
