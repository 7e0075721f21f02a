#include "config/Settings_Sync.h"

#include "config/KR2270CSettings.h"
#include "config/Dut_Radio.h"
#include "config/Settings_Display.h"
#include "link/GPIB_utils.h"
#include "link/GpibPort.h"
#include "link/Instrument_Errors.h"
#include "link/Measurement_Status_Check.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <string>
#include <vector>

namespace Settings_Sync {
namespace {

namespace S = KR2270CSettings;

// The NI-488.2 library's ERR bit in the status word of the last call.
constexpr std::uint16_t Gpib_Err_Bit = 0x8000;

// After a failed bus call the remaining queries would only time out one by one, so
// they are skipped; VISA reports failures per call and never leaves this set.
bool Bus_Failed() {
  return Link.Remote_Interface == Remote_Interface::Gpib && (Gpib.Gpib_Status & Gpib_Err_Bit) != 0;
}

// How long a full read-back may take: far beyond a healthy instrument (a few
// seconds), short of anyone's patience with one that answers each query slowly.
constexpr std::int64_t Read_Limit_Ms = 60000;
// About the number of steps of a full read-back, for the progress bar.
constexpr int Expected_Steps = 100;

enum class Read_End { Running, Cancelled, Too_Slow };

// The read-back in progress.
struct Read_Watch {
  std::int64_t Started_Ms = 0;
  int Steps = 0;
  Read_End End = Read_End::Running;
} Watch;

// False once the user has cancelled the read-back or it has run out of time; the
// progress window moves on and a Cancel click gets through between the steps.
bool Read_Going_On() {
  if (Watch.End != Read_End::Running) return false;
  Ui().Show_Progress("Reading Settings", "Reading the instrument's settings", std::min(Watch.Steps, Expected_Steps),
                     Expected_Steps);
  Ui().Process_Events();
  if (Ui().Progress_Cancelled())
    Watch.End = Read_End::Cancelled;
  else if (Ui().Monotonic_Ms() - Watch.Started_Ms > Read_Limit_Ms)
    Watch.End = Read_End::Too_Slow;
  return Watch.End == Read_End::Running;
}

// Runs each query step unless the bus has failed or the read-back has stopped.
void Query_Steps(std::initializer_list<void (*)()> steps) {
  for (auto* step : steps) {
    if (Bus_Failed() || !Read_Going_On()) continue;
    step();
    ++Watch.Steps;
  }
}

// Says why a read-back stopped early; true when it did not.
bool Read_Completed() {
  Ui().Hide_Progress();
  if (Watch.End == Read_End::Running) return true;
  Ui().Message_Box(Watch.End == Read_End::Cancelled
                       ? "Reading the instrument's settings was cancelled.\n\nThe panel may not show what the "
                         "instrument holds."
                       : "The instrument took too long to report its settings, so they were not all read.\n\n"
                         "The panel may not show what the instrument holds.",
                   "Reading Settings", Msg_Buttons::Ok, Msg_Icon::Warning);
  return false;
}

void Read_Identity_Independent_Settings() {
  Query_Steps({S::Get_LAN_Mode, S::Get_LAN_Config, S::Get_LAN_Address});
  if (App.Firmware_Accepted) Query_Steps({S::Get_WLAN_Std});
  Query_Steps({S::Get_Channel, S::Get_Frame_Type, S::Get_Data_Rate});

  // The lists depend on the standard just read, whatever the bus did.
  Shown_Settings().Fill_Channel_And_Window_Lists();
  Shown_Settings().Fill_Data_Rate_List();
}

void Read_Test_Settings() {
  Query_Steps({S::Get_Test_Mode, [] { S::Get_Meas_Mode(); }, S::Get_Power_Level, S::Get_Preamble,
               S::Get_Rx_Packet_Type, S::Get_Packet_Length, S::Get_Payload, S::Get_Beacon_Interval,
               S::Get_Driver_Config, S::Get_Country_State, S::Get_Country_Region});
  Query_Steps({[] { S::Get_Country_Info(0); }, [] { S::Get_Country_Info(1); }, [] { S::Get_Country_Info(2); },
               [] { S::Get_Country_Info(3); }});

  Query_Steps({S::Get_Num_Packets, S::Get_DUT_Power, S::Get_Trigger, S::Get_Ranges});
  Shown_Settings().Setup_Ranges();
  Query_Steps({S::Get_Range});
  Shown_Settings().Setup_TrigSource_Dialog();
  Query_Steps({[] { S::Get_Gate(1); }, [] { S::Get_Gate(2); }, S::Get_Capture_Pretrigger,
               [] { S::Get_Profile_Capture("POWER"); }, S::Get_Averaging, S::Get_RF_Optimization,
               S::Get_SigGen_Mode, S::Get_Dither, S::Get_OBW_Percentage});
  if (App.Firmware_Accepted) Query_Steps({S::Get_CCDF_Percentage});

  Query_Steps({S::Get_DUT_IP, S::Get_IP_Parameters, S::Get_Network_Type, S::Get_Operational_Rate_Set,
               S::Get_IP_Properties_Mode, S::Get_Path_Loss_State, S::Get_Tx_Interval, S::Get_IF_Interval,
               S::Get_PL_Interval});
  Query_Steps({[] { S::Get_Mask_Limits(2); }, [] { S::Get_Mask_Limits(3); }, [] { S::Get_Mask_Limits(4); },
               [] { S::Get_Mask_Limits(5); }});
  // Always asked, even after a bus error: a failed read stores 0, no mask selected.
  Test_Config.Spectral_Mask_Selection = S::Get_Spectral_Mask_Selection();

  Query_Steps({S::Get_Path_Loss_Tables, S::Get_10MHz_Reference, [] { S::Get_Ref_Radio(); },
               S::Get_DUT_MAC_Address, S::Get_SSID, [] { Current_Measurement_Status_Check().Read_Meas_Status(); },
               S::Get_Pilot_Tracking, S::Get_Flatness_Limits, S::Read_Self_Test});
  if (Test_Config.DSSS_Filter_Available) Query_Steps({S::Get_DSSS_Filter});
  Query_Steps({S::Get_EVM_Chip_Clock, S::Get_EVM_Symbol_Clock, S::Get_EVM_Chips, S::Get_EVM_Symbols,
               S::Get_EVM_Auto_Config, S::Get_Channel_Estimation, S::Get_EVM_DSSS_Method});

  if (DUT_Radio().Current_State() == Dut_Radio::State::Disconnected) DUT_Radio().Connect();
  Show_DUT_Radio_Status();
}

void Lay_Out_Windows() {
  Globals::Update_Modulation_Params();
  Settings_Display& windows = Shown_Settings();
  windows.Draw_Grid_Lines();
  windows.Apply_Numeric_Results_Only();
  windows.Update_Ref_Radio_Controls();
  windows.Update_Graphs();
}

void Clear_Pending_Edits() {
  for (const auto& pending : Globals::Pending_Edit_Flags()) {
    // These two are edited in dialogs that stay open across a refresh.
    if (pending.Flag == &Test_Configuration::Pending_OBW_Percentage ||
        pending.Flag == &Test_Configuration::Pending_CCDF_Percentage)
      continue;
    Test_Config.*pending.Flag = false;
  }
}

bool Read_Everything() {
  bool completed = true;
  if (!Link.Instrument_Connected) {
    // Without an instrument to ask, the default masks are in force, DSSS mask 1 chosen.
    Test_Config.Spectral_Mask_Selection = 1;
    Shown_Settings().Setup_Spectral_Masks();
  } else {
    App.Requesting_Settings = true;
    Watch = Read_Watch{Ui().Monotonic_Ms()};
    Read_Identity_Independent_Settings();
    Read_Test_Settings();
    completed = Read_Completed();
    Lay_Out_Windows();
    if (completed) Show_Instrument_Errors();
  }
  Clear_Pending_Edits();
  App.Requesting_Settings = false;
  App.Power_Profile_Zoom = Zoom_Range{};
  return completed;
}

}  // namespace

bool Request_All_Settings() {
  Busy_Cursor_Scope busy;
  Ui().Process_Events();
  try {
    return Read_Everything();
  } catch (const std::exception& error) {
    // Controls set from replies must send again after a failed refresh; the pending
    // edits stay, so nothing the user typed is lost.
    App.Requesting_Settings = false;
    Ui().Hide_Progress();
    Ui().Message_Box(error.what(), "Req All Settings Error", Msg_Buttons::Ok, Msg_Icon::Warning);
    return false;
  }
}

void Check_Config_Changes() {
  std::vector<std::string> reply;
  int last_index = 0;
  if (GPIB_utils::Query_Instrument(0, Link.GPIB_Address, "MEASCFG? 1, CFGCHG", reply, last_index,
                                   std::chrono::seconds(20), GPIB_utils::Mode_Read_At_Once) != Query_Result::Ok)
    return;
  if (!reply.empty() && reply[0] == "CFGCHG" && reply.size() > 2) {
    static const std::vector<std::vector<void (*)()>> by_flag = {
        {S::Get_Packet_Length},
        {S::Get_WLAN_Std},
        {S::Get_Data_Rate, S::Get_N_Tx_Data_Rate},
        {S::Get_Channel},
        {S::Get_SSID},
        {S::Get_Preamble, S::Get_N_Preamble},
        {S::Get_N_PPDU_Type},
        {S::Get_N_MCS_Index},
        {S::Get_Test_Mode},
        {S::Get_Frame_Type},
    };
    const std::string& flags = reply[2];
    for (std::size_t flag = 0; flag < by_flag.size() && flag < flags.size(); ++flag)
      if (flags[flag] == '1')
        for (auto* reread : by_flag[flag]) reread();
  }
  Globals::Update_Packet_Length_Limits();
}

}  // namespace Settings_Sync
