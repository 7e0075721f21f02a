// The receiver tests: the fixed-level run and the sensitivity search, live against
// the instrument; in simulation mode the simulated runs instead.
#include "config/Command_Values.h"
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Sync.h"
#include "config/TestSetupForm.h"
#include "execution/KR2270CTests.h"
#include "execution/MainForm.h"
#include "execution/Run_Controller.h"
#include "execution/Run_Controller_Internal.h"
#include "execution/Rx_Internal.h"
#include "execution/Rx_Tests.h"
#include "link/GPIB_utils.h"
#include "link/Link_State.h"
#include "link/Misc.h"
#include "link/Ui_Services.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <cmath>

// Run state both receiver tests share: the measurement type used in queries and titles, the
// measurement number, and the history count and buffer that Enter_History fills.
Rx_Test_State Rx_State;

namespace KR2270CTests {

using namespace Rx_Detail;

namespace {

// Object names of the panel controls Common_Start disables for the run; each one is looked up by
// Run_Controller::Set_Enabled_By_Name.
constexpr const char* Rx_Locked_Controls[] = {
    "optRxType_0", "optRxType_1",  "FixedPowerLevel", "Pktlength_0",  "Pktlength_1",  "Payload_0",
    "Payload_1",   "Preamble_0",   "Preamble_1",      "RxMeasTypeComboBox", "NumPkts", "PowerLevel_0",
    "PowerLevel_1", "txtDUTPower", "SSTab2",          "Startlevel",   "Stoplevel",    "Step",
    "Threshold",   "cmdRxAdvanced", "txtMACAddress_0", "txtMACAddress_1", "txtIFInterval_0", "txtIFInterval_1",
    "txtTxInterval", "cmdPathLoss_0", "cmdPathLoss_1", "cmdPathLoss_2", "cmdPathLoss_3"};

enum class Rx_Test { Fixed_Level, Search };

// Does nothing when no main form is attached, so the tests also run without a status bar.
void Set_Status_Panel(int number, const std::string& text, bool enabled = true) {
  if (!Run_Controller::Attached()) return;
  QLabel* panel = Run_Controller::Attached()->Status_Panel(number);
  panel->setText(QString::fromStdString(text));
  panel->setEnabled(enabled);
}

// This and the publishers below send nothing when Feed() returns null.
void Publish_Row(const Rx_Result_Row& row) {
  if (Rx_Result_Feed* feed = Feed()) emit feed->Result_Row(row);
}

void Clear_Results() {
  if (Rx_Result_Feed* feed = Feed()) emit feed->Results_Cleared(Rx_State.Rx_Meas_Type);
}

void Publish_History(bool mid_run) {
  if (Rx_Result_Feed* feed = Feed()) emit feed->History_Changed(History(mid_run));
}

// A run starts on empty plots that name the measurement and tell whether its
// results can be read back.
void Clear_Search_Plot() {
  if (Rx_Result_Feed* feed = Feed()) {
    emit feed->Labels_Changed(Plot_Labels());
    emit feed->Search_Cleared(Search_Axis());
  }
}

void Clear_History_Plot() {
  if (Rx_Result_Feed* feed = Feed()) {
    emit feed->Labels_Changed(Plot_Labels());
    emit feed->History_Changed(History(false));
  }
}

void Announce_Run_End() {
  if (Rx_Result_Feed* feed = Feed()) emit feed->Run_Finished();
}

// The MAC box's text; the record's address where the panel has no such box.
std::string DUT_MAC_Text() {
  auto* box = qobject_cast<QLineEdit*>(Control("txtMACAddress_0"));
  return box ? box->text().toStdString() : Test_Config.DUT_MAC_Address;
}

// Nothing ran, so the status bar reads as after any refused start rather than as a
// stopped run.
void Refuse_Start() {
  Run.Test_Idle = true;
  Run_Controller::Test_Finished();
}

// The checks and preparations both tests share; false when the run must not start
// (Test_Finished has run).
bool Common_Start(Rx_Test test) {
  // The checks run in this order: length, hex digits, then the PW3391A group bit. Each refusal
  // shows its message and goes through Refuse_Start before returning false.
  const std::string mac = DUT_MAC_Text();
  if (mac.size() != 12) {
    Ui().Message_Box("You must have 12 characters for the MAC address", "DUT Mac Address", Msg_Buttons::Ok,
                     Msg_Icon::Information);
    Refuse_Start();
    return false;
  }
  if (!Command_Values::Is_MAC_Address(mac)) {
    Ui().Message_Box(Command_Values::Mac_Digits_Text, "DUT Mac Address", Msg_Buttons::Ok, Msg_Icon::Information);
    Refuse_Start();
    return false;
  }
  if (PW3391A_In_Use() && MAC_Has_Group_Bit(mac)) {
    const std::string message =
        test == Rx_Test::Fixed_Level
            ? "The MAC address is invalid. Valid MAC Addresses for the PW3391A must have bit 0 of the first byte set "
              "to zero."
            : "PW3391A only supports Unicast packets.\r\n\r\nValid MAC Addresses for Unicast packets are\r\n"
              "specified by the first two digitals of the\r\nMAC Address being even.\r\n\r\n"
              "E.g. x0, x2, x4, x6, x8, xA, xC, xE";
    Ui().Message_Box(message, "Invalid MAC Address for PW3391A", Msg_Buttons::Ok, Msg_Icon::Information);
    Refuse_Start();
    return false;
  }
  // The address is stored only from an enabled box. In live mode it is sent to the instrument and
  // read back; otherwise only the configuration keeps it.
  if (auto* box = qobject_cast<QWidget*>(Control("txtMACAddress_0")); box && box->isEnabled()) {
    if (App.Operating_Mode == 1) {
      KR2270CSettings::Set_DUT_MAC_Address(mac);
      KR2270CSettings::Get_DUT_MAC_Address();
    } else {
      Test_Config.DUT_MAC_Address = mac;
    }
  }
  if (test == Rx_Test::Search) {
    // Equal start and stop leave nothing to search, so the run is refused before any plot is
    // touched.
    if (Test_Config.PER_Search_Start == Test_Config.PER_Search_Stop) {
      Ui().Message_Box("Invalid range specified.", "PER Search test", Msg_Buttons::Ok, Msg_Icon::None);
      Refuse_Start();
      return false;
    }
    Show_Rx_Plot(TestSetupForm::Sensitivity_Search_Tab);
    Clear_Search_Plot();
  }
  for (const char* name : Rx_Locked_Controls) Run_Controller::Set_Enabled_By_Name(name, false);
  return true;
}

// Reads the panel text on every pass, so a packet count or interval edited during a run sets the
// next measurement's time-out.
std::int32_t Reply_Timeout() { return Rx_Reply_Timeout(Control_Text("NumPkts"), Control_Text("txtTxInterval")); }

// One measurement: what it left in the table and for the search.
struct Meas_Outcome {
  bool Valid = false;   // a valid row was written
  float Value = 0.0f;   // its PER or FRR
  bool Level_Marked = false;
};

// An empty string for a missing field, so a short reply compares unequal to both "TRUE" and
// "FALSE".
std::string Field(const std::vector<std::string>& fields, std::size_t index) {
  return index < fields.size() ? fields[index] : std::string();
}

// Yes ends the run after clearing the instrument.
void Ask_To_Terminate(const std::string& title) {
  // No leaves Test_Idle unchanged, so the run goes on with its next pass.
  if (Ui().Message_Box("Invalid GPIB data received. Do you wish to terminate the test?", title, Msg_Buttons::Yes_No,
                       Msg_Icon::Warning) != Msg_Answer::Yes)
    return;
  GPIB_utils::Clear_Device();
  Run.Test_Idle = true;
}

Meas_Outcome Measure_At(Rx_Test test, float level, std::int32_t row_number, std::int32_t timeout_s) {
  const bool radio = PW3391A_In_Use();
  const std::int32_t started = Misc::Millisecond_Clock();
  std::vector<std::string> fields;
  Query_Result result = Query_Result::Failed;
  bool success = false;
  if (!radio) {
    int last_index = 0;
    // A stale abort flag from an earlier query must not cut this measurement short.
    Link.Abort_Requested = false;
    result = GPIB_utils::Query_Instrument(0, Link.GPIB_Address, "MEASCFG? 1,MEAS," + Rx_State.Rx_Meas_Type, fields,
                                          last_index, std::chrono::seconds(timeout_s), GPIB_utils::Mode_Measurement);
    success = result == Query_Result::Ok;
  } else {
    success = Run_PW3391A_Burst(Level_Text(level), Test_Config.Num_Packets, Test_Config.Packet_Length);
    fields = {"", "", "FALSE"};
  }
  // Covers the query or the whole burst; it goes into the row next to the time-out in
  // milliseconds.
  const std::int32_t elapsed = Misc::Millisecond_Clock() - started;

  Meas_Outcome outcome;
  const std::string& type = Rx_State.Rx_Meas_Type;
  if (!success) {
    // Only a failed or timed-out instrument query asks the user. Every other failure ends the run
    // below. For the fixed-level test with the radio, that failure is announced unless the run is
    // already idle.
    if (!radio && (result == Query_Result::Failed || result == Query_Result::Timed_Out)) {
      Ask_To_Terminate(type + (test == Rx_Test::Fixed_Level ? " Test results" : " Search test"));
      return outcome;
    }
    if (test == Rx_Test::Fixed_Level && radio && !Run.Test_Idle)
      Ui().Message_Box("Unable to Start PW3391A Tx Transmission. Terminating the test.", type + " Test results",
                       Msg_Buttons::Ok, Msg_Icon::None);
    Run.Test_Idle = true;
    return outcome;
  }

  // Status bit 2 calls for the measurement status read (level warnings and analysis status); bit 8
  // marks the level, and the table shows that level cell red and bold.
  const std::int16_t status = KR2270CSettings::Read_Instrument_Status();
  if (status & 2) Read_Meas_Status();
  outcome.Level_Marked = (status & 8) != 0;
  const std::string number = std::to_string(row_number);
  // A result needs all its fields; a short reply is as good as no result.
  const bool has_result = !radio && Field(fields, 2) == "TRUE" && fields.size() > 5;
  if (has_result) {
    // Columns are number, level, fields[3], fields[5], fields[4] and the time. For example, 5230
    // ms against an 8 s time-out reads "5230 [8000]". The PER or FRR value comes from fields[3]
    // after conversion to the user's decimal separator.
    Publish_Row({{number, Level_Text(level), fields[3], fields[5], fields[4],
                  std::to_string(elapsed) + " [" + std::to_string(timeout_s * 1000) + "]"},
                 outcome.Level_Marked});
    outcome.Valid = true;
    outcome.Value = static_cast<float>(Leading_Number(Globals::To_User_Decimal(fields[3])));
  } else if (Results_Unreadable()) {
    // A row with blank result cells and the packet count is written only for the radio or an
    // explicit "FALSE" reply; any other reply asks whether to terminate.
    if (radio || Field(fields, 2) == "FALSE")
      Publish_Row({{number, Level_Text(level), "", std::to_string(Test_Config.Num_Packets), "", std::to_string(elapsed)},
                   outcome.Level_Marked});
  } else {
    Ask_To_Terminate(type + " Test results");
  }
  return outcome;
}

// Every pass takes a slot of the history, so that the count never exceeds the
// capacity and slot i always belongs to measurement i + (number - count); a pass
// without a result leaves its slot at 0.
void Enter_History(float value) {
  // Example with capacity 3: the fourth pass arrives with count 4, so count becomes 3. Slots 1 and
  // 2 take the old slots 2 and 3, and slot 3 gets the value. Slot 1 now holds measurement 2 = 1 +
  // (4 - 3). Slots run from 1 to capacity.
  Rx_Test_State& s = Rx_State;
  const std::int16_t capacity = std::clamp<std::int16_t>(s.PER_Time_Buffer_Size, 1, Rx_Test_State::History_Storage);
  if (s.PER_Time_Count > capacity) {
    s.PER_Time_Count = capacity;
    for (int i = 1; i < capacity; ++i) s.PER_Time_Buffer[i] = s.PER_Time_Buffer[i + 1];
    s.PER_Time_Buffer[capacity] = value;
  } else {
    s.PER_Time_Buffer[s.PER_Time_Count] = value;
  }
}

// Puts the level saved before the run back into both power boxes and the instrument.
void Restore_Power_Level(float level) {
  const std::string text = Level_Text(level);
  for (const char* name : {"PowerLevel_0", "PowerLevel_1"})
    if (auto* box = qobject_cast<QLineEdit*>(Control(name))) box->setText(QString::fromStdString(text));
  KR2270CSettings::Set_Power_Level(text);
}

void Run_Live_Fixed_Level(std::int32_t run_mode) {
  Clear_Results();
  const float saved_level = Test_Config.Power_Level;
  // The instrument stays at the fixed level for the whole run; the level from before the run is
  // restored after the loop.
  KR2270CSettings::Set_Power_Level(Control_Text("FixedPowerLevel"));
  Set_Status_Panel(7, Rx_State.Rx_Meas_Type + " Fixed Level");
  GPIB_utils::Clear_Device();
  bool first_pass = true;
  while (!Run.Test_Idle) {
    // Both counters rise before the measurement, so the first row is numbered 1 and takes history
    // slot 1.
    ++Rx_State.PER_Meas_Number;
    ++Rx_State.PER_Time_Count;
    const Meas_Outcome outcome =
        Measure_At(Rx_Test::Fixed_Level, Test_Config.PER_Fixed_Level, Rx_State.PER_Meas_Number, Reply_Timeout());
    Enter_History(outcome.Valid ? outcome.Value : 0.0f);
    if (first_pass) {
      Show_Results_Table();
      first_pass = false;
    }
    // A single run ends after one pass. History is published mid-run only while the run goes on,
    // and pending settings edits are applied between passes.
    if (run_mode == Run_Controller::Run_Once) Run.Test_Idle = true;
    if (!Run.Test_Idle) Publish_History(true);
    Settings_Sync::Apply_Pending_Edits();
    Ui().Process_Events();
  }
  // The single run's only result is drawn here.
  Publish_History(false);
  Restore_Power_Level(saved_level);
}

// The next level of the search and whether the search is over.
bool Step_Level(float& level) {
  const auto& c = Test_Config;
  if (c.PER_Search_Start > c.PER_Search_Stop) {
    level -= c.PER_Search_Step;
    return level < c.PER_Search_Stop;
  }
  level += c.PER_Search_Step;
  return level > c.PER_Search_Stop;
}

// In PER mode the search ends once the result rises above the threshold. In FRR mode it ends once
// the result falls below it, and only with unicast chosen. last_result holds the latest valid
// result, or 0 before any.
bool Threshold_Crossed(float last_result) {
  const float threshold = static_cast<float>(Test_Config.PER_Search_Threshold);
  if (Rx_State.Rx_Is_PER) return last_result > threshold;
  return last_result < threshold && Shown_Settings().Rx_Unicast_Chosen();
}

void Run_Live_Search() {
  GPIB_utils::Clear_Device();
  float level = Test_Config.PER_Search_Start;
  Clear_Results();
  Set_Status_Panel(7, Rx_State.Rx_Meas_Type + " Sensitivity Search");
  const bool radio = PW3391A_In_Use();
  float last_result = 0.0f;
  std::int32_t row = 0;
  bool done = false;
  while (!done && !Run.Test_Idle) {
    if (!radio) {
      // Rounds the level to one decimal, e.g. -62.349 becomes -62.3, so repeated steps do not
      // drift in the level text sent to the instrument. The radio path takes the level through
      // Level_Text in Measure_At instead.
      level = static_cast<float>(std::round(level * 10.0f) / 10.0);
      KR2270CSettings::Set_Power_Level(Level_Text(level));
    }
    const Meas_Outcome outcome = Measure_At(Rx_Test::Search, level, ++row, Reply_Timeout());
    if (outcome.Valid) {
      // Only valid results become plot points and update last_result.
      if (Rx_Result_Feed* feed = Feed()) emit feed->Search_Point(level, outcome.Value);
      last_result = outcome.Value;
    }
    done = Step_Level(level);
    done = done || Threshold_Crossed(last_result);
    Ui().Process_Events();
  }
}

}  // namespace

// A refused start returns at once, because Common_Start has already called Test_Finished.
// Otherwise the counters and history reset before either the live or the simulated run.
void Run_PER_Fixed_Level(std::int32_t run_mode) {
  if (!Common_Start(Rx_Test::Fixed_Level)) return;
  Rx_State.PER_Meas_Number = 0;
  Rx_State.PER_Time_Count = 0;
  Rx_State.PER_Time_Buffer.fill(0.0f);
  Clear_History_Plot();
  if (App.Operating_Mode == 1)
    Run_Live_Fixed_Level(run_mode);
  else
    Run_Simulated_Fixed_Level(run_mode);
  Run_Controller::Test_Finished();
  Announce_Run_End();
}

void Run_PER_Search() {
  if (!Common_Start(Rx_Test::Search)) return;
  const float saved_level = Test_Config.Power_Level;
  if (App.Operating_Mode == 1)
    Run_Live_Search();
  else
    Play_Search_Sample();
  // The search can end by its range or threshold without Test_Idle being set, so the run is marked
  // idle here before Test_Finished.
  Run.Test_Idle = true;
  Run_Controller::Test_Finished();
  if (App.Operating_Mode == 1) Restore_Power_Level(saved_level);
  Announce_Run_End();
}

// Example: 1000 packets at interval 2 use the floor of 3, so t = 3000. floor(1.25 × 3000) / 1000 +
// 4 = 7.75, which rounds to 8 seconds.
std::int32_t Rx_Reply_Timeout(const std::string& num_packets_text, const std::string& tx_interval_text) {
  const double interval = Leading_Number(tx_interval_text);
  const double t = Leading_Number(num_packets_text) * (interval > 3 ? interval : 3);
  return static_cast<std::int32_t>(std::lround(std::floor(1.25 * t) / 1000.0 + 4.0));
}

// Reads the first two characters as a hex byte and tests bit 0. "01..." gives true and "02..."
// gives false. Text that is not two hex digits, such as "0G", gives false.
bool MAC_Has_Group_Bit(const std::string& mac_text) {
  if (mac_text.size() < 2) return false;
  const std::string first = mac_text.substr(0, 2);
  char* end = nullptr;
  const long byte = std::strtol(first.c_str(), &end, 16);
  return end == first.c_str() + 2 && (byte & 1) != 0;
}

}  // namespace KR2270CTests
