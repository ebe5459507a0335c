// The LZW block codec: one block of bytes to one self-contained stream of 9- to 15-bit codes and back.
//
// The streams and results are fixed by the file format; three things are done more cheaply than the
// plain algorithm (fresh tables per call, one hash probe per byte, strings built on a stack), with no
// difference a caller can see:
// - Tables. Each thread keeps its tables between calls (they are a few MiB together and a block is
//   coded in well under a millisecond, so a fresh allocation and a clear of the hash table per block
//   would cost as much as the coding). The encoder's hash slots carry a generation stamp instead of
//   being cleared: a slot whose stamp is not the current call's counts as empty. The decoder never
//   reads an entry that was not made in the current call, so its tables need no clearing at all.
// - Encoding. Decimal text uses a handful of byte values, so the encoder keeps, for every code, a row
//   of the entries made from it with each of those bytes: one load finds the pair, where the hash
//   would take a probe loop. Pairs with any other byte go through the hash. Both hold exactly the
//   pairs made in the current call, so the codes written are those of the plain dictionary.
// - Decoding. While a stream holds neither a clear code nor a code above the next free code (every
//   stream the encoder writes), each entry's string is a copy of bytes already written to `out`, so
//   it is copied from there instead of being built on the stack. The first time either event
//   occurs, the decoder goes over to the prefix-chain walk for the rest of the stream, which also
//   covers every damaged case (undefined entries, loops, entries remade after a clear).
#include "compress/lzw_codec.h"

#include <bit>
#include <cstring>
#include <memory>

namespace kelvara {
namespace {

constexpr uint32_t kEndCode = 256;
constexpr uint32_t kClearCode = 257;
constexpr uint32_t kFirstEntry = 258;
constexpr uint32_t kDictionaryFull = 32766;  // the decoder fails when the next free code reaches it
constexpr uint32_t kInvalidCode = 32767;
constexpr uint32_t kMaxWidth = 15;
constexpr uint32_t kMaxLinks = 32767;

// ---------------------------------------------------------------------------------------------
// Encoder

constexpr uint32_t kHashSlots = 65536;
constexpr uint32_t kHashMask = kHashSlots - 1;
// A slot is one 64-bit word: generation (26 bits) | prefix code (15 bits) | byte (8 bits) | code
// (15 bits). The prefix code and byte together are the 23-bit key of the pair.
constexpr int kCodeBits = 15;
constexpr int kKeyBits = 23;
constexpr uint64_t kCodeMask = (uint64_t{1} << kCodeBits) - 1;
constexpr uint32_t kMaxGeneration = (uint32_t{1} << (64 - kCodeBits - kKeyBits)) - 1;

// Bytes of decimal text get a column each in a child table: the entry for (prefix code, byte) is found
// in one load, without hashing. Every other byte goes through the hash table.
constexpr int kColumns = 16;
constexpr uint8_t kNoColumn = 0xFF;

struct ColumnMap {
  uint8_t column[256];
  constexpr ColumnMap() : column() {
    for (uint8_t& c : column) c = kNoColumn;
    const char alphabet[kColumns + 1] = "0123456789\n- \r+:";
    for (int i = 0; i < kColumns; ++i) column[static_cast<uint8_t>(alphabet[i])] = static_cast<uint8_t>(i);
  }
};
constexpr ColumnMap kColumnMap;

struct EncoderTable {
  uint64_t slots[kHashSlots]{};  // zero: generation 0, which no call uses, so every slot starts empty
  uint32_t generation = 0;
  // children[code][column]: the entry made for (code, that column's byte), or 0 for none (no entry
  // is below 258). A row is cleared when its code is made, and the byte codes' rows at every call.
  uint16_t children[kInvalidCode + 1][kColumns];
};

EncoderTable& ThreadEncoderTable() {
  thread_local std::unique_ptr<EncoderTable> table;
  if (!table) table.reset(new EncoderTable());
  return *table;
}

// Appends codes most significant bit first and hands out whole bytes as soon as they are complete,
// failing as soon as a byte does not fit, as a 32-bit accumulator would.
class BitWriter {
 public:
  BitWriter(uint8_t* out, uint32_t capacity) : out_(out), capacity_(capacity) {}

  // false when a completed byte does not fit in `out`.
  bool Put(uint32_t code, uint32_t width) {
    acc_ = (acc_ << width) | code;
    pending_ += width;
    while (pending_ >= 8) {
      if (written_ >= capacity_) return false;
      pending_ -= 8;
      out_[written_++] = static_cast<uint8_t>(acc_ >> pending_);
    }
    return true;
  }
  // Writes the pending bits, followed by zero bits, as one more byte; false when it does not fit.
  bool Finish() {
    if (pending_ == 0) return true;
    if (written_ >= capacity_) return false;
    out_[written_++] = static_cast<uint8_t>(acc_ << (8 - pending_));
    pending_ = 0;
    return true;
  }
  uint32_t written() const { return written_; }

 private:
  uint8_t* out_;
  uint32_t capacity_;
  uint32_t written_ = 0;
  uint64_t acc_ = 0;  // only the low `pending_` bits matter
  uint32_t pending_ = 0;
};

int32_t Encode(BitWriter& writer, const uint8_t* in, uint32_t inCount) {
  if (inCount == 0) return writer.Put(kEndCode, 9) ? LZW_OK : LZW_OUTPUT_FULL;

  EncoderTable& table = ThreadEncoderTable();
  if (table.generation == kMaxGeneration) {
    std::memset(table.slots, 0, sizeof table.slots);
    table.generation = 0;
  }
  const uint64_t generation = ++table.generation;
  uint64_t* const slots = table.slots;

  uint32_t next = kFirstEntry;
  uint32_t width = 9;
  uint32_t limit = 1u << width;  // width grows when next reaches it
  uint16_t(*const children)[kColumns] = table.children;
  std::memset(children, 0, sizeof children[0] * 256);
  uint32_t w = in[0];
  for (uint32_t i = 1; i < inCount; ++i) {
    const uint32_t b = in[i];
    const uint32_t column = kColumnMap.column[b];
    uint32_t h = 0;
    if (column != kNoColumn) {
      const uint32_t child = children[w][column];
      if (child != 0) {
        w = child;
        continue;
      }
      children[w][column] = static_cast<uint16_t>(next);
    } else {
      const uint64_t tag = (generation << kKeyBits) | (uint64_t{w} << 8) | b;
      h = ((w << 4) ^ b) & kHashMask;
      bool found = false;
      for (;;) {
        const uint64_t slot = slots[h];
        if ((slot >> kCodeBits) == tag) {  // the pair is there
          w = static_cast<uint32_t>(slot & kCodeMask);
          found = true;
          break;
        }
        if ((slot >> (kCodeBits + kKeyBits)) != generation) break;  // empty in this call
        h = (h + 1) & kHashMask;
      }
      if (found) continue;
      slots[h] = (tag << kCodeBits) | next;  // next <= 32767 here, so it fits 15 bits
    }
    // A new entry; next is at most 32767, since the width check below stops the stream at 32768.
    std::memset(children[next], 0, sizeof children[next]);
    ++next;
    if (!writer.Put(w, width)) return LZW_OUTPUT_FULL;
    if (next >= limit) {
      if (++width > kMaxWidth) return LZW_TOO_MANY_CODES;
      limit <<= 1;
    }
    w = b;
  }
  if (!writer.Put(w, width)) return LZW_OUTPUT_FULL;
  if (next + 1 >= limit) {
    if (++width > kMaxWidth) return LZW_TOO_MANY_CODES;
  }
  return writer.Put(kEndCode, width) ? LZW_OK : LZW_OUTPUT_FULL;
}

// ---------------------------------------------------------------------------------------------
// Decoder

constexpr uint32_t kEntries = 32784;
constexpr uint32_t kStackSize = 32868;

struct StringRef {
  uint32_t offset;  // where an entry's string lies in `out` (copy mode)
  uint32_t length;
};

struct DecoderTable {
  StringRef string[kEntries];  // copy mode
  uint16_t prefix[kEntries];   // entry's prefix code (always below 32767)
  uint8_t suffix[kEntries];    // entry's appended byte (chain mode)
  uint8_t stack[kStackSize];
};

DecoderTable& ThreadDecoderTable() {
  thread_local std::unique_ptr<DecoderTable> table;
  if (!table) table.reset(new DecoderTable);  // never read before written: no clearing needed
  return *table;
}

inline uint64_t LoadBigEndian64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::little) {
#if defined(__GNUC__) || defined(__clang__)
    v = __builtin_bswap64(v);
#else
    uint64_t r = 0;
    for (int i = 0; i < 8; ++i) r = (r << 8) | p[i];
    v = r;
#endif
  }
  return v;
}

// Reads codes most significant bit first, never touching a byte at or past `available`.
class CodeReader {
 public:
  CodeReader(const uint8_t* in, uint32_t available, uint64_t bitPos)
      : in_(in), available_(available), bitPos_(bitPos) {}

  // The next `width` bits; false when the input ends first (nothing is consumed then).
  bool Read(uint32_t width, uint32_t& code) {
    const uint64_t byteIndex = bitPos_ >> 3;
    const uint32_t shift = static_cast<uint32_t>(bitPos_ & 7);
    if (byteIndex + 8 <= available_) {
      code = static_cast<uint32_t>((LoadBigEndian64(in_ + byteIndex) << shift) >> (64 - width));
    } else {
      if (bitPos_ + width > uint64_t{available_} * 8) return false;
      // shift + width <= 22: the code lies in the next three bytes, those that exist.
      uint32_t window = 0;
      for (uint64_t i = 0; i < 3; ++i)
        window = (window << 8) | (byteIndex + i < available_ ? in_[byteIndex + i] : 0u);
      code = (window >> (24 - shift - width)) & ((1u << width) - 1);
    }
    bitPos_ += width;
    return true;
  }
  // Whole bytes read so far: the bytes holding the bits consumed.
  uint32_t BytesRead() const { return static_cast<uint32_t>((bitPos_ + 7) >> 3); }

 private:
  const uint8_t* in_;
  uint32_t available_;
  uint64_t bitPos_;
};

// Copies `length` bytes from out[from] to out[to], where from + length <= to. Short strings, the
// usual case, move as one 16-byte load and store when that stays inside the buffer; the bytes
// stored past the string are overwritten by the strings that follow.
inline void CopyString(uint8_t* out, uint32_t capacity, uint32_t from, uint32_t to, uint32_t length) {
  if (length <= 16 && to + 16 <= capacity) {
    uint8_t chunk[16];
    std::memcpy(chunk, out + from, 16);
    std::memcpy(out + to, chunk, 16);
  } else {
    std::memcpy(out + to, out + from, length);
  }
}

// One stream's decoding: the output, the code reader, and where the two phases hand over.
struct Decoding {
  DecoderTable& t;
  uint8_t* out;
  uint32_t outCapacity;
  CodeReader reader;
  uint32_t pos = 1;         // bytes of whole strings written
  uint32_t prev = 0;        // the previous code
  uint32_t prevOffset = 0;  // where prev's string lies in out
  uint32_t prevLength = 1;
  uint32_t next = kFirstEntry;
  uint32_t width = 9;
  uint32_t limit = 1u << 9;  // width grows when next + 1 reaches it
  uint32_t code = 0;         // the code just read
};

// The first phase, copy mode: every entry's string is a stretch of `out` already written, so a code's
// string is one copy. True when the stream has ended, with `result`; false when a code needs the
// prefix chains (a clear code, a code beyond the dictionary, 32767), which is then in d.code.
[[gnu::always_inline]] inline bool DecodeByCopies(Decoding& d, int32_t& result) {
  DecoderTable& t = d.t;
  uint8_t* const out = d.out;
  const uint32_t outCapacity = d.outCapacity;
  for (;;) {
    if (!d.reader.Read(d.width, d.code)) {
      result = LZW_TRUNCATED;
      return true;
    }
    const uint32_t code = d.code;
    if (code >= kEndCode) {
      if (code == kEndCode) {
        result = LZW_OK;
        return true;
      }
      if (code == kClearCode || code > d.next) return false;  // over to the chain walk (32767 as well)
    }
    const uint32_t pos = d.pos;
    uint32_t length;
    if (code < 256) {
      length = 1;
      if (pos >= outCapacity) {
        result = LZW_OUTPUT_FULL;
        return true;
      }
      out[pos] = static_cast<uint8_t>(code);
    } else if (code < d.next) {
      const StringRef ref = t.string[code];
      length = ref.length;
      if (length > outCapacity - pos) {
        result = LZW_OUTPUT_FULL;
        return true;
      }
      CopyString(out, outCapacity, ref.offset, pos, length);
    } else {  // code == next: prev's string followed by its own first byte
      length = d.prevLength + 1;
      if (length > outCapacity - pos) {
        result = LZW_OUTPUT_FULL;
        return true;
      }
      CopyString(out, outCapacity, d.prevOffset, pos, d.prevLength);
      out[pos + d.prevLength] = out[pos];
    }
    if (d.next >= kDictionaryFull) {
      d.pos = pos + length;
      result = LZW_BAD_DICTIONARY;
      return true;
    }
    // The entry (prev, first byte of this string) is prev's string and the byte after it.
    t.string[d.next] = StringRef{d.prevOffset, d.prevLength + 1};
    t.prefix[d.next] = static_cast<uint16_t>(d.prev);
    ++d.next;
    if (d.next + 1 >= d.limit) {
      ++d.width;
      d.limit <<= 1;
    }
    d.prev = code;
    d.prevOffset = pos;
    d.prevLength = length;
    d.pos = pos + length;
  }
}

// The second phase, the prefix-chain walk, from the code the first phase stopped at: strings are
// built by following the prefix chain. Returns the stream's result.
[[gnu::always_inline]] inline int32_t DecodeByChains(Decoding& d) {
  DecoderTable& t = d.t;
  uint8_t* const out = d.out;
  const uint32_t outCapacity = d.outCapacity;
  uint32_t code = d.code;
  // The entries made so far get their appended bytes, the last of their strings.
  for (uint32_t e = kFirstEntry; e < d.next; ++e)
    t.suffix[e] = out[t.string[e].offset + t.string[e].length - 1];
  uint32_t highestMade = d.next - 1;   // entries 258..highestMade have been made in this call
  uint32_t first = out[d.prevOffset];  // first byte of the previous code's string
  bool afterClear = false;
  for (;;) {
    if (code >= kInvalidCode) return LZW_INVALID_CODE;
    if (code == kEndCode) return LZW_OK;
    if (code == kClearCode) {
      d.width = 9;
      d.limit = 1u << d.width;
      d.next = kFirstEntry;
      afterClear = true;
    } else {
      // Push the appended bytes while following the chain down to its root.
      uint32_t depth = 0;
      uint32_t c = code;
      if (code >= d.next) {  // the string of prev followed by first
        t.stack[depth++] = static_cast<uint8_t>(first);
        c = d.prev;
      }
      uint32_t links = 0;
      while (c > 255) {
        // 256 and 257 are never prefixes; an entry above highestMade was never made in this call.
        if (c >= kInvalidCode || c < kFirstEntry || c > highestMade || links >= kMaxLinks)
          return LZW_BAD_DICTIONARY;
        t.stack[depth++] = t.suffix[c];
        c = t.prefix[c];
        ++links;
      }
      // Write the root byte, then the stack in reverse.
      const uint32_t length = depth + 1;
      if (length > outCapacity - d.pos) return LZW_OUTPUT_FULL;
      first = c;
      uint8_t* dst = out + d.pos;
      *dst++ = static_cast<uint8_t>(c);
      while (depth > 0) *dst++ = t.stack[--depth];
      d.pos += length;
      // Make the entry (prev, first) unless the code followed a clear code.
      if (d.next >= kDictionaryFull) return LZW_BAD_DICTIONARY;
      if (afterClear) {
        afterClear = false;
      } else {
        t.prefix[d.next] = static_cast<uint16_t>(d.prev);
        t.suffix[d.next] = static_cast<uint8_t>(first);
        if (d.next > highestMade) highestMade = d.next;
        ++d.next;
        if (d.next + 1 >= d.limit) {
          ++d.width;
          d.limit <<= 1;
        }
      }
      d.prev = code;
    }
    if (!d.reader.Read(d.width, code)) return LZW_TRUNCATED;
  }
}

}  // namespace

namespace lzw_testing {
void AdvanceEncoderGeneration(uint32_t generation) {
  EncoderTable& table = ThreadEncoderTable();
  if (generation > table.generation && generation <= kMaxGeneration) table.generation = generation;
}
uint32_t MaxEncoderGeneration() { return kMaxGeneration; }
}  // namespace lzw_testing

int32_t CompressBuffer(uint8_t* out, uint32_t outCapacity, int32_t& outCount, const uint8_t* in,
                       uint32_t inCount) {
  BitWriter writer(out, outCapacity);
  int32_t result = Encode(writer, in, inCount);
  if (result != LZW_OUTPUT_FULL && !writer.Finish()) result = LZW_OUTPUT_FULL;
  outCount = static_cast<int32_t>(writer.written());
  return result;
}

int32_t DecompressBuffer(uint8_t* out, uint32_t outCapacity, int32_t& outCount, const uint8_t* in,
                         uint32_t inAvailable, uint32_t& inUsed, bool acceptLeadingZero) {
  outCount = 0;
  // The first code, read from the first two bytes, settles the empty and the refused streams.
  if (inAvailable < 2) {
    inUsed = inAvailable;
    return LZW_TRUNCATED;
  }
  inUsed = 2;
  const uint32_t firstCode = (uint32_t{in[0]} << 1) | (in[1] >> 7);
  if (firstCode == kEndCode) return LZW_EMPTY_STREAM;
  if (firstCode == 0 && !acceptLeadingZero) return LZW_LEADING_ZERO;
  if (firstCode > 255) return LZW_BAD_DICTIONARY;  // 257 to 511: no string to start from
  if (outCapacity == 0) return LZW_OUTPUT_FULL;

  // The first code is a byte, written as it is.
  out[0] = static_cast<uint8_t>(firstCode);
  Decoding d{ThreadDecoderTable(), out, outCapacity, CodeReader(in, inAvailable, 9)};
  d.prev = firstCode;
  int32_t result;
  if (!DecodeByCopies(d, result)) result = DecodeByChains(d);

  // On a cut-off stream every byte of the input has been read.
  inUsed = result == LZW_TRUNCATED ? inAvailable : d.reader.BytesRead();
  outCount = static_cast<int32_t>(d.pos);
  return result;
}

}  // namespace kelvara
