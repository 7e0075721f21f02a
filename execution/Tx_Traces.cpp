// The trace reads of a cycle: gate width checks and the questions a failed read asks.
#include "config/Globals.h"
#include "execution/KR2270CTests.h"
#include "execution/Tx_Results.h"
#include "execution/Tx_Internal.h"
#include "link/Ui_Services.h"
#include "views/Two_Gate_View.h"

#include <cmath>

namespace KR2270CTests {

namespace {

struct Trace_Question {
  const char* invalid;
  const char* timed_out;
  const char* title;
};

// Picks the three texts for a trace kind. Flatness breaks out of the switch and falls through to
// the final return, which also answers any kind value that no case lists.
Trace_Question Question_Of(Tx_Trace_Kind kind) {
  switch (kind) {
    case Tx_Trace_Kind::Power_Profile:
      return {"Invalid power profile data received. Do you wish to terminate the test?",
              "Request for power profile data timed out. Do you wish to terminate the test?",
              "Power profile data capture"};
    case Tx_Trace_Kind::CCDF_Gate1:
      return {"Invalid Gate1 CCDF profile data received. Do you wish to terminate the test?",
              "Request for Gate1 CCDF profile data timed out. Do you wish to terminate the test?",
              "Gate1 CCDF profile data capture"};
    case Tx_Trace_Kind::CCDF_Gate2:
      return {"Invalid Gate2 CCDF profile data received. Do you wish to terminate the test?",
              "Request for Gate2 CCDF profile data timed out. Do you wish to terminate the test?",
              "Gate2 CCDF profile data capture"};
    case Tx_Trace_Kind::Spectrum_Gate1:
      return {"Invalid Gate1 spectral profile data received. Do you wish to terminate the test?",
              "Request for Gate1 spectral profile data timed out. Do you wish to terminate the test?",
              "Gate1 spectral profile data capture"};
    case Tx_Trace_Kind::Spectrum_Gate2:
      return {"Invalid Gate2 spectral profile data received. Do you wish to terminate the test?",
              "Request for Gate2 spectral profile data timed out. Do you wish to terminate the test?",
              "Gate2 spectral profile data capture"};
    // The remaining reads have always been reported under the spectral capture title.
    case Tx_Trace_Kind::Constellation:
      return {"Invalid EVM Constellation profile data received. Do you wish to terminate the test?",
              "Request for EVM Constellation profile data timed out. Do you wish to terminate the test?",
              "Gate1 spectral profile data capture"};
    case Tx_Trace_Kind::EVM:
      return {"Invalid EVM vs Time data received. Do you wish to terminate the test?",
              "Request for EVM vs Time data timed out. Do you wish to terminate the test?",
              "Gate1 spectral profile data capture"};
    case Tx_Trace_Kind::Flatness:
      break;
  }
  return {"Invalid Spectral Flatness data received. Do you wish to terminate the test?",
          "Request for Spectral Flatness data timed out. Do you wish to terminate the test?",
          "Gate1 spectral profile data capture"};
}

}  // namespace

// Ok lets the run go on without asking, and Aborted ends it without asking. Failed asks the
// invalid-data question, and any other result asks the timeout question. Only a Yes answer ends
// the run, so No or a closed box lets the cycle continue. For example, a Failed Gate2 CCDF read
// followed by Yes clears the device and returns true.
bool Trace_Read_Ends_Run(Tx_Trace_Kind kind, Query_Result result) {
  if (result == Query_Result::Ok) return false;
  if (result == Query_Result::Aborted) return true;
  const Trace_Question question = Question_Of(kind);
  const bool invalid = result == Query_Result::Failed;
  const Msg_Answer answer = Ui().Message_Box(invalid ? question.invalid : question.timed_out, question.title,
                                             Msg_Buttons::Yes_No, Msg_Icon::Warning);
  if (answer != Msg_Answer::Yes) return false;
  // The device is cleared only after invalid data, and only when the run is ending.
  if (invalid) GPIB_utils::Clear_Device();
  return true;
}

// Traces 0 and 1 are spectral and 2 and 3 are CCDF; an even trace is gate 1 and an odd one is gate
// 2. For example, trace 3 is CCDF gate 2. The trace must be a valid index into the Gate_OK arrays.
// An empty warning means the gate is wide enough.
bool Gate_Check(int trace, bool continuous) {
  const bool spectral = trace < 2;
  const int gate = trace % 2 == 0 ? 1 : 2;
  const std::string warning = Gate_Width_Warning(spectral, gate);
  const bool wide_enough = warning.empty();

  Tx_Cycle_Result checked;
  // The entry is published even when the warning is empty. Its label is 3 for gate 1 and 2 for
  // gate 2.
  checked.Warnings.push_back({spectral ? Window_Type::Spectral : Window_Type::CCDF, gate == 1 ? 3 : 2, warning});
  Publish(checked);
  const auto t = static_cast<std::size_t>(trace);
  // In continuous mode the last result moves into Before. A gate that was narrow and then wide
  // returns false on its first wide cycle and true on the next. Outside continuous mode, Before
  // keeps whatever it last held.
  if (continuous) Tx_Cycle.Gate_OK_Before[t] = Tx_Cycle.Gate_OK_Now[t];
  Tx_Cycle.Gate_OK_Now[t] = wide_enough;
  return Tx_Cycle.Gate_OK_Now[t] && Tx_Cycle.Gate_OK_Before[t];
}

}  // namespace KR2270CTests
