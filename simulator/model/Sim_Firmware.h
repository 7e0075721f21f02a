#pragma once
// The instrument's firmware receiver: "bootdata " blocks carry a file name, the file
// length, the block count, the block number, the byte count and a checksum, then the
// raw bytes and a line feed. The data are binary, so a block is taken whole from the
// input before anything is split at line feeds. A block that does not fit the file
// under way (wrong number, size, count or checksum) is refused, and the receiver then
// stops answering until a device clear, as the instrument's boot code does.

#include <cstdint>
#include <map>
#include <string>

enum class Boot_State {
  Idle,       // nothing received since power-on
  Receiving,  // a file is part-way through
  Loaded,     // every file begun has arrived whole
  Refused,    // a block was refused; the receiver is silent until a device clear
};

class Firmware_Receiver {
 public:
  static constexpr std::size_t Block_Size = 8192;

  // True when `input` begins with a block (or the start of one).
  static bool Starts_Block(const std::string& input);
  // Takes the block at the start of `input`; returns the bytes it used, 0 while the
  // block is still incomplete (and `end` was not seen).
  std::size_t Take(const std::string& input, bool end);

  // Fault: blocks with this number (1..) are refused as if their checksum were bad; 0 none.
  void Set_Refused_Block(long block) { refused_block_ = block; }

  // A device clear ends the silence; a file cut off part-way stays incomplete.
  void Device_Clear();
  bool Silent() const { return state_ == Boot_State::Refused; }

  Boot_State State() const { return state_; }
  // Files received whole, by name.
  const std::map<std::string, std::string>& Files() const { return files_; }
  // The file under way and its bytes so far.
  const std::string& Current_File() const { return current_name_; }
  std::size_t Current_Bytes() const { return current_data_.size(); }
  long Blocks_Accepted() const { return blocks_accepted_; }
  // Why the last block was refused ("checksum", "block number"...), for tests.
  const std::string& Refusal() const { return refusal_; }
  // The header of the last block taken, up to its closing comma.
  const std::string& Last_Header() const { return last_header_; }

  // The running sum of the bytes, modulo 255 after each byte.
  static unsigned Checksum(const std::string& data);

 private:
  void Refuse(const std::string& reason);

  Boot_State state_ = Boot_State::Idle;
  std::map<std::string, std::string> files_;
  std::string current_name_;
  std::string current_data_;
  long current_length_ = 0;
  long current_blocks_ = 0;
  long next_block_ = 1;
  long blocks_accepted_ = 0;
  std::string refusal_;
  std::string last_header_;
  long refused_block_ = 0;
};
