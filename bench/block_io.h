// The read and write loops of the user-space copies (user_copy.cpp, io_limit.cpp): 1 MiB blocks,
// plain read(2) and write(2), nothing else between them.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace kelvara_bench {

inline constexpr size_t kBlockSize = size_t{1} << 20;

// Writes all `size` bytes, however many calls the kernel takes.
inline bool WriteAll(int out, const char* data, size_t size) {
  for (size_t done = 0; done < size;) {
    const ssize_t put = ::write(out, data + done, size - done);
    if (put < 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

// Reads the files `paths[0..count)` one after the other into `block` (kBlockSize bytes), handing each
// block read to `use(bytes)`; false after printing the error, or when `use` returns false.
template <typename Use>
bool ReadEach(char* const* paths, int count, char* block, Use&& use) {
  for (int i = 0; i < count; ++i) {
    const int in = ::open(paths[i], O_RDONLY);
    if (in < 0) return std::perror(paths[i]), false;
    for (;;) {
      const ssize_t got = ::read(in, block, kBlockSize);
      if (got < 0) return std::perror(paths[i]), ::close(in), false;
      if (got == 0) break;
      if (!use(static_cast<size_t>(got))) return ::close(in), false;
    }
    ::close(in);
  }
  return true;
}

}  // namespace kelvara_bench
