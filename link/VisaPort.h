#pragma once
// The VISA objects: resource manager, the "GPIB0::INTFC" interface session (VISA
// over GPIB only, for the SRQ line) and the instrument session, with the calls the
// link's VISA session makes on them.

#include "link/Remote_Interface.h"
#include "platform/Visa_Api.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace VisaPort {

// One open VISA object. Exactly one owner closes it, once.
class Visa_Handle {
 public:
  Visa_Handle() = default;
  Visa_Handle(const Visa_Api* api, visa::ViSession session) : api_(api), session_(session) {}
  ~Visa_Handle() { Close(); }
  Visa_Handle(Visa_Handle&& other) noexcept { *this = std::move(other); }
  Visa_Handle& operator=(Visa_Handle&& other) noexcept;
  Visa_Handle(const Visa_Handle&) = delete;
  Visa_Handle& operator=(const Visa_Handle&) = delete;

  void Close();
  visa::ViSession Get() const { return session_; }
  bool Is_Open() const { return session_ != 0; }

 private:
  const Visa_Api* api_ = nullptr;
  visa::ViSession session_ = 0;
};

struct Visa_Session_Record {
  // Declared first so that it closes last: closing it would close the others too.
  Visa_Handle Resource_Manager;
  Visa_Handle Interface_Session;
  Visa_Handle Instrument_Session;
  // GPIB address the instrument session was opened for; 0 when closed.
  int Session_Address = 0;
  // Last "*ESR?" decode: 1 operation complete, 4 device-dependent error,
  // 3 execution error, 5 command error (the highest of these bits wins), 0 none.
  int Last_ESR_Code = 0;
};

extern Visa_Session_Record Session;

// The first four fields of an instrument's "*IDN?" reply, found by the scan.
struct Found_Instrument {
  std::string Address;
  std::string Maker;
  std::string Model;
  std::string Serial_Number;
  std::string Firmware;
};

// Indexed by GPIB address 1..30; entry 0 is unused.
extern std::array<Found_Instrument, 31> Found_Instruments;

// The table of the loaded library (nullptr: none; every operation then fails with a
// message). Closes whatever was opened through the previous table first, so call
// Use_Api(nullptr) before unloading the library.
void Use_Api(const Visa_Api* api);

// Open time-outs of the two instrument resources.
constexpr std::chrono::milliseconds Gpib_Open_Timeout{2000};
constexpr std::chrono::milliseconds Lan_Open_Timeout{60000};

bool Visa_Open_Resource_Manager();
// Opens "GPIB0::<address>::INSTR" (interface 1) or "TCPIP0::<host>::INSTR"
// (interface 3) and clears the device. No message on failure: a scan tries every address.
bool Visa_Open_Instrument(int address, const std::string& host);
void Visa_Close_Instrument();
void Visa_Close_All();
bool Visa_Device_Clear();
// Writes the text as one message; true when anything was written.
bool Visa_Write(const std::string& text);
// Replies are trimmed of surrounding blanks (not of the line feed); true when non-empty.
bool Visa_Read(std::string& reply, int read_count);
// At most `count` bytes, exactly as received.
bool Visa_Read_Bytes(std::vector<std::uint8_t>& bytes, int count);
bool Visa_Read_Status_Byte(int& status_byte);
// The SRQ line as the "GPIB0::INTFC" session sees it (VISA over GPIB only).
bool Visa_Srq_Asserted(bool& asserted);
// Fills Found_Instruments from GPIB addresses 1..30; the number found, or -1 for none.
int Visa_Scan_Instruments();

// What the library returned for its last call, and its description.
visa::ViStatus Last_Status();
std::string Describe_Last_Status();
// "GPIB0::<address>::INSTR", or "TCPIP0::<host>::INSTR" over LAN.
std::string Instrument_Resource(Remote_Interface kind, int address, const std::string& host);

}  // namespace VisaPort
