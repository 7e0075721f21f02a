#pragma once
// The simulated KR2270C: takes the bytes the controller writes, produces reply
// bytes, keeps the IEEE 488.2 status model, and raises service requests.

#include "simulator/model/Sim_Types.h"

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
  // Every complete message received, in order (tests compare wire traffic with it).
  const std::vector<std::string>& Received() const;
  void Clear_Received();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
