// What the fuzz targets share: a check that stops the run with a message, exactly sized heap copies
// for the address sanitizer to guard, and scratch files for targets whose input must be on disk.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

// Stops the run when an invariant fails: libFuzzer records the input as a crash, the replay driver fails.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

namespace kelvara::fuzz {

// A heap copy of `size` bytes with nothing after it, so that any access past the end is caught. A size
// of 0 still gives a distinct allocation that no byte of may be touched.
inline std::unique_ptr<uint8_t[]> ExactCopy(const uint8_t* data, size_t size) {
  auto copy = std::make_unique_for_overwrite<uint8_t[]>(size);
  if (size != 0) std::memcpy(copy.get(), data, size);
  return copy;
}

// A path in /tmp for this process and `purpose`: parallel fuzzing jobs never share a file.
inline std::string ScratchPath(const char* purpose) {
  return "/tmp/kelvara-fuzz-" + std::to_string(::getpid()) + "-" + purpose;
}

// A directory of this process's own for a target that writes and reads several files per input: in
// /dev/shm where there is one, so that they stay in memory, otherwise in the temporary directory.
// Removed with what it holds when the process ends normally, so that runs leave nothing behind; a crash
// keeps it, with the files of the input that crashed.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const char* purpose) {
    std::error_code ignored;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ignored)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    path_ = (base / ("kelvara-fuzz-" + std::to_string(::getpid()) + "-" + purpose)).string();
    std::filesystem::create_directory(path_, ignored);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Creates or replaces the file at `path` with `size` bytes of `data`. Stops the run when that fails:
// a target that cannot stage its input tests nothing.
inline void WriteWholeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    std::abort();
  }
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) {
    std::perror(path.c_str());
    std::abort();
  }
}

// Reads the whole file at `path`; empty when it is missing.
inline std::string ReadWholeFile(const std::string& path) {
  std::string content;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return content;
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) != 0) content.append(chunk, got);
  std::fclose(file);
  return content;
}

}  // namespace kelvara::fuzz
