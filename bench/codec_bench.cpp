// Times the LZW block codec alone on the blocks of a compressed Vantrel file: every stream decoded, then
// every block coded again, which must give back the file byte for byte.
//
// usage: kelvara-bench-codec FILE [ROUNDS]
// Prints the best time of ROUNDS (default 5) for each direction, in seconds and MB/s of block text. Times
// are the thread's CPU time, so that other work on a busy machine does not count.
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compress/block_stream.h"
#include "compress/lzw_codec.h"

namespace {

double CpuNow() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Block {
  size_t streamOffset;
  uint32_t streamSize;
  std::vector<uint8_t> text;
};

double Seconds(double start) { return CpuNow() - start; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: kelvara-bench-codec FILE [ROUNDS]\n", stderr);
    return 2;
  }
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::ifstream in(argv[1], std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* const bytes = reinterpret_cast<const uint8_t*>(file.data());

  std::vector<Block> blocks;
  uint64_t textBytes = 0;
  std::vector<uint8_t> window(kelvara::DECODE_WINDOW);
  double bestDecode = 1e9;
  for (int round = 0; round < rounds; ++round) {
    const double start = CpuNow();
    size_t pos = 0;
    while (pos < file.size()) {
      int32_t decoded = 0;
      uint32_t used = 0;
      const int32_t result = kelvara::DecompressBuffer(window.data(), kelvara::DECODE_WINDOW, decoded,
                                                       bytes + pos, static_cast<uint32_t>(file.size() - pos),
                                                       used, /*acceptLeadingZero=*/true);
      if (result != 0) {
        std::fprintf(stderr, "%s: stream at byte %zu fails with code %d\n", argv[1], pos, result);
        return 1;
      }
      if (round == 0) {
        blocks.push_back({pos, used, std::vector<uint8_t>(window.begin(), window.begin() + decoded)});
        textBytes += static_cast<uint64_t>(decoded);
      }
      pos += used;
    }
    bestDecode = std::min(bestDecode, Seconds(start));
  }

  std::vector<uint8_t> stream(kelvara::BLOCK_SIZE);
  double bestEncode = 1e9;
  for (int round = 0; round < rounds; ++round) {
    const double start = CpuNow();
    for (const Block& block : blocks) {
      int32_t size = 0;
      const int32_t result =
          kelvara::CompressBuffer(stream.data(), kelvara::BLOCK_SIZE, size, block.text.data(),
                                  static_cast<uint32_t>(block.text.size()));
      if (result != 0 || static_cast<uint32_t>(size) != block.streamSize ||
          !std::equal(stream.begin(), stream.begin() + size, bytes + block.streamOffset)) {
        std::fprintf(stderr, "%s: block at byte %zu codes differently (result %d)\n", argv[1],
                     block.streamOffset, result);
        return 1;
      }
    }
    bestEncode = std::min(bestEncode, Seconds(start));
  }

  const double mb = static_cast<double>(textBytes) / 1e6;
  std::printf("%zu blocks, %.1f MB of text in %.1f MB of streams\n", blocks.size(), mb,
              static_cast<double>(file.size()) / 1e6);
  std::printf("  DecompressBuffer %8.3f s %8.0f MB/s\n", bestDecode, mb / bestDecode);
  std::printf("  CompressBuffer   %8.3f s %8.0f MB/s\n", bestEncode, mb / bestEncode);
  return 0;
}
