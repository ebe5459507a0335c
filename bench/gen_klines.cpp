// Writes a Vantrel input file of ascending k lines for the benchmarks: a header, then "<k> <n>" lines.
//
// usage: kelvara-bench-gen OUT LINES [SEED [FIRST_K [MAX_STEP [N]]]]
// The same arguments always give the same file; two seeds give two files whose k values interleave.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Builds lines of rising pseudo-random numbers in one memory buffer and writes it out in large
// pieces. For each line SplitMix advances the seeded state and yields the step, PutNumber formats
// the numbers in place, and WriteAll empties the buffer when it fills and once more at the end.
uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Digits are made last to first at the end of the scratch array, then copied. Returns the position
// after the number and adds no terminator; 0 gives one digit.
char* PutNumber(char* out, int64_t value) {
  char digits[20];
  char* p = digits + sizeof digits;
  // Negated as unsigned, since the magnitude of the lowest int64_t does not fit in int64_t.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *out++ = '-';
  const size_t size = static_cast<size_t>(digits + sizeof digits - p);
  std::memcpy(out, p, size);
  return out + size;
}

// write may take fewer bytes than asked, so the rest is offered again until nothing is left.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: kelvara-bench-gen OUT LINES [SEED [FIRST_K [MAX_STEP [N]]]]\n", stderr);
    return 2;
  }
  const char* path = argv[1];
  const uint64_t lines = std::strtoull(argv[2], nullptr, 10);
  uint64_t state = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  int64_t k = argc > 4 ? std::strtoll(argv[4], nullptr, 10) : 10000000000000000LL;  // 17 digits
  const uint64_t maxStep = argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 20000000;
  const int64_t n = argc > 6 ? std::strtoll(argv[6], nullptr, 10) : 1000;

  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    std::perror(path);
    return 1;
  }
  constexpr size_t kBufferSize = size_t{1} << 20;
  // The fullness check follows a whole line, so the last one may run past the mark: at most 20 + 1
  // + 20 + 2 = 43 bytes, within the 64 spare.
  auto buffer = std::make_unique<char[]>(kBufferSize + 64);
  char* out = buffer.get();
  // Uses the seed before SplitMix changes it: seed 1 gives 1000004.
  out = PutNumber(out, 1000003 + static_cast<int64_t>(state));
  const char header[] = ":kelvara benchmark file\r\n";
  std::memcpy(out, header, sizeof header - 1);
  out += sizeof header - 1;
  for (uint64_t i = 0; i < lines; ++i) {
    // The remainder is 0 to maxStep - 1, so adding 1 keeps k values distinct: the default gives
    // steps of 1 to 20000000. A maxStep of 0 counts as 1, avoiding a division by zero.
    k += 1 + static_cast<int64_t>(SplitMix(state) % (maxStep == 0 ? 1 : maxStep));
    out = PutNumber(out, k);
    *out++ = ' ';
    out = PutNumber(out, n);
    *out++ = '\r';
    *out++ = '\n';
    if (static_cast<size_t>(out - buffer.get()) >= kBufferSize) {
      if (!WriteAll(fd, buffer.get(), static_cast<size_t>(out - buffer.get()))) {
        std::perror(path);
        return 1;
      }
      out = buffer.get();
    }
  }
  // close is checked too, as it can report a write error that came late.
  if (!WriteAll(fd, buffer.get(), static_cast<size_t>(out - buffer.get())) || close(fd) != 0) {
    std::perror(path);
    return 1;
  }
  return 0;
}
