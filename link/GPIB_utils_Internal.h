#pragma once
// Shared by the GPIB_utils source files only.

#include "link/GPIB_utils.h"
#include "link/Instrument_Session.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace GPIB_utils::detail {

inline constexpr const char* Query_Preamble = "*CLS;*ESE 57;*SRE 49;";
inline constexpr const char* Command_Preamble = "*CLS;*ESE 57;*SRE 48;";

// Trace reads name neither board nor address: they go to the connected instrument.
int Instrument_Address();

// Checks a binary profile block received over NI-488.2 against the request and
// decodes its values (see Read_Binary_Profile).
Query_Result Decode_Profile_Block(const std::vector<std::uint8_t>& block, const std::string& name,
                                  const std::string& kind, std::vector<float>& values, int& value_count);

// Decodes a constellation block (header in the first `header_chars` characters) into
// IQ_Constellation; false when the header is unreadable.
bool Decode_Constellation_Block(const std::vector<std::uint8_t>& block, std::size_t header_chars);

// The NI-488.2 reply wait on an open session (see Wait_For_Reply).
Query_Result Wait_For_Reply(Instrument_Session& session, std::chrono::seconds timeout);

// VISA's reply wait: the status byte shows message available. Aborted when the
// user asked to stop, Failed otherwise (VISA knows no time-out result).
Query_Result Wait_For_Visa_Reply(Instrument_Session& session, std::chrono::seconds timeout);

}  // namespace GPIB_utils::detail
