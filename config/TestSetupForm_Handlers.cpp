// What a choice in one of the panel's lists or a click on its buttons does: send
// it (or keep it pending while a test runs), read back what the instrument made of
// it, and bring the dependent lists and layouts in line.
#include "config/Settings_Dialogs.h"
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Sync.h"
#include "config/TestSetupForm_Internal.h"
#include "link/GPIB_utils.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QComboBox>
#include <QPushButton>

#include <cctype>

using namespace Panel_Detail;
namespace S = KR2270CSettings;

namespace {

// Mode 1 is the same test Rate_Text_Changed makes. Sends and read-backs below also need
// Connected().
bool Live() { return App.Operating_Mode == 1; }
bool Connected() { return Link.Instrument_Connected; }
// The list must not be null.
std::string Text_Of(const QComboBox* list) { return list->currentText().toStdString(); }

}  // namespace

// Index must be 0 or 1; the other member of the pair shows the same text. When the twin has no
// such entry, Show_Entry leaves it unchanged.
void TestSetupForm::Twin_Takes_Text(std::array<QComboBox*, 2>& twins, int index) {
  QComboBox* twin = twins[static_cast<std::size_t>(1 - index)];
  Show_Entry(twin, twins[static_cast<std::size_t>(index)]->currentText());
}

// Both mask menu items are enabled only for a DSSS signal. Measurement type 3 is not kept on a
// non-DSSS signal: it falls back to 0 and the spectral graphs are redrawn.
void TestSetupForm::Apply_Mask_Menu_Rule() {
  const bool dsss = Globals::Is_DSSS_Signal();
  Set_Enabled(Box_Id::MenuG1SP_SetupMask, dsss);
  Set_Enabled(Box_Id::MenuG2SP_SetupMask, dsss);
  if (!dsss && Test_Config.Spectral_Meas_Type == 3) {
    Test_Config.Spectral_Meas_Type = 0;
    Redraw_Spectral_Graphs();
  }
}

void TestSetupForm::cmbWLANstd_Click() {
  const std::string text = Text_Of(cmbWLANstd);
  // A text shorter than seven characters has no seventh character to take the standard code from.
  if (text.size() < 7) return;
  const Busy_Panel busy(this);
  // The code is the seventh character in upper case; for example, "802.11n (5 GHz)" gives "N", and
  // further down band "5GHZ".
  const std::string code(1, static_cast<char>(std::toupper(static_cast<unsigned char>(text[6]))));
  auto& config = Test_Config;

  // Each Set is followed by its Get, so Test_Config holds what the instrument took rather than
  // what was asked.
  const bool told_instrument = Live() && App.Firmware_Accepted;
  if (told_instrument) {
    S::Set_WLAN_Std(code);
    S::Get_WLAN_Std();
    if (code == "N") {
      if (config.Frame_Type != "Data") {
        S::Set_Frame_Type("Data");
        S::Get_Frame_Type();
        emit Update_Graphs_Requested();
      }
      if (cmbTestMode->currentText() != "Direct") {
        S::Set_Test_Mode("Direct");
        S::Get_Test_Mode();
      }
      // An entry naming neither band sends no band, and N_Freq_Band keeps its earlier value.
      const std::string band = text.find("2.4 GHz") != std::string::npos ? "2PT4GHZ"
                               : text.find("5 GHz") != std::string::npos   ? "5GHZ"
                                                                           : "";
      if (!band.empty()) {
        S::Set_N_Freq_Band(band);
        S::Get_N_Freq_Band();
      }
    }
  }
  config.WLAN_Std_Code = code;
  // Only B and G reset the indices and channel 6. Any other code keeps Std_Index and the channel
  // table from before.
  if (code == "B" || code == "G") {
    config.Std_Index = code == "B" ? 0 : 1;
    config.Channel_Table_Index = config.Std_Index;
    config.Channel = 6;
  }
  if (told_instrument) S::Get_Ref_Radio();
  // Uses N_Freq_Band as just read back. For example, N on 2.4 GHz or B or G gives band 0, and any
  // other code gives 1.
  config.Band_Index = (code == "B" || code == "G" || (code == "N" && config.N_Freq_Band == "2PT4GHZ")) ? 0 : 1;

  // Live: the instrument's values are read back first, and the lists are refilled from them. Rates
  // are shown in the user's decimal form.
  if (Live()) {
    Settings_Sync::Check_Config_Changes();
    if (Connected()) {
      S::Get_Channel();
      S::Get_Packet_Length();
      S::Get_Data_Rate();
      S::Get_N_Tx_Data_Rate();
      S::Get_Path_Loss_Tables();
    }
    Fill_Channel_And_Window_Lists(true);
    Update_Path_Loss_List();
    // For N, graphs were updated earlier, and only if the frame type had to be forced to Data.
    if (code != "N") emit Update_Graphs_Requested();
    Show_Entry(cmb11nDataRate, QString::fromStdString(Globals::To_User_Decimal(config.N_Tx_Data_Rate)));
    for (QComboBox* list : cmbDataRate) Show_Entry(list, QString::fromStdString(Globals::To_User_Decimal(config.Data_Rate)));
    Refresh_Ranges();
  } else {
    // Offline the defaults are set directly: channel 6, and rate "11" for Std_Index 0, "54"
    // otherwise. A code other than B or G uses whatever Std_Index it had.
    config.Channel = 6;
    config.Data_Rate = config.Std_Index != 0 ? "54" : "11";
    Globals::Update_Modulation_Params();
    for (QComboBox* list : cmbDataRate) Show_Entry(list, QString::fromStdString(config.Data_Rate));
    Fill_Channel_And_Window_Lists(true);
    Update_Path_Loss_List();
  }

  // These run in both branches, after the config holds the new standard, because the rate list,
  // limits, layout and tabs all read it.
  Fill_Data_Rate_List();
  Globals::Update_Packet_Length_Limits();
  emit Draw_Grid_Lines_Requested();
  Apply_Mask_Menu_Rule();
  if (code == "N")
    Switch_UI_to_n();
  else
    Switch_UI_to_bga();
  Config_Tabs();
  if (config.Meas_Mode == 1 && PW3391A_In_Use())
    Setup_PW3391A_Rx_Controls();
  else
    Setup_Rx_Controls();
}

// Config_Tabs runs before either mode is handled. Disconnected, only the config word is stored;
// connected, the mode is sent and read back, and the config follows from the read-back.
void TestSetupForm::cmbTestMode_Click() {
  const Busy_Panel busy(this);
  Config_Tabs();
  if (cmbTestMode->currentText() == "Network") {
    if (!Connected()) {
      Test_Config.Test_Mode = "NETWORK";
      return;
    }
    Cover_Tab(Covered_Tab::Signal_Generator, true);
    S::Set_Test_Mode("NETWORK");
    S::Get_Test_Mode();
    Settings_Sync::Check_Config_Changes();
    return;
  }
  if (!Connected()) {
    Test_Config.Test_Mode = "DIRECT";
    return;
  }
  Cover_Tab(Covered_Tab::Signal_Generator, false);
  // Direct needs Data frames, so the frame type is forced before the mode is sent.
  if (Test_Config.Frame_Type != "Data") {
    S::Set_Frame_Type("Data");
    S::Get_Frame_Type();
    emit Update_Graphs_Requested();
  }
  S::Set_Test_Mode("DIRECT");
  S::Get_Test_Mode();
  Settings_Sync::Check_Config_Changes();
}

void TestSetupForm::Channel_Click(int index) {
  const Busy_Panel busy(this);
  const std::string text = Text_Of(Channel[static_cast<std::size_t>(index)]);
  // During a test the choice is only marked pending, yet the twin list below still takes the text.
  if (!Run.Test_Idle) {
    Test_Config.Pending_Channel = true;
  } else {
    // "6, +1 (2447 MHz)": the channel, then its secondary channel's side.
    const std::int32_t signal_class = Globals::N_Signal_Class();
    const auto comma = text.find(',');
    // The offset is read only for signal class 2 or 4 and a text with a comma. For example, "6, +1
    // (2447 MHz)" at class 2 gives channel 6 and the number after the comma; at class 1 it gives
    // channel 6 and offset 0.
    const bool secondary = (signal_class == 2 || signal_class == 4) && comma != std::string::npos;
    const int offset = secondary ? Leading_Number(text.substr(comma + 1)) : 0;
    S::Choose_Channel(Leading_Number(text), static_cast<std::int16_t>(offset));
    // The ranges are those of the channel the instrument took.
    if (Connected()) Setup_Ranges();
  }
  Twin_Takes_Text(Channel, index);
}

// A change between DSSS and OFDM rates changes the windows and ranges on offer.
void TestSetupForm::After_Rate_Choice(bool switched) {
  // Without a switch the lists are still refilled, with the lighter refill; ranges are refreshed
  // only on a switch.
  Fill_Channel_And_Window_Lists(switched);
  Update_Path_Loss_List();
  if (switched) Refresh_Ranges();
  if (Live()) Settings_Sync::Check_Config_Changes();
  Apply_Mask_Menu_Rule();
}

void TestSetupForm::cmbDataRate_Click(int index) {
  const Busy_Panel busy(this);
  auto& config = Test_Config;
  bool taken = false;
  std::string old_rate;
  // Idle and live: the rate is sent only when connected, and Data_Rate changes only through the
  // read-back. Offline it is stored at once and the modulation parameters follow.
  if (Run.Test_Idle) {
    old_rate = config.Data_Rate;
    const std::string text = Text_Of(cmbDataRate[static_cast<std::size_t>(index)]);
    if (Live()) {
      if (Connected()) {
        S::Set_Data_Rate(text);
        S::Get_Data_Rate();
      }
    } else {
      config.Data_Rate = text;
      Globals::Update_Modulation_Params();
    }
    emit Draw_Grid_Lines_Requested();
    taken = true;
  } else {
    config.Pending_Data_Rate = true;
  }
  // Compares the rate before with Data_Rate after, so a live but disconnected choice never counts
  // as a switch. A pending choice never does either.
  const bool switched = taken && Is_DSSS_Rate(old_rate) != Is_DSSS_Rate(config.Data_Rate);
  After_Rate_Choice(switched);
  Twin_Takes_Text(cmbDataRate, index);
  if (config.Frame_Type == "ACK" && switched) emit Update_Graphs_Requested();
}

void TestSetupForm::cmb11nDataRate_Click() {
  const Busy_Panel busy(this);
  auto& config = Test_Config;
  bool taken = false;
  std::string old_rate;
  // The 802.11n rate is handled only when live: offline and idle, the choice changes neither the
  // config nor the instrument.
  if (Run.Test_Idle && Live()) {
    old_rate = config.N_Tx_Data_Rate;
    if (Connected()) {
      S::Set_N_Tx_Data_Rate(Text_Of(cmb11nDataRate));
      S::Get_N_Tx_Data_Rate();
    }
    emit Draw_Grid_Lines_Requested();
    taken = true;
  } else if (!Run.Test_Idle) {
    config.Pending_N_Tx_Data_Rate = true;
  }
  After_Rate_Choice(taken && Is_DSSS_Rate(old_rate) != Is_DSSS_Rate(config.N_Tx_Data_Rate));
}

void TestSetupForm::cmb11nMCSIndex_Click() {
  {
    const Busy_Panel busy(this);
    if (Live() && Connected()) {
      S::Set_N_MCS_Index(Text_Of(cmb11nMCSIndex));
      S::Get_N_MCS_Index();
    }
    Fill_Data_Rate_List();
    emit Draw_Grid_Lines_Requested();
  }
  Ui().Process_Events();
}

// The rest of a frame-format or bandwidth change: the channel table, the rates
// and the ranges all follow the frame.
void TestSetupForm::Follow_N_Frame() {
  Fill_Channel_And_Window_Lists(true);
  Update_Path_Loss_List();
  Refresh_Ranges();
  Fill_Data_Rate_List();
  emit Draw_Grid_Lines_Requested();
}

void TestSetupForm::cmb11nPPDUFormat_Click() {
  // Non-HT first drops a 40MHZ type to 20MHZ. Only HT Mixed enables the guard interval. An unknown
  // text sends nothing, but the format is still read back and the panel follows it.
  if (!Live() || !Connected()) return;
  const Busy_Panel busy(this);
  const QString text = cmb11nPPDUFormat->currentText();
  std::string word;
  if (text == "Non-HT") {
    if (Test_Config.N_PPDU_Type == "40MHZ") {
      S::Set_N_PPDU_Type("20MHZ");
      S::Get_N_PPDU_Type();
    }
    cmb11nGInterval->setEnabled(false);
    word = "NONHT";
  } else if (text == "HT Mixed") {
    cmb11nGInterval->setEnabled(true);
    word = "HTMF";
  } else if (text == "HT Greenfield") {
    cmb11nGInterval->setEnabled(false);
    word = "HTGF";
  }
  if (!word.empty()) S::Set_N_PPDU_Format(word);
  S::Get_N_PPDU_Format();
  Settings_Sync::Check_Config_Changes();
  // Which rate controls appear depends on the format as read back, not on the text chosen.
  Show_N_Rate_Controls(Test_Config.N_PPDU_Format == "NONHT");
  Follow_N_Frame();
}

void TestSetupForm::cmb11nPPDUType_Click() {
  if (!Live() || !Connected()) return;
  const Busy_Panel busy(this);
  const QString text = cmb11nPPDUType->currentText();
  std::string word;
  // Unknown text returns without sending. Only the exact "40MHZ" word, not the Upper, Lower or
  // Duplicate ones, calls Select_HT_Mixed under a Non-HT format.
  for (const auto& type : Ppdu_Type_Words)
    if (text == type.Text) word = type.Word;
  if (word.empty()) return;
  if (word == "40MHZ" && Test_Config.N_PPDU_Format == "NONHT") Select_HT_Mixed();
  S::Set_N_PPDU_Type(word);
  S::Get_N_PPDU_Type();
  Settings_Sync::Check_Config_Changes();
  PopulateMCSIndex();
  Follow_N_Frame();
}

void TestSetupForm::cmb11nGInterval_Click() {
  // Needs only a connection, not live mode; nothing is kept while disconnected.
  if (!Connected()) return;
  S::Set_N_Guard_Interval(Text_Of(cmb11nGInterval));
  S::Get_N_Guard_Interval();
}

void TestSetupForm::cmd11nInfo_Click() {
  // Disconnected, the last values read are shown. "16QAM" and "64QAM" get a hyphen; any other
  // modulation word is shown as stored.
  if (Connected()) S::Get_N_Info();
  std::string modulation = Test_Config.N_Info_Modulation;
  if (modulation == "16QAM") modulation = "16-QAM";
  if (modulation == "64QAM") modulation = "64-QAM";
  Ui().Message_Box("Modulation: " + modulation + "\n\nCoding Rate: " + Test_Config.N_Info_Coding_Rate +
                       "\n\nData Rate: " + Test_Config.N_Info_Rate + " Mbps",
                   "802.11n HT Configuration", Msg_Buttons::Ok, Msg_Icon::Information);
}

// During a test only the pending flag is set. With no entry chosen (index -1), the stored index
// stays. The index is stored before the connection check, since Set_Range takes no value and is
// sent only when connected.
void TestSetupForm::Range_Click() {
  if (!Run.Test_Idle) {
    Test_Config.Pending_Range = true;
    return;
  }
  if (Range->currentIndex() >= 0) Test_Config.Range_Index = Range->currentIndex();
  if (!Connected()) return;
  S::Set_Range();
  S::Get_Range();
}

// Same pattern as Preamble_Click: idle and disconnected sends nothing, but the twin still takes
// the text.
void TestSetupForm::Payload_Click(int index) {
  if (!Run.Test_Idle) {
    Test_Config.Pending_Payload = true;
  } else if (Connected()) {
    S::Set_Payload(Text_Of(Payload[static_cast<std::size_t>(index)]));
    S::Get_Payload();
  }
  Twin_Takes_Text(Payload, index);
}

void TestSetupForm::Preamble_Click(int index) {
  if (!Run.Test_Idle) {
    Test_Config.Pending_Preamble = true;
  } else if (Connected()) {
    S::Set_Preamble(Text_Of(Preamble[static_cast<std::size_t>(index)]));
    S::Get_Preamble();
  }
  Twin_Takes_Text(Preamble, index);
}

void TestSetupForm::cmdAutoConfig_Click() {
  if (!Connected()) return;
  // A failed send stops here, and no setting is read back.
  if (!GPIB_utils::Send_Command(0, Link.GPIB_Address, "MEASCFG 1,AUTOCFG")) return;
  if (Test_Config.Transmission_Type != "Framed") {
    // A continuous signal has no burst to trigger on.
    Select_Item(Box_Id::TrigSource, "Free Run");
    S::Set_Trigger();
  }
  // Everything auto-configuration may have changed is read back; the gate times then go out from
  // the config those reads filled.
  S::Get_Capture_Pretrigger();
  S::Get_Profile_Capture("POWER");
  S::Get_Gate(1);
  S::Get_Gate(2);
  S::Get_Trigger();
  S::Get_DUT_Power();
  S::Get_Range();
  const auto& config = Test_Config;
  emit Update_Gate_Times_Requested(1, config.Gate1_Start, config.Gate1_Stop);
  emit Update_Gate_Times_Requested(2, config.Gate2_Start, config.Gate2_Stop);
  emit Update_PP_Requested();
}

void TestSetupForm::cmdTxChar_Click() {
  dialogs_->Open_Tx_Characteristics();
  // The flag is cleared whether or not graphs were updated, so a disconnected change is not
  // redrawn later.
  if (!Test_Config.Frame_Type_Changed) return;
  if (Connected()) emit Update_Graphs_Requested();
  Test_Config.Frame_Type_Changed = false;
}

bool TestSetupForm::Choose_Internal_Ref_Radio() { return dialogs_->Choose_Internal_Ref_Radio(); }
