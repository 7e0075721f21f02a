#pragma once
// The log reader's reading of the instrument's replies and its file formats, free of
// any window or bus.

#include <string>
#include <vector>

namespace Diag_Protocol {

constexpr int Block_Size = 8212;

// "DIAG LOGSIZE" reply: the number in characters 14 to 21 (0 when there is none).
long Log_Size(const std::string& reply);
// Blocks of 8212 bytes, the last one partly filled.
long Block_Count(long size);
// "DIAG READ" reply: header field 2 (fields split at ","), up to four leading
// digits of it; 0 without digits or without the field.
long Block_Byte_Count(const std::string& reply);
// The address in an instrument list line "GPIB Address -> 7 ...": its characters
// 17 and 18 ("7 " for a one-digit address).
std::string Picked_Address(const std::string& line);
// The log as one quoted text field and a line break (inner quotes kept as they are).
std::string Log_File_Text(const std::string& log);
// The help file read as delimited fields: a field ends at a comma or a line end, and
// quotes around it are removed (a quoted field may hold commas).
std::vector<std::string> Help_Fields(const std::string& content);

}  // namespace Diag_Protocol
