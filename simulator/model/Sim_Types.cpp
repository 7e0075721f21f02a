/*
 * Builds the real-time clock: milliseconds from the steady clock, which never runs backward, and a
 * sleep that blocks the calling thread.
 */
#include "simulator/model/Sim_Types.h"

#include <chrono>
#include <thread>

Sim_Clock Sim_Clock::Steady() {
  return Sim_Clock{
      [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
      },
      [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }};
}
