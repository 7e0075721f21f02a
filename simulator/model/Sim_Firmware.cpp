/*
 * Parses the "bootdata " blocks at the start of the input buffer, checks each one against the file
 * under way and assembles whole files. Take reads the six comma-terminated header fields and
 * returns 0 while the block is incomplete and `end` is unset. It then checks the line end, file
 * identity, block count, block number, byte count and checksum in that order. The first failure
 * calls Refuse, which stores the reason and makes later blocks pass unused until Device_Clear.
 * Accepted bytes gather in current_data_ and move into files_ when the last block arrives.
 */
#include "simulator/model/Sim_Firmware.h"

#include "simulator/model/Sim_Parser.h"

#include <vector>

namespace {

constexpr std::string_view Keyword = "bootdata ";
// Each of the six header fields ends with a comma, so the sixth comma closes the header: "bootdata
// fw.bin,20000,3,1,8192,123," is followed by 8192 bytes and a line feed.
constexpr int Header_Fields = 6;  // name, length, blocks, block, count, checksum

struct Header {
  std::string name;
  long length = 0, blocks = 0, block = 0, count = 0, checksum = 0;
};

bool Read_Header(const std::vector<std::string>& fields, Header* header) {
  if (fields.size() != Header_Fields || fields[0].empty()) return false;
  header->name = fields[0];
  long* numbers[] = {&header->length, &header->blocks, &header->block, &header->count, &header->checksum};
  for (std::size_t i = 0; i < 5; ++i) {
    const std::string& text = fields[i + 1];
    // Only digits pass this test, so signs, spaces and empty fields are refused before
    // Parse_Integer sees them.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    if (!Parse_Integer(text, numbers[i])) return false;
  }
  return true;
}

long Blocks_For(long length) {
  const long size = static_cast<long>(Firmware_Receiver::Block_Size);
  // Rounds up, with at least one block: length 20000 gives (20000+8191)/8192 = 3 blocks, and
  // length 0 gives 1.
  return length <= size ? 1 : (length + size - 1) / size;
}

}  // namespace

bool Firmware_Receiver::Starts_Block(const std::string& input) {
  const std::size_t n = std::min(input.size(), Keyword.size());
  // Only the common prefix is compared, so a partial "boot" already counts as a block start; empty
  // input never does.
  return n > 0 && Same_Word(std::string_view(input).substr(0, n), Keyword.substr(0, n));
}

unsigned Firmware_Receiver::Checksum(const std::string& data) {
  unsigned sum = 0;
  // Example: bytes 200 and 100 give 200, then 300 % 255 = 45.
  for (unsigned char byte : data) sum = (sum + byte) % 255;
  return sum;
}

void Firmware_Receiver::Refuse(const std::string& reason) {
  refusal_ = reason;
  state_ = Boot_State::Refused;
}

void Firmware_Receiver::Device_Clear() {
  if (state_ != Boot_State::Refused) return;
  // A file cut off part-way resumes as Receiving, and its next block must still carry the number
  // in next_block_.
  state_ = current_name_.empty() ? (files_.empty() ? Boot_State::Idle : Boot_State::Loaded) : Boot_State::Receiving;
}

std::size_t Firmware_Receiver::Take(const std::string& input, bool end) {
  // The input is too short to hold the keyword, so the receiver waits; at the end the fragment is
  // dropped whole.
  if (input.size() < Keyword.size()) return end ? input.size() : 0;
  // The header ends at its sixth comma; the name cannot hold one.
  std::size_t header_end = Keyword.size();
  int commas = 0;
  while (commas < Header_Fields && header_end < input.size() && input[header_end] != '\n') {
    if (input[header_end] == ',') ++commas;
    ++header_end;
  }
  const std::size_t line_end = input.find('\n', Keyword.size());
  last_header_ = input.substr(0, commas < Header_Fields ? std::min(line_end, input.size()) : header_end);
  if (commas < Header_Fields) {
    if (line_end == std::string::npos && !end) return 0;
    Refuse("header");
    return line_end == std::string::npos ? input.size() : line_end + 1;
  }
  std::vector<std::string> fields = Split(std::string_view(input).substr(Keyword.size(), header_end - 1 - Keyword.size()), ',');
  Header header;
  if (!Read_Header(fields, &header)) {
    Refuse("header");
    return line_end == std::string::npos ? input.size() : line_end + 1;
  }
  const std::size_t whole = header_end + static_cast<std::size_t>(header.count) + 1;
  if (header.count > static_cast<long>(Block_Size) || input.size() < whole) {
    // An oversized count is refused at once, because more input cannot make it fit.
    if (!end && header.count <= static_cast<long>(Block_Size)) return 0;
    Refuse("length");
    return input.size();
  }
  const std::string data = input.substr(header_end, static_cast<std::size_t>(header.count));
  if (state_ == Boot_State::Refused) return whole;  // silent: takes the bytes, does nothing

  // A block 1 starts the file afresh, whatever was under way.
  if (header.block == 1) {
    current_name_ = header.name;
    current_data_.clear();
    current_length_ = header.length;
    current_blocks_ = Blocks_For(header.length);
    next_block_ = 1;
  }
  // Blocks before the last are full, and the last carries the remainder, e.g. 20000 - 8192*2 =
  // 3616 bytes.
  const long expected_count =
      header.block < current_blocks_ ? static_cast<long>(Block_Size)
                                     : current_length_ - static_cast<long>(Block_Size) * (current_blocks_ - 1);
  // The first failing check names the refusal. A block 1 that fails here has already discarded any
  // earlier partial file.
  if (input[whole - 1] != '\n') Refuse("line end");
  else if (current_name_.empty() || header.name != current_name_ || header.length != current_length_)
    Refuse("file");
  else if (header.blocks != current_blocks_) Refuse("block count");
  else if (header.block != next_block_) Refuse("block number");
  else if (header.count != expected_count) Refuse("byte count");
  else if (static_cast<unsigned long>(header.checksum) != Checksum(data)) Refuse("checksum");
  else if (refused_block_ > 0 && header.block == refused_block_) Refuse("checksum");
  if (state_ == Boot_State::Refused) return whole;

  current_data_ += data;
  ++blocks_accepted_;
  ++next_block_;
  state_ = Boot_State::Receiving;
  if (header.block == current_blocks_) {
    // A file name received again replaces the earlier file.
    files_[current_name_] = std::move(current_data_);
    current_data_.clear();
    current_name_.clear();
    state_ = Boot_State::Loaded;
  }
  return whole;
}
