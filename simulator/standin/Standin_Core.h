#pragma once
// What the NI-488.2 and VISA halves of the stand-ins share: the transport, the clock,
// and one lock. Every entry point holds the lock for its whole bus exchange: the bus
// is one shared medium and a transport carries one exchange at a time.

#include "simulator/model/Sim_Types.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

Sim_Clock Standin_Steady_Clock();

struct Standin_Core {
  std::mutex mutex;
  Bus_Transport* transport = nullptr;
  Sim_Clock clock = Standin_Steady_Clock();
  // Moves on with every Standin_Use_Transport; state kept elsewhere (per thread,
  // per session table) that carries an older number is stale and is dropped.
  std::atomic<unsigned> generation{1};
};

Standin_Core& Core();

struct Bus_Message {
  std::string data;
  bool end = false;
  Bus_Error error = Bus_Error::None;
};

// Reads until END, `count` bytes, an error, or (when `eos` is 0..255) that byte; what
// is not taken stays with the instrument for the next read. Line feeds inside binary
// blocks do not end anything unless the caller asked for them as `eos`.
Bus_Message Read_Message(Bus_Transport& transport, int address, std::size_t count, int eos = -1);
