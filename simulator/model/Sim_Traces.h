#pragma once
// The traces the instrument hands out with "MEASCFG? 1,RDPROF,<name>,<kind>,<format>",
// and the reply blocks that carry them.

#include "simulator/model/Signal_Model.h"

#include <cstdint>
#include <string>
#include <vector>

struct Trace_Definition {
  std::string name;
  std::vector<std::string> kinds;
};

// Every trace name with the kinds it accepts.
std::vector<Trace_Definition> Trace_Catalogue();

struct Block_Faults {
  bool nan_value = false;   // one value of a binary block is a quiet NaN
  bool bad_header = false;  // field 4 of a binary header is neither TRUE nor FALSE
};

// `args`: name, kind and "BINARY" or "ASCII". Binary replies are the seven-field
// header ending in a comma followed by little-endian float32 values; ASCII replies
// carry the values as further fields. No line feed is appended. Returns 0 or an
// Error_Code.
std::uint16_t Trace_Reply(const std::vector<std::string>& args, const Signal_Model::Signal_Setup& setup,
                          const Block_Faults& faults, std::string* reply);
