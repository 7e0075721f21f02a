// The external DUT radio's part in the receiver tests. The radio's control object
// is not part of this program yet: a radio that cannot be connected is reported as
// present but unusable, and a connected one as an error, so a receiver run with it
// ends at its first burst.
#include "config/Globals.h"
#include "config/Dut_Radio.h"
#include "execution/MainForm.h"
#include "execution/Run_Controller_Internal.h"
#include "execution/Rx_Tests.h"

#include <QLabel>

#include <array>
#include <cmath>

namespace KR2270CTests {
namespace {

void Set_Radio_Status(const char* text) {
  if (MainForm* form = Run_Controller::Attached()) form->Status_Panel(6)->setText(text);
}

}  // namespace

bool Run_PW3391A_Burst(const std::string&, std::int32_t, std::int32_t) {
  Dut_Radio& radio = DUT_Radio();
  if (radio.Current_State() == Dut_Radio::State::Disconnected) {
    radio.Connect();
    if (radio.Current_State() == Dut_Radio::State::Disconnected) {
      Set_Radio_Status("PW3391A: Present");
      return false;
    }
  }
  Set_Radio_Status("PW3391A: Error");
  return false;
}

float HT_Data_Rate() {
  static constexpr std::array<float, 8> Rates_20{6.5f, 13.0f, 19.5f, 26.0f, 39.0f, 52.0f, 58.5f, 65.0f};
  static constexpr std::array<float, 8> Rates_40{13.5f, 27.0f, 40.5f, 54.0f, 81.0f, 108.0f, 121.5f, 135.0f};
  const std::string& type = Test_Config.N_PPDU_Type;
  char* end = nullptr;
  const long index = std::strtol(Test_Config.N_MCS_Index.c_str(), &end, 10);
  const bool index_ok = end != Test_Config.N_MCS_Index.c_str() && index >= 0 && index <= 7;
  float rate = 0.0f;
  if (type == "40MHZD")
    rate = index_ok ? 6.0f : 0.0f;
  else if (index_ok && type == "20MHZ")
    rate = Rates_20[static_cast<std::size_t>(index)];
  else if (index_ok && type == "40MHZ")
    rate = Rates_40[static_cast<std::size_t>(index)];
  if (Test_Config.N_Guard_Interval == "SHORT") rate *= 1.12f;
  return rate;
}

float Estimate_Tx_Duration() {
  const float rate = HT_Data_Rate();
  // No rate, no estimate: the burst wait then ends at once rather than never.
  if (rate <= 0.0f) return 0.0f;
  return static_cast<float>(Test_Config.Num_Packets) *
         (static_cast<float>(Test_Config.Tx_Interval) + 30.0f +
          static_cast<float>(Test_Config.Packet_Length) * 8.0f / rate) /
         1000.0f;
}

}  // namespace KR2270CTests
