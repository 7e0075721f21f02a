// The external DUT radio's part in the receiver tests: each measurement is a burst
// the radio sends after the instrument has levelled it.
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "execution/MainForm.h"
#include "execution/Run_Controller_Internal.h"
#include "execution/Rx_Tests.h"
#include "execution/clsPW3391AInterface.h"
#include "link/GPIB_utils.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QLabel>

#include <array>
#include <cmath>

namespace KR2270CTests {
namespace {

// Writes to status panel 6 of the main window, and does nothing without one.
void Set_Radio_Status(const char* text) {
  if (MainForm* form = Run_Controller::Attached()) form->Status_Panel(6)->setText(text);
}

// Returns whether the command was sent.
bool Send_To_Instrument(const char* command) { return GPIB_utils::Send_Command(0, Link.GPIB_Address, command); }

// Sends the unmute however the levelling ends: a muted instrument would keep every
// later packet from the DUT.
class Muted_Output {
 public:
  // muted_ records whether the mute command was sent.
  Muted_Output() : muted_(Send_To_Instrument("MEASCFG 1,MUTE,ENABLE")) {}
  // Sends the unmute on destruction unless Unmute was called, even when the mute failed. Unmute
  // sets the flag before sending, so a failed explicit unmute is not sent again here.
  ~Muted_Output() {
    if (!unmuted_) Unmute();
  }
  Muted_Output(const Muted_Output&) = delete;
  Muted_Output& operator=(const Muted_Output&) = delete;

  bool Muted() const { return muted_; }
  bool Unmute() {
    unmuted_ = true;
    return Send_To_Instrument("MEASCFG 1,MUTE,DISABLE");
  }

 private:
  bool muted_;
  bool unmuted_ = false;
};

// Order: set the instrument level, load the test settings, level with the levelling settings,
// reload the test settings, configure, transmit, wait, then stop.
bool Send_Burst(clsPW3391AInterface& radio, const std::string& level_text, std::int32_t packets,
                std::int32_t packet_length) {
  Set_Radio_Status("PW3391A: Active");
  KR2270CSettings::Set_Power_Level(level_text);
  Load_PW3391A_Config(radio, packets, packet_length);
  if (!Configure_PW3391A_Levelling(radio) || !Level_With_PW3391A(radio)) return false;
  // The levelling step overwrote packet length, MCS index, transmit mode, guard interval and
  // spacing, so the test's settings are loaded again.
  Load_PW3391A_Config(radio, packets, packet_length);
  if (!radio.Configure()) return false;
  if (!radio.StartTx()) {
    Set_Radio_Status("PW3391A: Tx Error");
    return false;
  }
  // Waits in 100 ms steps, handling events, so a stop that sets Run.Test_Idle ends the wait early.
  // The estimate is read as milliseconds: 1234 gives lround(12.34) = 12 steps, about 1200 ms.
  const long steps = std::lround(Estimate_Tx_Duration() / 100.0f);
  for (long step = 0; step < steps && !Run.Test_Idle; ++step) {
    Ui().Sleep_Ms(100);
    Ui().Process_Events();
  }
  if (!radio.StopTx()) {
    Set_Radio_Status("PW3391A: Stop Tx Error");
    return false;
  }
  Set_Radio_Status("PW3391A: Present");
  return true;
}

}  // namespace

bool Run_PW3391A_Burst(const std::string& level_text, std::int32_t packets, std::int32_t packet_length) {
  clsPW3391AInterface& radio = Application_Radio();
  if (radio.State() == clsPW3391AInterface::Disconnected && !radio.Connect()) {
    Set_Radio_Status("PW3391A: Present");
    return false;
  }
  // A radio that is already transmitting is refused rather than interrupted.
  if (radio.State() == clsPW3391AInterface::Transmitting) {
    Set_Radio_Status("PW3391A: Error");
    return false;
  }
  // A PW3391A_Error thrown at any point of the burst becomes a false result.
  try {
    return Send_Burst(radio, level_text, packets, packet_length);
  } catch (const PW3391A_Error&) {
    // A setting of the test that the radio cannot take ends the run like any other
    // failed burst.
    Set_Radio_Status("PW3391A: Error");
    return false;
  }
}

void Load_PW3391A_Config(clsPW3391AInterface& radio, std::int32_t packets, std::int32_t packet_length) {
  const auto& config = Test_Config;
  // Table index 0 or 2 sets standard 4, and 1 or 3 sets 5; any other index leaves the radio's
  // standard as it was.
  if (config.N_Table_Index == 0 || config.N_Table_Index == 2) radio.Set(Radio_Property::WLANStandard, 4);
  if (config.N_Table_Index == 1 || config.N_Table_Index == 3) radio.Set(Radio_Property::WLANStandard, 5);
  // Unknown PPDU text gives 0, which skips the type and both channels. The secondary channel is
  // set for every type except 1 ("20MHZ").
  const int ppdu_type = config.N_PPDU_Type == "20MHZ"    ? 1
                        : config.N_PPDU_Type == "40MHZ"  ? 2
                        : config.N_PPDU_Type == "40MHZD" ? 5
                                                         : 0;
  if (ppdu_type != 0) {
    radio.Set(Radio_Property::PPDUType, ppdu_type);
    radio.Set(Radio_Property::Channel, config.Channel);
    if (ppdu_type != 1) radio.Set(Radio_Property::SecondaryChannel, config.Secondary_Channel);
  }
  radio.Set(Radio_Property::MCSIndex, std::string_view(config.N_MCS_Index));
  // Only "LONG" and "SHORT" set the guard interval; any other text leaves the radio's setting.
  if (config.N_Guard_Interval == "LONG") radio.Set(Radio_Property::GuardInterval, 1);
  if (config.N_Guard_Interval == "SHORT") radio.Set(Radio_Property::GuardInterval, 2);
  radio.Set(Radio_Property::PacketCount, packets);
  radio.Set(Radio_Property::PacketLength, packet_length);
  radio.Set_MACAddress(config.DUT_MAC_Address);
  radio.Set(Radio_Property::InterframeSpacing, config.Tx_Interval);
  // Transmit mode 3 for the measured burst; levelling uses mode 2.
  radio.Set(Radio_Property::TransmitMode, 3);
}

bool Configure_PW3391A_Levelling(clsPW3391AInterface& radio) {
  // Reads back the PPDU type that Load_PW3391A_Config set. An unknown type returns false without a
  // status message, and each known type gets a fixed packet length and MCS index for levelling.
  switch (radio.Get(Radio_Property::PPDUType)) {
    case 1:
      radio.Set(Radio_Property::PacketLength, 600);
      radio.Set(Radio_Property::MCSIndex, 7);
      break;
    case 2:
      radio.Set(Radio_Property::PacketLength, 1200);
      radio.Set(Radio_Property::MCSIndex, 7);
      break;
    case 5:
      radio.Set(Radio_Property::PacketLength, 1200);
      radio.Set(Radio_Property::MCSIndex, 32);
      break;
    default:
      return false;
  }
  radio.Set(Radio_Property::TransmitMode, 2);
  radio.Set(Radio_Property::GuardInterval, 1);
  radio.Set(Radio_Property::InterframeSpacing, 100);
  if (radio.Configure()) return true;
  Set_Radio_Status("PW3391A: Config Level Error");
  return false;
}

bool Level_With_PW3391A(clsPW3391AInterface& radio) {
  // Stays muted from here until Unmute or the end of scope, so each early return below still sends
  // the unmute.
  Muted_Output output;
  if (!output.Muted()) return false;
  if (!radio.StartTx()) {
    Set_Radio_Status("PW3391A: Start Tx Error");
    return false;
  }
  const bool levelled = KR2270CSettings::Set_External_Level();
  if (!radio.StopTx()) {
    Set_Radio_Status("PW3391A: Stop Tx Error");
    return false;
  }
  // Unmute is evaluated first, so it is sent even when levelling failed.
  return output.Unmute() && levelled;
}

float HT_Data_Rate() {
  static constexpr std::array<float, 8> Rates_20{6.5f, 13.0f, 19.5f, 26.0f, 39.0f, 52.0f, 58.5f, 65.0f};
  static constexpr std::array<float, 8> Rates_40{13.5f, 27.0f, 40.5f, 54.0f, 81.0f, 108.0f, 121.5f, 135.0f};
  const std::string& type = Test_Config.N_PPDU_Type;
  char* end = nullptr;
  const long index = std::strtol(Test_Config.N_MCS_Index.c_str(), &end, 10);
  // Reads the leading digits of the MCS text. "7" gives 7, while empty text or a number outside
  // 0..7 gives no rate.
  const bool index_ok = end != Test_Config.N_MCS_Index.c_str() && index >= 0 && index <= 7;
  float rate = 0.0f;
  if (type == "40MHZD")
    rate = index_ok ? 6.0f : 0.0f;
  else if (index_ok && type == "20MHZ")
    rate = Rates_20[static_cast<std::size_t>(index)];
  else if (index_ok && type == "40MHZ")
    rate = Rates_40[static_cast<std::size_t>(index)];
  // For example, 20MHZ at MCS 7 with a short guard interval gives 65 × 1.12 = 72.8.
  if (Test_Config.N_Guard_Interval == "SHORT") rate *= 1.12f;
  return rate;
}

float Estimate_Tx_Duration() {
  const float rate = HT_Data_Rate();
  // No rate, no estimate: the burst wait then ends at once rather than never.
  if (rate <= 0.0f) return 0.0f;
  // For example, 100 packets, interval 100, length 1000 and rate 65 give 100 × (100 + 30 +
  // 8000/65) / 1000 ≈ 25.3.
  return static_cast<float>(Test_Config.Num_Packets) *
         (static_cast<float>(Test_Config.Tx_Interval) + 30.0f +
          static_cast<float>(Test_Config.Packet_Length) * 8.0f / rate) /
         1000.0f;
}

}  // namespace KR2270CTests
