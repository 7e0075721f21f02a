// Edits held back while a test ran, or typed without Enter, go out before the next
// test and between the cycles of a running one, in a fixed order.
#include "config/KR2270CSettings.h"
#include "config/Settings_Display.h"
#include "config/Settings_Sync.h"
#include "link/Link_State.h"

#include <cstdlib>
#include <string>

namespace Settings_Sync {
namespace {

namespace S = KR2270CSettings;
using Flag = bool Test_Configuration::*;

// Presses Enter in the flag's box when the flag is set; true when the value stayed
// invalid (the box has said why and keeps its flag).
bool Confirm_If_Pending(Flag flag) {
  if (!(Test_Config.*flag)) return false;
  if (!Shown_Settings().Confirm_Edit(flag)) return true;
  Test_Config.*flag = false;
  return false;
}

// Sends through `send` when the flag is set and a link is up; clears the flag.
template <typename Send>
void Send_If_Pending(Flag flag, Send send) {
  if (!(Test_Config.*flag)) return;
  if (Link.Instrument_Connected) send();
  Test_Config.*flag = false;
}

// From the percentages on, sends do not look at the link: they are only reached in
// live mode, where a lost link is reported by the command layer itself.
template <typename Send>
void Send_Live_If_Pending(Flag flag, Send send) {
  if (!(Test_Config.*flag)) return;
  send();
  Test_Config.*flag = false;
}

std::string Box(Box_Id box) { return Shown_Settings().Box_Text(box); }

bool Apply_Panel_Edits() {
  bool invalid = false;
  Send_If_Pending(&Test_Configuration::Pending_Channel, [] {
    S::Choose_Channel(std::atoi(Box(Box_Id::Channel_0).c_str()), 0);
    Shown_Settings().Setup_Ranges();
  });
  Send_If_Pending(&Test_Configuration::Pending_Rx_Packet_Type, [] {
    S::Set_Rx_Packet_Type(Shown_Settings().Rx_Unicast_Chosen() ? "Unicast" : "Broadcast");
    S::Get_Rx_Packet_Type();
  });
  invalid |= Confirm_If_Pending(&Test_Configuration::Pending_Packet_Length);
  Send_If_Pending(&Test_Configuration::Pending_Preamble, [] {
    S::Set_Preamble(Box(Box_Id::Preamble_0));
    S::Get_Preamble();
  });
  Send_If_Pending(&Test_Configuration::Pending_Payload, [] {
    S::Set_Payload(Box(Box_Id::Payload_0));
    S::Get_Payload();
  });
  Send_If_Pending(&Test_Configuration::Pending_Data_Rate, [] {
    S::Set_Data_Rate(Box(Box_Id::cmbDataRate_0));
    S::Get_Data_Rate();
  });
  for (Flag flag : {&Test_Configuration::Pending_Num_Packets, &Test_Configuration::Pending_Power_Level,
                    &Test_Configuration::Pending_DUT_Power, &Test_Configuration::Pending_PER_Fixed_Level,
                    &Test_Configuration::Pending_PER_Search_Start, &Test_Configuration::Pending_PER_Search_Stop,
                    &Test_Configuration::Pending_PER_Search_Step, &Test_Configuration::Pending_PER_Search_Threshold})
    invalid |= Confirm_If_Pending(flag);
  Send_If_Pending(&Test_Configuration::Pending_Range, [] {
    S::Set_Range();
    S::Get_Range();
  });
  invalid |= Confirm_If_Pending(&Test_Configuration::Pending_Trigger);
  return invalid;
}

bool Apply_Capture_Edits() {
  const bool pretrigger = Test_Config.Pending_Capture_Pretrigger;
  const bool width = Test_Config.Pending_Capture_Width;
  if (!pretrigger && !width) return false;
  // Both boxes go together into one capture command, so neither may be left invalid.
  const bool invalid = Confirm_If_Pending(&Test_Configuration::Pending_Capture_Pretrigger) |
                       Confirm_If_Pending(&Test_Configuration::Pending_Capture_Width);
  if (!invalid && Link.Instrument_Connected) {
    S::Set_Capture_Width("POWER");
    S::Get_Profile_Capture("POWER");
  }
  return invalid;
}

void Apply_Analysis_Edits() {
  Send_If_Pending(&Test_Configuration::Pending_Dither, [] {
    S::Set_Dither(Test_Config.Dither_Mode);
    S::Get_Dither();
  });
  Send_If_Pending(&Test_Configuration::Pending_Gate1, [] { S::Set_Gate(1); });
  Send_If_Pending(&Test_Configuration::Pending_Gate2, [] { S::Set_Gate(2); });
}

void Apply_Live_Edits() {
  const auto& c = Test_Config;
  Send_Live_If_Pending(&Test_Configuration::Pending_OBW_Percentage, [&] { S::Set_OBW_Percentage(c.OBW_Percent); });
  Send_Live_If_Pending(&Test_Configuration::Pending_CCDF_Percentage,
                       [&] { S::Set_CCDF_Percentage(c.CCDF_Percentage); });
  Send_Live_If_Pending(&Test_Configuration::Pending_DUT_IP, [&] { S::Set_DUT_IP(c.DUT_IP_Address); });
  Send_Live_If_Pending(&Test_Configuration::Pending_Base_IP,
                       [&] { S::Set_IP_Parameters(c.Base_IP_Address, c.Base_Subnet_Mask); });
  Send_Live_If_Pending(&Test_Configuration::Pending_Pilot_Tracking,
                       [&] { S::Set_Pilot_Tracking(c.Pending_Pilot_Tracking_Choice); });
  Send_Live_If_Pending(&Test_Configuration::Pending_Channel_Estimation,
                       [&] { S::Set_Channel_Estimation(c.Pending_Channel_Estimation_Choice); });
  Send_Live_If_Pending(&Test_Configuration::Pending_Tx_Interval, [&] { S::Set_Tx_Interval(c.Tx_Interval); });
  Send_Live_If_Pending(&Test_Configuration::Pending_N_PPDU_Format, [&] { S::Set_N_PPDU_Format(c.N_PPDU_Format); });
  Send_Live_If_Pending(&Test_Configuration::Pending_N_PPDU_Type, [&] { S::Set_N_PPDU_Type(c.N_PPDU_Type); });
  Send_Live_If_Pending(&Test_Configuration::Pending_N_MCS_Index, [&] { S::Set_N_MCS_Index(c.N_MCS_Index); });
  Send_Live_If_Pending(&Test_Configuration::Pending_N_Tx_Data_Rate,
                       [&] { S::Set_N_Tx_Data_Rate(c.N_Tx_Data_Rate); });
  Send_Live_If_Pending(&Test_Configuration::Pending_N_Freq_Band, [&] { S::Set_N_Freq_Band(c.N_Freq_Band); });
  Send_Live_If_Pending(&Test_Configuration::Pending_N_Guard_Interval,
                       [&] { S::Set_N_Guard_Interval(c.N_Guard_Interval); });
  Send_Live_If_Pending(&Test_Configuration::Pending_N_Preamble, [&] { S::Set_N_Preamble(c.N_Preamble); });
}

}  // namespace

bool Apply_Pending_Edits() {
  if (App.Operating_Mode != 1) return false;
  bool invalid = Apply_Panel_Edits();
  invalid |= Apply_Capture_Edits();
  invalid |= Confirm_If_Pending(&Test_Configuration::Pending_Averaging);
  Apply_Analysis_Edits();
  Apply_Live_Edits();
  return invalid;
}

}  // namespace Settings_Sync
