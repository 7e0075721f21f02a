/*
 * Maps GPIB addresses to simulated instruments and passes each bus operation to the instrument at
 * the addressed slot, answering No_Listener where there is none. One mutex guards the address map,
 * and most instrument calls run outside it once Find has returned the pointer. A write first
 * passes the instrument's fault options and may then move the instrument to a new address. A
 * blocking read polls Read_Now against the bus clock until the reply is ready or the I/O time-out
 * runs out.
 */
#include "simulator/model/Sim_Bus.h"

#include "simulator/model/Sim_Firmware.h"

#include <algorithm>
#include <stdexcept>

namespace {
// Short enough that a reply delay is met closely, long enough not to spin.
constexpr int Read_Poll_Ms = 5;
}  // namespace

Sim_Bus::Sim_Bus(Sim_Clock clock) : clock_(std::move(clock)) {}

// Assigning the new unique_ptr destroys any instrument already at the address, so a pointer to it
// from At no longer refers to a live object. The forced GPIBADDR setting makes the instrument
// report the address it was attached at.
Instrument_Model& Sim_Bus::Attach(int address, const Instrument_Options& options) {
  if (address < 1 || address > 30) throw std::out_of_range("GPIB address must be 1..30");
  std::lock_guard lock(mutex_);
  auto& slot = instruments_[address];
  slot = std::make_unique<Instrument_Model>(options, clock_);
  slot->Force_Setting("GPIBADDR", {std::to_string(address)});
  return *slot;
}

void Sim_Bus::Detach(int address) {
  std::lock_guard lock(mutex_);
  instruments_.erase(address);
}

Instrument_Model* Sim_Bus::At(int address) { return Find(address); }

Instrument_Model* Sim_Bus::Find(int address) const {
  std::lock_guard lock(mutex_);
  auto it = instruments_.find(address);
  return it == instruments_.end() ? nullptr : it->second.get();
}

Bus_Error Sim_Bus::Write(int address, const std::string& bytes, bool end) {
  Instrument_Model* instrument = Find(address);
  if (!instrument) return Bus_Error::No_Listener;
  // The bus fault is returned before the instrument sees the bytes, so an injected fault leaves
  // its state unchanged.
  const Fault_Options& faults = instrument->Faults();
  if (faults.bus_error || (faults.boot_data_write_fails && Firmware_Receiver::Starts_Block(bytes)))
    return Bus_Error::Bus_Fault;
  instrument->Write(bytes, end);
  // Checked after every write, because any message may have carried a unit that changed the
  // address setting.
  Follow_Address_Change(address, instrument);
  return Bus_Error::None;
}

void Sim_Bus::Follow_Address_Change(int address, Instrument_Model* instrument) {
  const std::string wanted = instrument->Setting("GPIBADDR");
  if (wanted.empty() || wanted == std::to_string(address)) return;
  const int target = std::stoi(wanted);  // the instrument took it as a number 1..30
  std::lock_guard lock(mutex_);
  if (instruments_.contains(target)) {
    // Two talkers on one address cannot be; the instrument stays where it was.
    instrument->Force_Setting("GPIBADDR", {std::to_string(address)});
    return;
  }
  // The object itself does not move, so pointers other connections hold stay valid.
  instruments_[target] = std::move(instruments_[address]);
  instruments_.erase(address);
  if (lan_address_ == address) lan_address_ = target;
}

Bus_Read Sim_Bus::Read(int address, std::size_t max_bytes) {
  // Example: with the 10000 ms default and a reply that becomes ready after 12 ms, the loop polls
  // at about 0, 5, 10 and 15 ms and returns on the last poll. Each sleep is capped by the time
  // left, so the deadline is not overshot.
  const std::int64_t deadline = clock_.now_ms() + io_timeout_ms_;
  while (true) {
    Bus_Read read = Read_Now(address, max_bytes);
    if (!read.pending) return read;
    const std::int64_t left = deadline - clock_.now_ms();
    if (left <= 0) {
      Bus_Read timed_out;
      timed_out.error = Bus_Error::Timeout;
      return timed_out;
    }
    clock_.sleep_ms(static_cast<int>(std::min<std::int64_t>(left, Read_Poll_Ms)));
  }
}

Bus_Read Sim_Bus::Read_Now(int address, std::size_t max_bytes) {
  Instrument_Model* instrument = Find(address);
  if (!instrument) {
    Bus_Read read;
    read.error = Bus_Error::No_Listener;
    return read;
  }
  return instrument->Read_Now(max_bytes);
}

Bus_Error Sim_Bus::Device_Clear(int address) {
  Instrument_Model* instrument = Find(address);
  if (!instrument) return Bus_Error::No_Listener;
  instrument->Device_Clear();
  return Bus_Error::None;
}

Bus_Error Sim_Bus::Interface_Clear() {
  // IFC only takes every device off the bus (no talker, no listener); the
  // simulated bus keeps no addressing state and the instruments keep theirs.
  return Bus_Error::None;
}

Bus_Error Sim_Bus::Find_Listeners(const std::vector<int>& addresses, std::vector<int>* found) {
  found->clear();
  for (int address : addresses) {
    if (Find(address)) found->push_back(address);
  }
  return Bus_Error::None;
}

Bus_Error Sim_Bus::Serial_Poll(int address, std::uint8_t* status) {
  Instrument_Model* instrument = Find(address);
  if (!instrument) return Bus_Error::No_Listener;
  *status = instrument->Serial_Poll();
  return Bus_Error::None;
}

// The bus mutex stays held while each instrument is asked, so no attach, detach or address move
// changes the map during the scan. The line counts as asserted when any instrument requests
// service.
Bus_Error Sim_Bus::Srq_Line(bool* asserted) {
  std::lock_guard lock(mutex_);
  *asserted = std::ranges::any_of(instruments_, [](const auto& entry) { return entry.second->Requesting_Service(); });
  return Bus_Error::None;
}
