/*
 * Turns instrument traffic into single printable log lines: text replies character by character,
 * and binary blocks by their ASCII header only. Both pass every character through one escaper, so
 * control and non-ASCII bytes can never break a line or disturb the log.
 */
#include "link/Wire_Log.h"

#include <algorithm>
#include <cstdio>

Q_LOGGING_CATEGORY(Wire_Log, "quorvel.wire", QtWarningMsg)

namespace Wire_Log_Text {

namespace {

// A 5000-byte trace shows its first 1000 characters, escaped, followed by "... (5000 bytes)".
constexpr std::size_t Longest_Reply = 1000;
// The header of a trace block is seven comma-terminated fields within its first 60 bytes.
constexpr std::size_t Block_Header_Limit = 60;
constexpr int Block_Header_Fields = 7;

// Line feed, carriage return and tab become two-character escapes, printable ASCII 0x20..0x7E is
// kept as it is, and any other byte becomes \xHH; the five-character buffer holds backslash, x,
// two hex digits and the terminator.
void Append_Escaped(std::string& line, char c) {
  switch (c) {
    case '\n': line += "\\n"; return;
    case '\r': line += "\\r"; return;
    case '\t': line += "\\t"; return;
    default: break;
  }
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F) {
    line += c;
    return;
  }
  char escaped[5];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
  line += escaped;
}

}  // namespace

std::string Reply(std::string_view text) {
  std::string line;
  const std::size_t shown = std::min(text.size(), Longest_Reply);
  for (std::size_t i = 0; i < shown; ++i) Append_Escaped(line, text[i]);
  if (shown < text.size()) line += "... (" + std::to_string(text.size()) + " bytes)";
  return line;
}

std::string Block(const std::vector<std::uint8_t>& block) {
  std::string header;
  int commas = 0;
  // The copy stops after the seventh comma, which is kept, or after 60 bytes, whichever comes
  // first; a block with fewer commas in that span shows all of its first 60 bytes.
  for (std::size_t i = 0; i < std::min(block.size(), Block_Header_Limit) && commas < Block_Header_Fields; ++i) {
    const char c = static_cast<char>(block[i]);
    if (c == ',') ++commas;
    Append_Escaped(header, c);
  }
  return "block " + header + " (" + std::to_string(block.size()) + " bytes)";
}

}  // namespace Wire_Log_Text
