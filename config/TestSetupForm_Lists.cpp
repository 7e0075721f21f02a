// The lists the panel builds from the reference tables and the instrument's
// ranges: channels, result windows, data rates, MCS indexes, input ranges.
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Dialogs.h"
#include "config/TestSetupForm_Internal.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QComboBox>


using namespace Panel_Detail;
namespace S = KR2270CSettings;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// " (lower to upper dBm)" for a range of the list, or nothing when the channel's
// entry does not hold that range.
std::string Levels(const std::vector<Level_Range>& ranges, int lower_of, int upper_of) {
  // Positions count from 1; a position under 1 or past the end gives an empty string. For example,
  // with three entries, Levels(r, 1, 3) spans r[0].Lower to r[2].Upper, while Levels(r, 1, 4)
  // gives nothing.
  if (lower_of < 1 || upper_of < 1 || static_cast<std::size_t>(std::max(lower_of, upper_of)) > ranges.size())
    return {};
  return " (" + Globals::User_Number_Text(ranges[static_cast<std::size_t>(lower_of - 1)].Lower) + " to " +
         Globals::User_Number_Text(ranges[static_cast<std::size_t>(upper_of - 1)].Upper) + " dBm)";
}

}  // namespace

// Rebuilds both channel lists from the channel table in force and passes the same texts to the
// path loss dialog. With rebuild_windows it also refills the three result-window lists and puts
// each slot at its default position.
void TestSetupForm::Fill_Channel_And_Window_Lists(bool rebuild_windows) {
  auto& config = Test_Config;
  if (App.Operating_Mode == 1 && Link.Instrument_Connected) S::Get_Channel();

  const auto& tables = Globals::Tables();
  const bool n_standard = config.Std_Index == 3;
  // The standard code sets the count: 14 for B and G, 35 for A, and for N a value taken from
  // N_Channel_Counts at N_Table_Index. Any other code keeps the previous count.
  if (config.WLAN_Std_Code == "B" || config.WLAN_Std_Code == "G")
    config.Channel_Count = 14;
  else if (config.WLAN_Std_Code == "A")
    config.Channel_Count = 35;
  else if (config.WLAN_Std_Code == "N")
    config.Channel_Count = tables.N_Channel_Counts[static_cast<std::size_t>(config.N_Table_Index)];

  QStringList texts;
  std::vector<std::string> path_loss_texts;
  if (config.Channel_Table_Index >= 0 && config.Channel_Table_Index < Globals::Channel_Table_Count) {
    const auto& table = tables.Channel_Tables[static_cast<std::size_t>(config.Channel_Table_Index)];
    // The list length is the smaller of the table size and the count; a negative count gives an
    // empty list, and so does a table index out of range.
    const std::size_t count = std::min(table.size(), static_cast<std::size_t>(std::max(config.Channel_Count, 0)));
    for (std::size_t entry = 0; entry < count; ++entry) {
      const auto& channel = table[entry];
      // Only standard index 3 puts the secondary offset into the channel text; the others pass 0.
      const std::string text =
          Globals::Channel_List_Text(config.Std_Index, channel.Channel, n_standard ? channel.Offset : 0);
      texts << Q(text);
      path_loss_texts.push_back(text);
    }
  }
  // The shown entry is built by the same call from the stored channel, so its text matches the
  // list entry for that channel.
  const QString shown =
      Q(Globals::Channel_List_Text(config.Std_Index, config.Channel, n_standard ? config.Secondary_Channel : 0));
  Refill(Channel[0], texts);
  Show_Entry(Channel[0], shown);
  // The generator offers no 802.11n signal: its list keeps the last legacy table.
  if (!n_standard) {
    Refill(Channel[1], texts);
    Show_Entry(Channel[1], shown);
  }
  // Without a dialogs object, the path loss channel list is not updated; UpdatePLLED still runs.
  if (dialogs_) dialogs_->Set_Path_Loss_Channels(path_loss_texts);
  UpdatePLLED();

  if (!rebuild_windows) return;
  const auto& names = tables.Window_Names;
  // loading is set while the window lists are refilled and then restored, so a nested call keeps
  // the caller's value. The click for slot 0 is emitted only when no outer load is running. Each
  // item carries its window type as item data.
  const bool was_loading = loading;
  loading = true;
  for (auto* list : cmbWindow) {
    list->clear();
    for (const auto type : Globals::Offered_Windows())
      list->addItem(Q(names[static_cast<std::size_t>(type)]), type);
  }
  const auto positions = Default_Slot_Positions();
  for (int i = 0; i < 3; ++i) {
    cmbWindow[i]->setCurrentIndex(positions[i]);
    config.Window_Slots[i] = Window_Type_Of_Slot(i);
  }
  loading = was_loading;
  if (!loading) emit cmbWindow_Click(0);
}

// In 802.11n with operating mode 1, only the 11n rate list is filled, and only for the NONHT
// format; other formats leave it empty. Otherwise, every legacy rate that the availability table
// allows for the current channel table goes into both data rate lists.
void TestSetupForm::Fill_Data_Rate_List() {
  const auto& config = Test_Config;
  if (config.Std_Index == 3 && App.Operating_Mode == 1) {
    QStringList rates;
    if (config.N_PPDU_Format == "NONHT") {
      // The 40MHZD type or the 5 GHz band drops rate codes 0 to 3, so the list starts at code 4.
      const bool all_codes = config.N_PPDU_Type != "40MHZD" && config.N_Freq_Band != "5GHZ";
      for (int code = all_codes ? 0 : 4; code < Globals::Legacy_Rate_Count; ++code) rates << Q(Globals::Rate_Code_Text(code));
    }
    Refill(cmb11nDataRate, rates);
    if (Link.Instrument_Connected) S::Get_N_Tx_Data_Rate();
    // The stored rate is shown in the user's decimal form, after being read from the instrument
    // when connected.
    Show_Entry(cmb11nDataRate, Q(Globals::To_User_Decimal(Test_Config.N_Tx_Data_Rate)));
    return;
  }
  QStringList rates;
  const auto& availability = Globals::Tables().Rate_Availability;
  if (config.Channel_Table_Index >= 0 && config.Channel_Table_Index < Globals::Channel_Table_Count)
    for (int code = 0; code < Globals::Legacy_Rate_Count; ++code)
      if (availability[static_cast<std::size_t>(code)][static_cast<std::size_t>(config.Channel_Table_Index)])
        rates << Q(Globals::Rate_Code_Text(code));
  for (QComboBox* list : cmbDataRate) {
    Refill(list, rates);
    Show_Entry(list, Q(Globals::To_User_Decimal(config.Data_Rate)));
  }
}

void TestSetupForm::PopulateMCSIndex() {
  if (Test_Config.N_PPDU_Type == "40MHZD") {
    // The duplicate format has one index of its own; the instrument is not asked.
    Refill(cmb11nMCSIndex, {"32"});
    cmb11nMCSIndex->setCurrentIndex(0);
    return;
  }
  // Other types offer indexes 0 to 7. The stored index, read back first when connected, is shown.
  Refill(cmb11nMCSIndex, {"0", "1", "2", "3", "4", "5", "6", "7"});
  if (Link.Instrument_Connected) S::Get_N_MCS_Index();
  Show_Entry(cmb11nMCSIndex, Q(Test_Config.N_MCS_Index));
}

// Builds the input range list for the current channel, and does so only in operating mode 1. Each
// fixed range is followed by its level span when the channel's range entry has one, and the two
// auto ranges come last.
void TestSetupForm::Setup_Ranges() {
  if (App.Operating_Mode != 1) return;
  const auto& config = Test_Config;
  const auto entry = Globals::Find_Channel_Entry(config.Channel_Table_Index, config.Channel);
  // If the channel is not in its table, or lies past the channel count, the list is kept and a
  // message is shown.
  if (!entry || static_cast<std::int32_t>(*entry) >= config.Channel_Count) {
    Ui().Message_Box("Range list is not updated for this channel", "Range Setup", Msg_Buttons::Ok, Msg_Icon::None);
    return;
  }
  static const std::vector<Level_Range> none;
  // A channel position past the range table uses an empty list, so every entry is shown without
  // levels.
  const auto& ranges = *entry < config.Range_Table.size() ? config.Range_Table[*entry] : none;
  const bool six = config.Range_Count == 6;
  QStringList texts;
  for (int n = 1; n <= config.Range_Count; ++n) {
    // With six ranges every range has a low variant after it: 1, 1 Low, 2, 2 Low, ...
    const std::string name = six ? std::to_string((n + 1) / 2) + (n % 2 == 0 ? " Low" : "") : std::to_string(n);
    texts << Q("Range " + name + Levels(ranges, n, n));
  }
  // Auto low spans the lower level of range 1 to the upper level of range 2, or of range 4 with
  // six ranges. Auto high runs to range 3, or to range 6 with six ranges.
  texts << Q("Auto range low" + Levels(ranges, 1, six ? 4 : 2));
  texts << Q("Auto range high" + Levels(ranges, 1, six ? 6 : 3));
  Refill(Range, texts);
  // Range_Index counts over the fixed ranges first and then the two auto entries.
  Range->setCurrentIndex(config.Range_Index);
}

// Reads the ranges from the instrument when connected; otherwise the stored table is used.
void TestSetupForm::Refresh_Ranges() {
  if (Link.Instrument_Connected) S::Get_Ranges();
  Setup_Ranges();
}
