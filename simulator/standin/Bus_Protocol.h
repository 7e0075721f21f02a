#pragma once
// The wire protocol between the stand-in libraries and KR2270xSimulator's bus port.
//
// Every message, either way, is a 12-byte header followed by `length` payload bytes.
// All integers are big-endian.
//
//   offset 0  u8   code      request: the operation; reply: the error (Wire_Error)
//   offset 1  u8   flags     Flag_End: write with END / read ended with END;
//                            Flag_Listening: write reply, a listener is still at
//                            the address after the write
//   offset 2  u16  word      request: GPIB address; reply: status byte, SRQ line,
//                            LAN instrument address or protocol version
//   offset 4  u32  argument  Read: most bytes wanted; Hello: protocol version
//                            (request) and the bus's I/O time-out in ms (reply);
//                            Radio_Burst: packets the DUT received (reply)
//   offset 8  u32  length    payload bytes that follow, at most Max_Payload
//
// Replies come in the order of the requests. The client waits for each reply before
// the next request, with one exception: a write to an address whose last write reply
// carried Flag_Listening may go out unanswered, followed by at most one more request,
// so that a query costs one round trip instead of two. The connection starts with
// Hello (payload Hello_Magic). Anything malformed makes the peer close the
// connection: after a framing error the stream cannot be trusted.

#include "simulator/model/Sim_Rx_Meas.h"
#include "simulator/model/Sim_Types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bus_protocol {

constexpr std::size_t Header_Size = 12;
// The largest block the instrument sends is the constellation trace (about 256 KB);
// larger transfers are split by the client.
constexpr std::uint32_t Max_Payload = 4u << 20;
constexpr std::uint32_t Version = 1;
constexpr std::string_view Hello_Magic = "KR2270X-BUS";
constexpr int Max_Address = 30;

enum class Op : std::uint8_t {
  Hello = 1,
  Write = 2,            // payload: the bytes; Flag_End on the last one
  Read = 3,             // argument: most bytes; reply payload: the bytes
  Device_Clear = 4,
  Interface_Clear = 5,
  Find_Listeners = 6,   // payload: one byte per address; reply payload: those present
  Serial_Poll = 7,      // reply word: the status byte
  Srq_Line = 8,         // reply word: 1 while SRQ is asserted
  Lan_Address = 9,      // reply word: GPIB address of the instrument on the LAN port
  // The external DUT radio's counted burst, cabled through the instrument the LAN
  // port reaches. Payload: Encode_Burst. An older simulator closes the connection.
  Radio_Burst = 10,
};

enum class Wire_Error : std::uint8_t { None = 0, No_Listener = 1, Timeout = 2, Bus_Fault = 3 };

constexpr std::uint8_t Flag_End = 0x01;
// A client pipelines only on this word, so a simulator that never sets it is asked
// one request at a time.
constexpr std::uint8_t Flag_Listening = 0x02;

struct Header {
  std::uint8_t code = 0;
  std::uint8_t flags = 0;
  std::uint16_t word = 0;
  std::uint32_t argument = 0;
  std::uint32_t length = 0;
};

// Appends header and payload to `out` (header.length is set from the payload).
void Append_Message(Header header, std::string_view payload, std::string* out);
Header Decode_Header(const unsigned char* bytes);

bool Is_Known_Op(std::uint8_t code);

// "packets,length,mcs,ppdu_type" in decimal.
std::string Encode_Burst(const Sim_Rx::Radio_Burst& burst);
bool Decode_Burst(std::string_view payload, Sim_Rx::Radio_Burst* burst);
Wire_Error To_Wire(Bus_Error error);
// Connection_Lost never travels; an unknown code from a newer peer reads as a bus fault.
Bus_Error From_Wire(std::uint8_t code);

}  // namespace bus_protocol
