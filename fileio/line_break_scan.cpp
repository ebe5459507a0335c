// Line-break scan in 64-byte chunks: AVX2 where the processor has it, SSE2 or plain bytes otherwise.
#include "fileio/line_break_scan.h"

// Vector code only where SSE2 is part of the base instruction set; AVX2 is chosen at run time.
#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
#define KELVARA_X86_64 1
#endif

namespace kelvara {

namespace {

// The line breaks of the chunk at `offset`, given its control, CR and LF bits.
[[gnu::always_inline]] inline uint64_t ChunkBreaks(uint64_t controls, uint64_t crs, uint64_t lfs,
                                                   const char* block, size_t offset, size_t end,
                                                   size_t dataEnd) {
  if (dataEnd - offset < 64) lfs &= (uint64_t{1} << (dataEnd - offset)) - 1;  // past the data: no LF
  const bool nextIsLf = offset + 64 < dataEnd && block[offset + 64] == '\n';
  const uint64_t followedByLf = lfs >> 1 | uint64_t{nextIsLf} << 63;
  uint64_t breaks = controls & ~(crs & followedByLf);
  if (end - offset < 64) breaks &= (uint64_t{1} << (end - offset)) - 1;
  return breaks;
}

// Appends the offsets of the set bits of `breaks`, bits of the chunk at `offset`.
[[gnu::always_inline]] inline size_t AppendBits(uint64_t breaks, size_t offset, uint32_t* out, size_t count) {
  for (; breaks != 0; breaks &= breaks - 1) {
    out[count++] = static_cast<uint32_t>(offset + static_cast<size_t>(__builtin_ctzll(breaks)));
  }
  return count;
}

size_t ScanBytes(const char* block, size_t start, size_t end, size_t dataEnd, uint32_t* out) {
  size_t count = 0;
  for (size_t offset = start; offset < end; offset += 64) {
    uint64_t controls = 0, crs = 0, lfs = 0;
    for (int i = 0; i < 64; ++i) {
      const auto byte = static_cast<unsigned char>(block[offset + i]);
      controls |= uint64_t{byte < 0x20} << i;
      crs |= uint64_t{byte == '\r'} << i;
      lfs |= uint64_t{byte == '\n'} << i;
    }
    count = AppendBits(ChunkBreaks(controls, crs, lfs, block, offset, end, dataEnd), offset, out, count);
  }
  return count;
}

#ifdef KELVARA_X86_64

// An unsigned byte is <= 0x1F exactly when min(byte, 0x1F) is the byte itself.

size_t ScanSse2(const char* block, size_t start, size_t end, size_t dataEnd, uint32_t* out) {
  const __m128i highestControl = _mm_set1_epi8(0x1F);
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  size_t count = 0;
  for (size_t offset = start; offset < end; offset += 64) {
    uint64_t controls = 0, crs = 0, lfs = 0;
#pragma GCC unroll 4
    for (int part = 0; part < 64; part += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + offset + part));
      const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, highestControl), bytes);
      controls |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(control))} << part;
      crs |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)))} << part;
      lfs |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)))} << part;
    }
    count = AppendBits(ChunkBreaks(controls, crs, lfs, block, offset, end, dataEnd), offset, out, count);
  }
  return count;
}

[[gnu::always_inline, gnu::target("avx2")]] inline uint64_t Bits64(__m256i low, __m256i high) {
  return uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(low))} |
         uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(high))} << 32;
}

// Every processor with AVX2 also has POPCNT and BMI: the bits are written four at a time without a
// branch per bit (a line of typical length puts two or three breaks in a chunk), the rest in a loop.
// A CR is matched against the LF after it by a second load one byte on, so that the CR LF pairs are
// dropped in the vector registers; only the chunk that reaches the end of the data, where that byte
// is unknown, takes the scalar rule.
[[gnu::target("avx2,popcnt,bmi,bmi2")]] size_t ScanAvx2(const char* block, size_t start, size_t end,
                                                        size_t dataEnd, uint32_t* out) {
  const __m256i highestControl = _mm256_set1_epi8(0x1F);
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  size_t count = 0;
  for (size_t offset = start; offset < end; offset += 64) {
    const char* const chunk = block + offset;
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk + 32));
    const __m256i lowControl = _mm256_cmpeq_epi8(_mm256_min_epu8(low, highestControl), low);
    const __m256i highControl = _mm256_cmpeq_epi8(_mm256_min_epu8(high, highestControl), high);
    uint64_t breaks;
    if (dataEnd - offset > 64) [[likely]] {
      const __m256i lowNext = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk + 1));
      const __m256i highNext = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk + 33));
      const __m256i lowPair = _mm256_and_si256(_mm256_cmpeq_epi8(low, cr), _mm256_cmpeq_epi8(lowNext, lf));
      const __m256i highPair = _mm256_and_si256(_mm256_cmpeq_epi8(high, cr), _mm256_cmpeq_epi8(highNext, lf));
      breaks = Bits64(_mm256_andnot_si256(lowPair, lowControl), _mm256_andnot_si256(highPair, highControl));
      if (end - offset < 64) breaks &= (uint64_t{1} << (end - offset)) - 1;
    } else {
      const uint64_t crs = Bits64(_mm256_cmpeq_epi8(low, cr), _mm256_cmpeq_epi8(high, cr));
      const uint64_t lfs = Bits64(_mm256_cmpeq_epi8(low, lf), _mm256_cmpeq_epi8(high, lf));
      breaks = ChunkBreaks(Bits64(lowControl, highControl), crs, lfs, block, offset, end, dataEnd);
    }
    const size_t found = static_cast<size_t>(__builtin_popcountll(breaks));
    uint32_t* const put = out + count;
    const auto base = static_cast<uint32_t>(offset);
    // tzcnt of an exhausted mask is 64: entries past `found` are junk that the count leaves out.
    put[0] = base + static_cast<uint32_t>(_tzcnt_u64(breaks));
    breaks = _blsr_u64(breaks);
    put[1] = base + static_cast<uint32_t>(_tzcnt_u64(breaks));
    breaks = _blsr_u64(breaks);
    put[2] = base + static_cast<uint32_t>(_tzcnt_u64(breaks));
    breaks = _blsr_u64(breaks);
    put[3] = base + static_cast<uint32_t>(_tzcnt_u64(breaks));
    breaks = _blsr_u64(breaks);
    if (found > 4) AppendBits(breaks, offset, put, 4);
    count += found;
  }
  return count;
}

bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
         __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}

#endif

}  // namespace

size_t ScanLineBreaks(const char* block, size_t start, size_t end, size_t dataEnd, uint32_t* out) {
#ifdef KELVARA_X86_64
  static const detail::LineBreakScan scan = HasAvx2() ? ScanAvx2 : ScanSse2;
  return scan(block, start, end, dataEnd, out);
#else
  return ScanBytes(block, start, end, dataEnd, out);
#endif
}

namespace detail {

LineBreakScan ScanLineBreaksBytes() { return ScanBytes; }

#ifdef KELVARA_X86_64
LineBreakScan ScanLineBreaksSse2() { return ScanSse2; }
LineBreakScan ScanLineBreaksAvx2() { return HasAvx2() ? ScanAvx2 : nullptr; }
#else
LineBreakScan ScanLineBreaksSse2() { return nullptr; }
LineBreakScan ScanLineBreaksAvx2() { return nullptr; }
#endif

}  // namespace detail

}  // namespace kelvara
