// The measurement status: "MEASCFG? 1,STATUS" answers "STATUS,1,<flags>", one
// character per flag ("1" set). Flag 1 is the DUT link (the network status reads it).
#include "execution/KR2270CTests.h"
#include "execution/Tx_Results.h"
#include "execution/Tx_Internal.h"
#include "link/Measurement_Status_Check.h"
#include "link/Link_State.h"

#include <chrono>

namespace KR2270CTests {

namespace {

// Character positions in the flag string, counted from 0, as the `flag` lambda indexes it.
constexpr std::size_t Over_Range = 2, Under_Range = 3, Spectral_Data_Error = 5;

// One outcome of the signal analysis: the flag that reports it, the code stored in
// Tx_Cycle.Analysis_Status, and the texts shown for it.
struct Analysis_Row {
  std::size_t flag;
  std::int32_t status;
  const char* caption;  // nullptr: the frame keeps its caption
  const char* warning;
};

// First set flag wins.
constexpr Analysis_Row Analysis_Rows[] = {
    {7, 1, "Numeric Results (Burst not found)", "Burst not found"},
    {8, 2, "Numeric Results (No Training Sync found)", "No Training Sync found"},
    {9, 4, "Numeric Results (No OFDM sync found)", "No OFDM sync found"},
    {10, 5, "Numeric Results (Packet Length too short)", "Packet Length too short"},
    {11, 6, nullptr, ""},
    {12, 8, "Numeric Results (Bad CRC Check)", "Bad CRC Check"},
    {13, 7, nullptr, ""},
};

// Gives each listed window and label the same text, even an empty one, so every listed window gets
// an entry each cycle.
void Add_Warnings(Tx_Cycle_Result& result, std::initializer_list<std::pair<Window_Type, int>> labels,
                  const std::string& text) {
  for (const auto& [window, label] : labels) result.Warnings.push_back({window, label, text});
}

// The analysis gave no EVM: the readouts that come from it read "Inv", in the record
// too, so the numeric page says the same as the constellation window.
void Mark_EVM_Invalid(Tx_Readout_Record& r) {
  // Both cells of each EVM row, index 0 and 1, become "Inv".
  for (auto* row : {&r.txtEvmMin, &r.txtEvmAvg, &r.txtEvmMax}) (*row)[0] = (*row)[1] = "Inv";
  r.txtFreqOffset = r.txtIQOffset = r.txtPPM = "Inv";
}

}  // namespace

void Read_Meas_Status() {
  std::vector<std::string> reply;
  int last_index = 0;
  // Reads the whole reply at once, with a 20 second time-out; the reply arrives as fields such as
  // STATUS, 1, flags.
  const Query_Result result = GPIB_utils::Query_Instrument(0, Link.GPIB_Address, "MEASCFG? 1,STATUS", reply,
                                                           last_index, std::chrono::seconds(20),
                                                           GPIB_utils::Mode_Read_At_Once);
  // A failed query or an unexpected reply publishes nothing and leaves Tx_Cycle and the readouts
  // untouched.
  if (result != Query_Result::Ok || reply.size() < 3 || reply[0] != "STATUS" || reply[1] != "1") return;
  const std::string& flags = reply[2];
  // A flag past the end of a short string counts as clear: with flags "0001", flag 3 is set and
  // flags 5 to 13 are clear.
  auto flag = [&](std::size_t k) { return k < flags.size() && flags[k] == '1'; };

  // Over range wins when both are set; the text goes to the power profile, spectral and CCDF
  // windows, and is empty when neither flag is set.
  const bool level_warning = flag(Over_Range) || flag(Under_Range);
  const std::string level = flag(Over_Range)    ? "Signal over range."
                            : flag(Under_Range) ? "Signal under range."
                                                : "";
  Tx_Cycle_Result status;
  Add_Warnings(status,
               {{Window_Type::Power_Profile, 0}, {Window_Type::Spectral, 0}, {Window_Type::Spectral, 1},
                {Window_Type::CCDF, 0}, {Window_Type::CCDF, 1}},
               level);
  // Goes only to the spectral graph currently chosen in the transmitter options.
  if (flag(Spectral_Data_Error))
    status.Warnings.push_back({Window_Type::Spectral, Current_Tx_Options().Spectral_Graph, "Spectral data error."});

  std::string warning = "No Error";
  // Reset before the scan, so a cycle with no analysis flag set ends with status 0 and "No Error".
  Tx_Cycle.Analysis_Status = 0;
  const Analysis_Row* row = nullptr;
  // Rows are tried in table order, not status order: with flags 11 and 13 both set, the status is
  // 6.
  for (const Analysis_Row& candidate : Analysis_Rows)
    if (flag(candidate.flag)) {
      row = &candidate;
      break;
    }
  if (row) {
    Tx_Cycle.Analysis_Status = row->status;
    warning = row->warning;
    // Rows without a caption (statuses 6 and 7) set the status and an empty warning, but leave the
    // frame caption, its colour and the EVM readouts as they were.
    if (row->caption) {
      Tx_Readouts.Frame_Caption = row->caption;
      Tx_Readouts.Frame_Colour = "#FF0000";
      Mark_EVM_Invalid(Tx_Readouts);
    }
  } else {
    Tx_Readouts.Frame_Caption = "Numeric Results (No Error)";
    Tx_Readouts.Frame_Colour = "#0000FF";
  }
  // Copied once the caption and colour are settled, so the published cycle carries them.
  status.Readouts = Tx_Readouts;

  // EVM windows show the analysis warning when a row matched, otherwise the level text; for
  // statuses 6 and 7 that warning is empty, so even a level warning is cleared there.
  const std::string evm_warning = Tx_Cycle.Analysis_Status != 0 ? warning : level_warning ? level : "";
  Add_Warnings(status, {{Window_Type::EVM_Chan, 0}, {Window_Type::EVM_Time, 0}, {Window_Type::IQ_Constellation, 0}},
               evm_warning);
  Publish(status);
}

namespace {

class Cycle_Status_Check : public Measurement_Status_Check {
 public:
  void Read_Meas_Status() override { KR2270CTests::Read_Meas_Status(); }
};

}  // namespace

void Install_Meas_Status() {
  // One static check for the program's life, so the pointer handed over stays valid.
  static Cycle_Status_Check check;
  Use_Measurement_Status_Check(&check);
}

}  // namespace KR2270CTests
