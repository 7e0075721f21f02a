#pragma once
// The VISA resource names the stand-in understands. Names are checked strictly: the
// host of a LAN name is validated as text and kept for show, never looked up or
// connected to (every LAN session reaches the simulator's LAN instrument).

#include "platform/Visa_Api.h"

#include <string>
#include <string_view>

struct Visa_Resource {
  enum class Kind { Gpib_Instrument, Gpib_Interface, Lan_Instrument };
  Kind kind = Kind::Gpib_Instrument;
  int board = 0;
  int address = 0;   // GPIB primary address, Gpib_Instrument only
  std::string host;  // Lan_Instrument only
};

// VI_SUCCESS for "GPIB0::<0..30>::INSTR", "GPIB0::INTFC" and "TCPIP0::<host>::INSTR"
// (keywords in any case; host a DNS-style name, a dotted address or a bracketed IPv6
// address); VI_ERROR_RSRC_NFOUND for those forms on a board other than 0;
// VI_ERROR_INV_RSRC_NAME for anything else.
visa::ViStatus Parse_Visa_Resource(std::string_view text, Visa_Resource* resource);
