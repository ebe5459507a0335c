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
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  size_t length;
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

void AppendUnicodeEscape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u00";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

const char* YesNo(bool value) { return value ? "yes" : "no"; }
const char* TrueFalse(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c >= 0x80) {
      if (const size_t length = Utf8SequenceLength(text, at)) {
        out.append(text.substr(at, length));
        at += length;
      } else {
        AppendUnicodeEscape(out, c);
        ++at;
      }
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      AppendUnicodeEscape(out, c);
    } else {
      out += static_cast<char>(c);
    }
    ++at;
  }
  out += '"';
  return out;
}

std::string FormatInfoText(const FileInfo& info) {
  const auto line = [](std::string name, const std::string& value) { return name + ": " + value + "\n"; };
  const auto k = [&](uint64_t value) { return info.hasK ? std::to_string(value) : std::string("-"); };
  std::string out;
  out += line("file", info.path);
  out += line("kind", info.compressed ? "compressed" : "text");
  out += line("header", info.header);
  out += line("header valid", YesNo(info.headerValid));
  out += line("p", info.headerValid ? std::to_string(info.p) : "-");
  out += line("k lines", std::to_string(info.kLines));
  out += line("first k", k(info.firstK));
  out += line("last k", k(info.lastK));
  out += line("base n", info.hasK ? std::to_string(info.baseN) : "-");
  out += line("ascending", YesNo(info.ascending));
  out += line("unparsed lines", std::to_string(info.unparsedLines));
  out +=
      line("first unparsed line", info.firstUnparsedLine != 0 ? std::to_string(info.firstUnparsedLine) : "-");
  out += line("size", std::to_string(info.size) + " bytes");
  return out;
}

std::string FormatInfoJson(const FileInfo& info) {
  const auto number = [](bool known, auto value) {
    return known ? std::to_string(value) : std::string("null");
  };
  std::string out = "{";
  out += "\"file\":" + JsonString(info.path);
  out += ",\"kind\":" + std::string(info.compressed ? "\"compressed\"" : "\"text\"");
  out += ",\"header\":" + JsonString(info.header);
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
