// The limit of a program that reads and writes every byte itself: the inputs, one after the other,
// copied to the output through one 1 MiB buffer. (cat may copy inside the kernel, which no program that
// transforms its data can do.)
//
// usage: kelvara-bench-copy OUT IN...
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kelvara-bench-copy OUT IN...\n");
    return 2;
  }
  const int out = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return std::perror(argv[1]), 1;
  constexpr size_t kBufferSize = size_t{1} << 20;
  const auto buffer = std::make_unique<char[]>(kBufferSize);
  for (int i = 2; i < argc; ++i) {
    const int in = ::open(argv[i], O_RDONLY);
    if (in < 0) return std::perror(argv[i]), 1;
    for (;;) {
      const ssize_t got = ::read(in, buffer.get(), kBufferSize);
      if (got < 0) return std::perror(argv[i]), 1;
      if (got == 0) break;
      for (ssize_t done = 0; done < got;) {
        const ssize_t put = ::write(out, buffer.get() + done, static_cast<size_t>(got - done));
        if (put < 0) return std::perror(argv[1]), 1;
        done += put;
      }
    }
    ::close(in);
  }
  return ::close(out) == 0 ? 0 : 1;
}
