/*
 * Reads the instrument's replies and the help file with plain string work and no bus or window. It
 * takes the log size and the picked address from fixed columns, a block's byte count from comma
 * fields, and the help file as delimited fields.
 */
#include "diaglog/Diag_Protocol.h"

#include <cctype>
#include <cstdlib>

namespace Diag_Protocol {

namespace {

// Leading digits of `text` after blanks, at most `limit` of them, as a number.
long Leading_Number(const std::string& text, std::size_t limit) {
  // Only spaces are skipped, and a text of blanks yields 0. The loop stops at the first non-digit
  // or after limit digits, so " 123456789" with limit 8 gives 12345678.
  std::size_t at = text.find_first_not_of(' ');
  long value = 0;
  for (std::size_t taken = 0; at != std::string::npos && at < text.size() && taken < limit; ++at, ++taken) {
    if (!std::isdigit(static_cast<unsigned char>(text[at]))) break;
    value = value * 10 + (text[at] - '0');
  }
  return value;
}

}  // namespace

long Log_Size(const std::string& reply) {
  if (reply.size() < 14) return 0;
  // Index 13 is character 14, the first of the size field; a shorter reply gives fewer characters.
  return Leading_Number(reply.substr(13, 8), 8);
}

// Rounds up: 8213 bytes give (8213 + 8211) / 8212 = 2 blocks, 8212 bytes give 1, and 0 or less
// give none.
long Block_Count(long size) { return size <= 0 ? 0 : (size + Block_Size - 1) / Block_Size; }

long Block_Byte_Count(const std::string& reply) {
  const std::string header = reply.substr(0, reply.find(':'));
  std::size_t start = 0;
  // Steps past two commas, so start points at field 2: for "DIAG READ,0,8212:..." that field is
  // "8212" and the result is 8212.
  for (int field = 0; field < 2; ++field) {
    start = header.find(',', start);
    if (start == std::string::npos) return 0;
    ++start;
  }
  const std::size_t end = header.find(',', start);
  return Leading_Number(header.substr(start, end == std::string::npos ? std::string::npos : end - start), 4);
}

// The list line starts "GPIB Address -> ", which is 16 characters, so indexes 16 and 17 hold the
// address.
std::string Picked_Address(const std::string& line) { return line.size() > 16 ? line.substr(16, 2) : std::string(); }

std::string Log_File_Text(const std::string& log) { return "\"" + log + "\"\r\n"; }

std::vector<std::string> Help_Fields(const std::string& content) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  const std::size_t size = content.size();
  while (at < size) {
    while (at < size && (content[at] == ' ' || content[at] == '\t')) ++at;
    std::string field;
    if (at < size && content[at] == '"') {
      const std::size_t close = content.find('"', at + 1);
      field = content.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1);
      // An unclosed quote takes the rest of the content. After a closing quote, anything up to the
      // next separator is dropped.
      at = close == std::string::npos ? size : close + 1;
      while (at < size && content[at] != ',' && content[at] != '\n' && content[at] != '\r') ++at;
    } else {
      const std::size_t end = content.find_first_of(",\r\n", at);
      field = content.substr(at, end == std::string::npos ? std::string::npos : end - at);
      while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.pop_back();
      at = end == std::string::npos ? size : end;
    }
    // One separator ends the field; a CR LF pair counts as one line end.
    if (at < size && content[at] == '\r') ++at;
    if (at < size && (content[at] == ',' || content[at] == '\n')) ++at;
    // A field is pushed even when empty, so "a,,b" gives "a", "", "b"; a separator at the very end
    // adds no empty field.
    fields.push_back(field);
  }
  return fields;
}

}  // namespace Diag_Protocol
