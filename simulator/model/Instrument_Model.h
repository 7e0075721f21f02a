#pragma once
// The simulated KR2270C: takes the bytes the controller writes, produces reply
// bytes, keeps the IEEE 488.2 status model, and raises service requests.

#include "simulator/model/Sim_Types.h"

class Diag_Log;
class Firmware_Receiver;

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Instrument_Model {
 public:
  Instrument_Model(const Instrument_Options& options, const Sim_Clock& clock);
  ~Instrument_Model();
  Instrument_Model(const Instrument_Model&) = delete;
  Instrument_Model& operator=(const Instrument_Model&) = delete;

  // Bytes from the controller. A message is complete at a line feed or at `end` (EOI).
  void Write(const std::string& bytes, bool end);
  // Reply bytes; `pending` while a reply is being produced, `end` on the last byte.
  Bus_Read Read_Now(std::size_t max_bytes);
  // Status byte with bit 6 (request service) when requesting; the poll releases SRQ.
  std::uint8_t Serial_Poll();
  bool Requesting_Service();
  void Device_Clear();

  Fault_Options& Faults();
  const Instrument_Options& Options() const;
  // Every complete message received, in order, without its line end (tests compare
  // wire traffic with it); empty unless the options keep them.
  const std::vector<std::string>& Received() const;
  void Clear_Received();

  // An error the instrument raises on its own (radio fault, aborted measurement...):
  // it lands in the list its code belongs to and sets the device-dependent error
  // bit. `radio_text` is what "MEASCFG? 1,RADIOERR" reports next.
  void Inject_Error(std::uint16_t code, const std::string& radio_text = {});
  // The instrument status register read by "*INS?" (1 scan succeeded, 4 output
  // level settled, 32 DUT address assigned); with "*INE" it drives status bit 0.
  void Set_Instrument_Status(std::uint16_t bits);
  // Puts a setting in a given state without validation, e.g. the read-only
  // "STATUS" flags. False when there is no such item.
  bool Force_Setting(const std::string& path, const std::vector<std::string>& values);
  // The first value of a setting as the instrument holds it (empty for no such item).
  std::string Setting(const std::string& path);

  // The firmware receiver and the diagnostic log (the companion programs' exchanges).
  // Callers that run beside bus traffic must hold no reference across a Write.
  Firmware_Receiver& Firmware();
  Diag_Log& Diagnostics_Log();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
