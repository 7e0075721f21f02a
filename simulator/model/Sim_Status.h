#pragma once
// The IEEE 488.2 status reporting of the instrument: standard event register with
// its enable mask, status byte with its service request enable, and the request
// service latch behind the SRQ line.

#include <cstdint>

namespace Status_Bit {
constexpr std::uint8_t Device_Summary = 0x01;  // instrument status (*INS & *INE)
constexpr std::uint8_t Message_Available = 0x10;
constexpr std::uint8_t Event_Summary = 0x20;
constexpr std::uint8_t Request_Service = 0x40;
}  // namespace Status_Bit

namespace Event_Bit {
constexpr std::uint8_t Operation_Complete = 0x01;
constexpr std::uint8_t Query_Error = 0x04;
constexpr std::uint8_t Device_Error = 0x08;
constexpr std::uint8_t Execution_Error = 0x10;
constexpr std::uint8_t Command_Error = 0x20;
constexpr std::uint8_t Power_On = 0x80;
}  // namespace Event_Bit

class Status_Model {
 public:
  void Raise_Event(std::uint8_t bits) { esr_ |= bits; }
  std::uint8_t Take_Event_Register();  // *ESR? reads and clears
  void Clear_Events() { esr_ = 0; }    // *CLS

  void Set_Event_Enable(std::uint8_t mask) { ese_ = mask; }
  std::uint8_t Event_Enable() const { return ese_; }
  // Bit 6 cannot be enabled: it is the summary itself.
  void Set_Service_Enable(std::uint8_t mask) { sre_ = mask & ~Status_Bit::Request_Service; }
  std::uint8_t Service_Enable() const { return sre_; }
  void Set_Instrument_Status(std::uint16_t bits) { ins_ = bits; }
  std::uint16_t Instrument_Status() const { return ins_; }
  void Set_Instrument_Enable(std::uint16_t mask) { ine_ = mask; }
  std::uint16_t Instrument_Enable() const { return ine_; }

  // Brings the status byte up to date with the output queue. `device_bit` forces
  // bit 0 (a fault stands it in for message available).
  void Update(bool message_available, bool device_bit);
  // Status byte with bit 6 as the master summary (what *STB? reports).
  std::uint8_t Status_Byte() const;
  // Serial poll: bit 6 is the request-service latch, and the poll releases it.
  std::uint8_t Poll();
  bool Requesting_Service() const { return request_; }

 private:
  std::uint8_t esr_ = 0;
  std::uint8_t ese_ = 0;
  std::uint8_t sre_ = 0;
  std::uint16_t ins_ = 0;
  std::uint16_t ine_ = 0;
  std::uint8_t stb_ = 0;  // without bit 6
  bool summary_ = false;
  std::uint8_t reasons_ = 0;  // the enabled status bits at the last update
  bool request_ = false;
};
