#pragma once
// The firmware transfer format and the loader's small text rules, free of any
// window or bus so they can be checked on their own.
//
// A block: "bootdata " + file name + "," + file length + "," + block count + "," +
// block number (1..) + "," + data byte count + "," + checksum + "," then the data
// bytes and one line feed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Loader_Protocol {

constexpr std::size_t Block_Size = 8192;

// 1 for files up to one block (an empty file included), else length / 8192 rounded up.
long Block_Count(std::uint64_t length);
// Running sum of the bytes taken modulo 255 (not 256) after each byte.
unsigned Block_Checksum(std::string_view data);
// Header, data and the closing line feed, ready for the bus.
std::string Block_Message(const std::string& name, std::uint64_t length, long blocks, long block,
                          std::string_view data);

// Whether the folder's file `name` is sent: the text after its first "." (the whole
// name without one), in lower case, is one of the firmware release's kinds.
bool Is_Bootload_File(const std::string& name);

// The GPIB address the command line asks for: a number 1..30, else none.
std::optional<int> Command_Line_Address(const std::vector<std::string>& arguments);

// "*IDN?" reply fields 0..3 (maker, model, serial number, version); fields the reply
// lacks leave their output as it was.
void Decode_Idn_String(const std::string& reply, std::string& maker, std::string& model, std::string& serial,
                       std::string& version);

}  // namespace Loader_Protocol
