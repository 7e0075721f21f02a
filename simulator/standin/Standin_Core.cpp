#include "simulator/standin/Standin_Core.h"

#include "simulator/standin/Standin.h"

#include <chrono>
#include <thread>

Sim_Clock Standin_Steady_Clock() {
  return Sim_Clock{
      [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
      },
      [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }};
}

Standin_Core& Core() {
  static Standin_Core core;
  return core;
}

void Standin_Use_Transport(Bus_Transport* transport, Sim_Clock clock) {
  Standin_Core& core = Core();
  std::lock_guard lock(core.mutex);
  core.transport = transport;
  core.clock = clock.now_ms && clock.sleep_ms ? std::move(clock) : Standin_Steady_Clock();
  ++core.generation;
}

Bus_Message Read_Message(Bus_Transport& transport, int address, std::size_t count, int eos) {
  Bus_Message message;
  bool stop_on_byte = eos >= 0 && eos <= 0xFF;
  while (message.data.size() < count) {
    // Looking for a terminating byte means taking one byte at a time, so that nothing
    // after it is taken from the instrument.
    Bus_Read piece = transport.Read(address, stop_on_byte ? 1 : count - message.data.size());
    const bool got_nothing = piece.data.empty();
    const bool at_eos = stop_on_byte && !got_nothing && static_cast<unsigned char>(piece.data.back()) == eos;
    // A block comes in one piece: taken over, not copied.
    if (message.data.empty()) message.data = std::move(piece.data);
    else message.data += piece.data;
    if (piece.error != Bus_Error::None) {
      message.error = piece.error;
      break;
    }
    if (piece.end || at_eos) {
      message.end = true;
      break;
    }
    // A transport that returns nothing without saying why must not spin us forever.
    if (got_nothing) {
      message.error = Bus_Error::Timeout;
      break;
    }
  }
  return message;
}
