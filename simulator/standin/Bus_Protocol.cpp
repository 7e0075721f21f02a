/*
 * Turns bus messages into bytes and back: a 12-byte big-endian header, then the payload.
 * Append_Message writes code, flags, word, argument and length in that order, and Decode_Header
 * reads the same offsets back; the caller must hand it at least Header_Size bytes. The file also
 * maps errors between the model's Bus_Error and the one-byte wire code, and converts a radio burst
 * to and from its comma-separated decimal text.
 */
#include "simulator/standin/Bus_Protocol.h"

#include <array>
#include <charconv>

namespace bus_protocol {

namespace {

// Most significant byte first: 0x1234 goes out as 0x12, then 0x34.
void Put_16(std::uint16_t value, std::string* out) {
  out->push_back(static_cast<char>(value >> 8));
  out->push_back(static_cast<char>(value & 0xFF));
}

void Put_32(std::uint32_t value, std::string* out) {
  // Shifts 24, 16, 8, 0 give big-endian order: 0x01020304 goes out as 01 02 03 04.
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::uint32_t Get_32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

}  // namespace

void Append_Message(Header header, std::string_view payload, std::string* out) {
  // The length always comes from the payload, so the header can never disagree with the bytes that
  // follow; the header is taken by value, so the caller's copy keeps its old length.
  header.length = static_cast<std::uint32_t>(payload.size());
  out->push_back(static_cast<char>(header.code));
  out->push_back(static_cast<char>(header.flags));
  Put_16(header.word, out);
  Put_32(header.argument, out);
  Put_32(header.length, out);
  out->append(payload);
}

Header Decode_Header(const unsigned char* bytes) {
  Header header;
  header.code = bytes[0];
  header.flags = bytes[1];
  // The bytes are promoted to int before the shift; the cast keeps the low 16 bits.
  header.word = static_cast<std::uint16_t>((bytes[2] << 8) | bytes[3]);
  header.argument = Get_32(bytes + 4);
  header.length = Get_32(bytes + 8);
  return header;
}

bool Is_Known_Op(std::uint8_t code) {
  // This relies on the Op values running without a gap from Hello (1) to Radio_Burst (10), so 0
  // and 11 are rejected; a new op must extend this range.
  return code >= static_cast<std::uint8_t>(Op::Hello) && code <= static_cast<std::uint8_t>(Op::Radio_Burst);
}

std::string Encode_Burst(const Sim_Rx::Radio_Burst& burst) {
  return std::to_string(burst.packets) + "," + std::to_string(burst.length) + "," + std::to_string(burst.mcs) + "," +
         std::to_string(burst.ppdu_type);
}

// For example, "5,100,7,2" gives packets 5, length 100, mcs 7, ppdu_type 2. from_chars takes an
// optional minus sign but no plus sign or spaces, so "5, 100,7,2" fails, as does any trailing
// byte. On failure `burst` is left unchanged.
bool Decode_Burst(std::string_view payload, Sim_Rx::Radio_Burst* burst) {
  std::array<int, 4> values{};
  const char* at = payload.data();
  const char* end = payload.data() + payload.size();
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0 && (at == end || *at++ != ',')) return false;
    auto [next, ec] = std::from_chars(at, end, values[i]);
    if (ec != std::errc()) return false;
    at = next;
  }
  if (at != end) return false;
  *burst = {values[0], values[1], values[2], values[3]};
  return true;
}

Wire_Error To_Wire(Bus_Error error) {
  switch (error) {
    case Bus_Error::None: return Wire_Error::None;
    case Bus_Error::No_Listener: return Wire_Error::No_Listener;
    case Bus_Error::Timeout: return Wire_Error::Timeout;
    case Bus_Error::Bus_Fault:
    // Connection_Lost has no wire code and travels as a bus fault.
    case Bus_Error::Connection_Lost: return Wire_Error::Bus_Fault;
  }
  // Reached only for a value outside the enum.
  return Wire_Error::Bus_Fault;
}

Bus_Error From_Wire(std::uint8_t code) {
  switch (static_cast<Wire_Error>(code)) {
    case Wire_Error::None: return Bus_Error::None;
    case Wire_Error::No_Listener: return Bus_Error::No_Listener;
    case Wire_Error::Timeout: return Bus_Error::Timeout;
    case Wire_Error::Bus_Fault: return Bus_Error::Bus_Fault;
  }
  // Any code above 3 falls through the switch to here.
  return Bus_Error::Bus_Fault;
}

}  // namespace bus_protocol
