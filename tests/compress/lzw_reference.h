// A plain reading of the codec's format and result codes, written for clarity, not speed:
// fresh tables per call, a 32-bit accumulator that hands out bytes one at a time, input read one
// byte at a time, every string built on the stack. The tests and the fuzz targets compare the real
// codec with it, byte for byte and count for count.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvara::lzwref {

inline int32_t Compress(uint8_t* out, uint32_t outCapacity, int32_t& outCount, const uint8_t* in,
                        uint32_t inCount) {
  std::vector<int32_t> code(65536, -1);
  std::vector<int32_t> prefix(65536), byte(65536);
  uint32_t next = 258, width = 9, acc = 0, pending = 0, written = 0;
  int32_t result = 0;
  // Writing a code: shift it left by 32 - w - pending and OR it in, then move out whole bytes.
  auto put = [&](uint32_t c, uint32_t w) {
    acc |= c << (32 - w - pending);
    pending += w;
    while (pending >= 8) {
      if (written >= outCapacity) return false;
      out[written++] = static_cast<uint8_t>(acc >> 24);
      acc <<= 8;
      pending -= 8;
    }
    return true;
  };
  auto finish = [&](int32_t r) {
    if (r != 14 && pending > 0) {
      if (written >= outCapacity) {
        r = 14;
      } else {
        out[written++] = static_cast<uint8_t>(acc >> 24);
      }
    }
    outCount = static_cast<int32_t>(written);
    return r;
  };
  if (inCount == 0) return finish(put(256, 9) ? 0 : 14);
  uint32_t w = in[0];
  for (uint32_t i = 1; i < inCount; ++i) {
    uint32_t b = in[i];
    uint32_t h = ((w * 16) ^ b) & 0xFFFF;
    while (code[h] != -1 && !(prefix[h] == static_cast<int32_t>(w) && byte[h] == static_cast<int32_t>(b)))
      h = (h + 1) & 0xFFFF;
    if (code[h] != -1) {
      w = static_cast<uint32_t>(code[h]);
      continue;
    }
    code[h] = static_cast<int32_t>(next);
    prefix[h] = static_cast<int32_t>(w);
    byte[h] = static_cast<int32_t>(b);
    ++next;
    if (!put(w, width)) return finish(14);
    if (next >= (1u << width)) {
      if (++width == 16) return finish(13);
    }
    w = b;
  }
  if (!put(w, width)) return finish(14);
  if (next + 1 >= (1u << width)) {
    if (++width == 16) return finish(13);
  }
  result = put(256, width) ? 0 : 14;
  return finish(result);
}

inline int32_t Decompress(uint8_t* out, uint32_t outCapacity, int32_t& outCount, const uint8_t* in,
                          uint32_t inAvailable, uint32_t& inUsed, bool acceptLeadingZero) {
  std::vector<int32_t> prefix(32784);
  std::vector<uint8_t> suffix(32784);
  std::vector<bool> made(32784, false);
  std::vector<uint8_t> stack(32868);
  uint32_t read = 0, written = 0, acc = 0, pending = 0;
  outCount = 0;
  inUsed = 0;
  auto done = [&](int32_t r) {
    outCount = static_cast<int32_t>(written);
    inUsed = read;
    return r;
  };
  auto readCode = [&](uint32_t w, uint32_t& c) {
    while (pending < w) {
      if (read >= inAvailable) return false;
      acc = (acc << 8) | in[read++];
      pending += 8;
    }
    c = (acc >> (pending - w)) & ((1u << w) - 1);
    pending -= w;
    return true;
  };
  uint32_t c0;
  if (!readCode(9, c0)) return done(16);
  if (c0 == 256) return done(2);
  if (c0 == 0 && !acceptLeadingZero) return done(1);
  if (c0 > 255) return done(c0 >= 32767 ? 12 : 15);
  if (written >= outCapacity) return done(14);
  out[written++] = static_cast<uint8_t>(c0);
  uint32_t prev = c0, first = c0, next = 258, width = 9;
  bool afterClear = false;
  for (;;) {
    uint32_t c;
    if (!readCode(width, c)) {
      inUsed = read;
      return done(16);
    }
    if (c >= 32767) return done(12);
    if (c == 257) {
      width = 9;
      next = 258;
      afterClear = true;
      continue;
    }
    if (c == 256) return done(0);
    uint32_t sp = 0, x = c, links = 0;
    if (c >= next) {
      stack[sp++] = static_cast<uint8_t>(first);
      x = prev;
    }
    while (x > 255) {
      if (x >= 32767 || links >= 32767 || !made[x]) return done(15);
      stack[sp++] = suffix[x];
      x = static_cast<uint32_t>(prefix[x]);
      ++links;
    }
    first = x;
    uint32_t w = written;
    if (w >= outCapacity) return done(14);
    out[w++] = static_cast<uint8_t>(first);
    while (sp > 0) {
      if (w >= outCapacity) return done(14);
      out[w++] = stack[--sp];
    }
    written = w;
    if (next >= 32766) return done(15);
    if (afterClear) {
      prev = c;
      afterClear = false;
      continue;
    }
    prefix[next] = static_cast<int32_t>(prev);
    suffix[next] = static_cast<uint8_t>(first);
    made[next] = true;
    ++next;
    prev = c;
    if (next + 1 >= (1u << width)) ++width;
  }
}

}  // namespace kelvara::lzwref
