/*
 * Builds the transfer's block messages and checks the loader's small text inputs: file kinds, the
 * command line address and the *IDN? fields. Each function works on its arguments alone and keeps
 * no state between calls.
 */
#include "loader/Loader_Protocol.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace Loader_Protocol {

long Block_Count(std::uint64_t length) {
  if (length <= Block_Size) return 1;
  // Rounds up. 8193 bytes give 2 blocks, 16384 give 2, and 16385 give 3.
  return static_cast<long>((length + Block_Size - 1) / Block_Size);
}

unsigned Block_Checksum(std::string_view data) {
  unsigned sum = 0;
  // The modulo is taken after each byte, so the sum stays below 255. Bytes 200 and 100 give 300 %
  // 255 = 45.
  for (unsigned char byte : data) sum = (sum + byte) % 255;
  return sum;
}

std::string Block_Message(const std::string& name, std::uint64_t length, long blocks, long block,
                          std::string_view data) {
  std::string message = "bootdata " + name + "," + std::to_string(length) + "," + std::to_string(blocks) + "," +
                        std::to_string(block) + "," + std::to_string(data.size()) + "," +
                        std::to_string(Block_Checksum(data)) + ",";
  message.append(data);
  message.push_back('\n');
  return message;
}

bool Is_Bootload_File(const std::string& name) {
  static const std::array<std::string_view, 19> kinds = {"dll", "exe", "bit", "ldr", "oem", "xvf", "bat",
                                                         "txt", "bin", "eep", "reg", "hv",  "jpg", "htm",
                                                         "html", "h",  "cpp", "p7b", "nls"};
  const std::size_t dot = name.find('.');
  // Only the first dot counts. "fw.bin" gives "bin", but "fw.v2.bin" gives "v2.bin", which is not
  // in the list, so that file is not sent.
  std::string kind = dot == std::string::npos ? name : name.substr(dot + 1);
  std::ranges::transform(kind, kind.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::ranges::find(kinds, kind) != kinds.end();
}

std::optional<int> Command_Line_Address(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::nullopt;
  std::string text = arguments.front();
  // Only spaces are trimmed. A text made only of spaces ends up empty and is rejected below.
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole trimmed text must be the number. "12" passes, but "12a" and "" do not; "-3" parses
  // but fails the range test.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (value < 1 || value > 30) return std::nullopt;
  return value;
}

void Decode_Idn_String(const std::string& reply, std::string& maker, std::string& model, std::string& serial,
                       std::string& version) {
  std::string* outputs[] = {&maker, &model, &serial, &version};
  std::size_t start = 0;
  for (std::string* output : outputs) {
    // A trailing comma leaves start at the end and gives an empty next field. For "A,B" only maker
    // and model are set.
    if (start > reply.size()) break;
    const std::size_t comma = reply.find(',', start);
    *output = reply.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

}  // namespace Loader_Protocol
