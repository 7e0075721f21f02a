// The simulated instrument's command parser and command execution: the input is
// one program message. Replies are drained on a virtual clock, bounded in both
// time and bytes.

#include "simulator/model/Instrument_Model.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::int64_t now_ms = 0;
  Instrument_Model instrument(Instrument_Options{},
                              Sim_Clock{[&now_ms] { return now_ms; }, [&now_ms](int ms) { now_ms += ms; }});
  instrument.Write(std::string(reinterpret_cast<const char*>(data), size), true);
  std::size_t replied = 0;
  for (int step = 0; step < 1000 && replied < (std::size_t{16} << 20); ++step) {
    const Bus_Read read = instrument.Read_Now(std::size_t{1} << 20);
    replied += read.data.size();
    if (read.end) break;
    if (read.pending)
      now_ms += 100;
    else if (read.data.empty())
      break;
  }
  instrument.Serial_Poll();
  return 0;
}
