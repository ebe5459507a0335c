// Info as text or JSON.
#include "operation/file_info_format.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvara {

namespace {

// Bytes of the valid UTF-8 sequence that starts at `at`, or 0 when none does (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF).
size_t Utf8SequenceLength(std::string_view text, size_t at) {
  // Bytes are compared as unsigned: where plain char is signed, 0xC3 would be negative and fail
  // every range test below.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length;
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xBF;
  // 0x80 to 0xBF cannot lead a sequence, and 0xC0 and 0xC1 would only spell ASCII in two bytes, so
  // the first range starts at 0xC2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The second byte's range is narrowed where the lead alone does not settle validity: E0 80 80
    // would be an overlong form, and ED A0 80 would be the surrogate U+D800.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    // F4 8F BF BF is U+10FFFF, the last code point; a second byte of 0x90 would go past it.
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before any look at a later byte, so that a sequence cut off by the end of the text
  // is refused and not read past. `at` has to be inside the text, or the subtraction would wrap.
  if (text.size() - at < length) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

// Accepts empty text. Each turn moves on by at least one byte, since a length of 0 takes the last
// branch and ends the check.
bool IsUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
    } else if (const size_t length = Utf8SequenceLength(text, at)) {
      at += length;
    } else {
      return false;
    }
  }
  return true;
}

// `text`, valid UTF-8, as a JSON string: its characters as they are but for those JSON must escape.
std::string JsonString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

// RFC 4648 base64, padded, as base64 -d and Python's base64 module take it.
std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four digits for each three bytes begun: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t at = 0; at < bytes.size(); at += 3) {
    const size_t left = bytes.size() - at;
    // Up to three bytes are packed from the top of 24 bits, with missing ones left as zero bits.
    // The single byte 0x4D gives 0x4D0000, whose first two six-bit groups are 19 and 16: "TQ==".
    uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 16;
    if (left > 1) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[at + 2]);
    out += kDigits[(group >> 18) & 0x3F];
    out += kDigits[(group >> 12) & 0x3F];
    out += left > 1 ? kDigits[(group >> 6) & 0x3F] : '=';
    out += left > 2 ? kDigits[group & 0x3F] : '=';
  }
  return out;
}

const char* YesNo(bool value) { return value ? "yes" : "no"; }
const char* TrueFalse(bool value) { return value ? "true" : "false"; }

}  // namespace

// Bytes that are not UTF-8 become an object with a "bytes" member in place of a string, so a
// reader of the JSON must expect either type. Base64 digits need no escaping.
std::string JsonText(std::string_view bytes) {
  if (IsUtf8(bytes)) return JsonString(bytes);
  return "{\"bytes\":\"" + Base64(bytes) + "\"}";
}

std::string FormatInfoText(const FileInfo& info, ShowText show) {
  const auto line = [](std::string name, const std::string& value) { return name + ": " + value + "\n"; };
  // The dash keeps a file without k lines apart from one whose k really is 0.
  const auto k = [&](int64_t value) { return info.hasK ? std::to_string(value) : std::string("-"); };
  std::string out;
  out += line("file", show(info.path));
  out += line("kind", info.compressed ? "compressed" : "text");
  out += line("header", show(info.header));
  out += line("header valid", YesNo(info.headerValid));
  out += line("p", info.headerValid ? std::to_string(info.p) : "-");
  out += line("k lines", std::to_string(info.kLines));
  out += line("first k", k(info.firstK));
  out += line("last k", k(info.lastK));
  out += line("base n", info.hasK ? std::to_string(info.baseN) : "-");
  // Without k lines this keeps the default of FileInfo and says yes.
  out += line("ascending", YesNo(info.ascending));
  out += line("unparsed lines", std::to_string(info.unparsedLines));
  out +=
      line("first unparsed line", info.firstUnparsedLine != 0 ? std::to_string(info.firstUnparsedLine) : "-");
  out += line("size", std::to_string(info.size) + " bytes");
  return out;
}

std::string FormatInfoJson(const FileInfo& info) {
  // Generic because the values differ in type and signedness; an unknown one is written as null,
  // not as its placeholder 0.
  const auto number = [](bool known, auto value) {
    return known ? std::to_string(value) : std::string("null");
  };
  std::string out = "{";
  out += "\"file\":" + JsonText(info.path);
  // One operand has to be a std::string, as two character pointers cannot be added.
  out += ",\"kind\":" + std::string(info.compressed ? "\"compressed\"" : "\"text\"");
  out += ",\"header\":" + JsonText(info.header);
  out += ",\"header_valid\":" + std::string(TrueFalse(info.headerValid));
  out += ",\"p\":" + number(info.headerValid, info.p);
  out += ",\"k_lines\":" + std::to_string(info.kLines);
  out += ",\"first_k\":" + number(info.hasK, info.firstK);
  out += ",\"last_k\":" + number(info.hasK, info.lastK);
  out += ",\"base_n\":" + number(info.hasK, info.baseN);
  out += ",\"ascending\":" + std::string(TrueFalse(info.ascending));
  out += ",\"unparsed_lines\":" + std::to_string(info.unparsedLines);
  out += ",\"first_unparsed_line\":" + number(info.firstUnparsedLine != 0, info.firstUnparsedLine);
  out += ",\"size\":" + std::to_string(info.size);
  out += "}";
  return out;
}

}  // namespace kelvara
