#pragma once
// Thin wrappers over the NI-488.2 board-level routines (board 0 in practice).
// Every wrapper goes through one call mechanism: register the thread's status
// variables when needed, make the call, refresh the working copies below, warn
// when the 488.2 library is used while VISA is the chosen GPIB protocol, and
// apply the optional inter-call delay of the remote-advanced dialog.
//
// Every call shows in the wire log (link/Wire_Log.h) under the resource it
// addressed, "GPIB0" for the board or "GPIB0::25" for an instrument, in the words
// the other paths' sessions use: so the board-level calls and the companion
// programs' traffic show as well as the main program's exchanges.

#include "platform/Gpib_Api.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Working copies of the library's per-thread status variables after the last call.
struct Gpib_State {
  // Bit 15 is the library's ERR flag, bit 8 (256) "complete".
  std::uint16_t Gpib_Status = 0;
  int Gpib_Error = 0;
  // Low 16 bits of the long count.
  std::uint16_t Gpib_Count = 0;
  // Bytes moved by the last transfer; replies are cut to this length.
  std::int32_t Gpib_Count_Long = 0;
  bool Gpib_Registered = false;
};

extern Gpib_State Gpib;

namespace GpibPort {

// Long count reported when the thread variables could not be registered.
constexpr std::uint32_t Registration_Failed_Count = 0xDEAD37F0;

// The table of the loaded library; nullptr means none, and every call then fails
// with ERR set and ENEB (no board) as its error.
void Use_Api(const Gpib_Api* api);

bool Last_Call_Failed();
// The library's words for why the last call failed: "<bus error text>library call (status 0x8000)".
std::string Describe_Last_Failure();

// RegisterGpibGlobalsForThread with the four thread variables; true when registered.
// Libraries without it (linux-gpib) count as registered: their Thread* accessors
// are read after every call instead.
bool Gpib_Register_Globals();
void Gpib_Unregister_Globals();
// What the library's registration call returned last (0 registered, 1 already
// registered, 2 not multi-threaded, 3 unable to register; 0 when never called).
int Last_Registration_Result();

// eot_mode NLend sends a line feed with EOI after the text. Does nothing (false)
// for address -1. True when the library reports no error.
bool Gpib_Send(int board, int address, const std::string& text, int eot_mode = gpib::NLend);
// At most `max_bytes`; `reply` holds exactly what was received.
bool Gpib_Receive(int board, int address, std::string& reply, std::size_t max_bytes,
                  int termination = gpib::STOPend);
bool Gpib_Receive_Bytes(int board, int address, std::vector<std::uint8_t>& reply,
                        std::size_t max_bytes, int termination = gpib::STOPend);
bool Gpib_Device_Clear(int board, int address);
bool Gpib_Interface_Clear(int board);
// True when SRQ is asserted (and the call did not fail).
bool Gpib_Test_SRQ(int board);
bool Gpib_Read_Status_Byte(int board, int address, short& status_byte);
// `addresses` ends with gpib::NOADDR; `found` receives at most `limit` listeners.
bool Gpib_Find_Listeners(int board, const std::vector<gpib::Addr4882_t>& addresses,
                         std::vector<gpib::Addr4882_t>& found, int limit);
// Board configuration (automatic serial polling: gpib::IbcAUTOPOLL).
bool Gpib_Ask(int board, int option, int& value);
bool Gpib_Config(int board, int option, int value);

// The board-level calls of the companion programs (board descriptor = board number).
// `addresses` ends with gpib::NOADDR.
bool Gpib_Send_Setup(int board, const std::vector<gpib::Addr4882_t>& addresses);
bool Gpib_Write(int board, const std::string& bytes);
bool Gpib_Timeout(int board, int timeout_code);
// The status word the wait ended with (gpib::SRQI, gpib::TIMO...); 0 without a library.
int Gpib_Wait(int board, int mask);

}  // namespace GpibPort
