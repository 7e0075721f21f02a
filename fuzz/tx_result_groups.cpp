// The transmitter cycle's measurement reply, decoded group by group as the cycle
// does. The first byte picks the standard and the decimal separator; the rest is
// the reply. Every step must move forward (or start again from 0, which the cycle
// follows with a question to the user), so no reply can hold the cycle.

#include "config/Globals.h"
#include "execution/KR2270CTests.h"
#include "execution/Tx_Results.h"
#include "fuzz/Fuzz_Settings_Support.h"
#include "link/Link_State.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Test_Config = Test_Configuration{};
  const bool dsss = data[0] & 1;
  Test_Config.Std_Index = dsss ? 0 : 1;
  Test_Config.WLAN_Std_Code = dsss ? "B" : "G";
  Test_Config.Data_Rate = dsss ? "11" : "54";
  Fuzz::Use_Decimal_Separator(data[0] & 2);
  Tx_Results = Tx_Result_Record{};
  Tx_Readouts = Tx_Readout_Record{};
  Tx_Cycle = Tx_Cycle_State{};
  Run = Run_Control{};
  Run.Test_Idle = false;

  const auto fields = Fuzz::Split(Fuzz::Text(data + 1, size - 1), ',');
  const auto last = static_cast<std::int32_t>(fields.size()) - 1;
  std::int32_t index = 0;
  do {
    const std::int32_t next = KR2270CTests::Decode_Tx_Result_Group(fields, index);
    if (next == 0) break;
    if (next <= index) std::abort();
    index = next;
  } while (index <= last);
  return 0;
}
