#pragma once
// A GPIB bus with simulated instruments at their addresses.

#include "simulator/model/Instrument_Model.h"
#include "simulator/model/Sim_Types.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

class Sim_Bus : public Bus_Transport {
 public:
  explicit Sim_Bus(Sim_Clock clock = Sim_Clock::Steady());

  // Replaces whatever sat at `address` (1..30).
  Instrument_Model& Attach(int address, const Instrument_Options& options);
  void Detach(int address);
  Instrument_Model* At(int address);

  void Set_Lan_Instrument_Address(int address) { lan_address_ = address; }
  // How long a blocking Read waits for a reply that is not ready (the I/O time-out).
  void Set_Io_Timeout_Ms(int ms) { io_timeout_ms_ = ms; }
  const Sim_Clock& Clock() const { return clock_; }

  Bus_Error Write(int address, const std::string& bytes, bool end) override;
  Bus_Read Read(int address, std::size_t max_bytes) override;
  // Never blocks: `pending` is set while the reply is still being produced.
  Bus_Read Read_Now(int address, std::size_t max_bytes);
  Bus_Error Device_Clear(int address) override;
  Bus_Error Interface_Clear() override;
  Bus_Error Find_Listeners(const std::vector<int>& addresses, std::vector<int>* found) override;
  Bus_Error Serial_Poll(int address, std::uint8_t* status) override;
  Bus_Error Srq_Line(bool* asserted) override;
  int Lan_Instrument_Address() override { return lan_address_; }

 private:
  Instrument_Model* Find(int address) const;
  // After "SYSCFG GPIBADDR" the instrument listens at its new address.
  void Follow_Address_Change(int address, Instrument_Model* instrument);

  mutable std::mutex mutex_;  // guards the address map; each instrument locks itself
  Sim_Clock clock_;
  std::map<int, std::unique_ptr<Instrument_Model>> instruments_;
  std::atomic<int> lan_address_ = 25;  // moves with its instrument on an address change
  int io_timeout_ms_ = 10000;
};
