#include "execution/Signal_Generator.h"

#include "config/Edit_Box_Rules.h"
#include "config/Edit_Boxes.h"
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Remote_Tab.h"
#include "config/Settings_Sync.h"
#include "config/TestSetupForm.h"
#include "config/TestSetupForm_Internal.h"
#include "execution/MainForm.h"
#include "execution/Run_Controller.h"
#include "execution/Run_Controller_Internal.h"
#include "execution/Rx_Internal.h"
#include "execution/Rx_Tests.h"
#include "link/Link_Loss.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <array>

namespace Signal_Generator {
namespace {

namespace S = KR2270CSettings;
using Edit_Boxes::Verdict;

struct Tx_Mode {
  const char* Standard;
  const char* Word;
};

// By option: the standard the mode transmits in and the instrument's mode word.
constexpr std::array<Tx_Mode, 9> Tx_Modes{{{"802.11b", "CW"},
                                           {"802.11a", "CW"},
                                           {"802.11b", "CM"},
                                           {"802.11b", "CF"},
                                           {"802.11g", "CM"},
                                           {"802.11g", "CF"},
                                           {"802.11a", "CM"},
                                           {"802.11a", "CF"},
                                           {"802.11b", "CS"}}};
constexpr int Carrier_Suppression = 8;

constexpr double Lowest_Rx_Level = -110.0;
constexpr double Highest_Rx_Level = 0.0;

// The instrument said it transmits.
bool transmitting = false;
// The last level the box accepted: put back when a typed one is refused.
float accepted_rx_level = -50.0f;
// "Set DUT Rx Level" lets window events run while the level settles; a second
// press meanwhile would start a second levelling inside the first.
bool levelling = false;

TestSetupForm* Panel() { return KR2270CTests::Rx_Detail::Panel(); }

template <typename Widget = QWidget>
Widget* Control(const char* name) {
  return qobject_cast<Widget*>(KR2270CTests::Rx_Detail::Control(name));
}

void Set_Panel_7(const char* text) {
  if (MainForm* form = Run_Controller::Attached()) form->Status_Panel(7)->setText(text);
}

Verdict Check_Rx_Level(const std::string& text) {
  const std::string title = "DUT Rx Level";
  if (text.empty() || text == "-") return {false, "No value entered.", title, 0.0};
  const auto value = Edit_Boxes::Number_Of(text, App.Decimal_Separator);
  if (!value || *value < Lowest_Rx_Level || *value > Highest_Rx_Level)
    return {false, "Value must be between -110 and 0 inclusive.", title, 0.0};
  return {true, {}, {}, *value};
}

// The level box shares the panel's key filter and Enter rule; its value only goes
// to the instrument with "Set DUT Rx Level", as a number, never as typed text.
const std::vector<Edit_Boxes::Edit_Box_Rule>& Level_Box_Rule() {
  static const std::vector<Edit_Boxes::Edit_Box_Rule> rules = {
      {.Name = "txtDUTrxLevel", .Minus = true, .Separator = true, .Mode = Edit_Boxes::Pending_Mode::None,
       .Check = [](const std::string& text, const std::string&) { return Check_Rx_Level(text); },
       .Field_Text = [] { return Globals::User_Number_Text(accepted_rx_level); },
       .Accept = [](const Verdict& verdict, const std::string&) {
         accepted_rx_level = static_cast<float>(verdict.Value);
       }},
  };
  return rules;
}

void Refuse(QLineEdit* box, const Verdict& verdict, const std::string& restored) {
  Ui().Message_Box(verdict.Message, verdict.Title, Msg_Buttons::Ok, Msg_Icon::Information);
  box->setText(QString::fromStdString(restored));
}

// After Stop, or a Start the instrument did not take up.
void Show_Idle() {
  Run.Test_Idle = true;
  Run_Controller::Enable_Standard_Select();
  Run_Controller::Set_Enabled_By_Name("txtMACAddress_1", true);
  if (TestSetupForm* panel = Panel()) panel->Config_Tabs();
  Set_Panel_7("No Tests Running");
  Run_Controller::Set_Enabled_By_Name("btnSGStop", false);
  Run_Controller::Set_Enabled_By_Name("btnSGStart", true);
}

// The DUT transmitter power box, checked again before levelling: false when its
// value is refused (nothing is then sent).
bool Send_DUT_Power(TestSetupForm& panel) {
  const std::string text = panel.Box_Text(Box_Id::txtDUTPower);
  const auto refuse = [&panel](const char* message) {
    Ui().Message_Box(message, "DUT Transmitter Power", Msg_Buttons::Ok, Msg_Icon::Information);
    panel.Show_Text(Box_Id::txtDUTPower, std::to_string(Test_Config.DUT_Power));
  };
  if (text.empty() || text == "-") {
    // The levelling goes ahead with the power the instrument has.
    refuse("No value entered.");
    return true;
  }
  const Verdict verdict = Edit_Boxes::Check_DUTPower(text);
  if (!verdict.Valid) {
    refuse("Value must be between -30 and +30 inclusive.");
    return false;
  }
  if (Link.Instrument_Connected) {
    S::Set_DUT_Power(std::to_string(static_cast<int>(verdict.Value)));
    S::Get_DUT_Power();
  }
  return true;
}

void Log_Levelling(double level, std::int64_t elapsed_ms) {
  Rx_Result_Row row;
  row.Cells = {std::to_string(++Rx_State.PER_Meas_Number),
               KR2270CTests::Rx_Detail::Level_Text(level),
               "",
               "",
               "",
               std::to_string(elapsed_ms)};
  // The instrument could not reach the level within its levelled range.
  row.Level_Marked = (S::Read_Instrument_Status() & 8) != 0;
  if (Rx_Result_Feed* feed = KR2270CTests::Rx_Detail::Feed()) emit feed->Result_Row(row);
}

}  // namespace

void optSGTxMode_Click(int index) {
  TestSetupForm* panel = Panel();
  if (!Link.Instrument_Connected || !panel || index < 0 || index >= static_cast<int>(Tx_Modes.size())) return;
  const Tx_Mode& mode = Tx_Modes[static_cast<std::size_t>(index)];
  // Carrier suppression exists at 2 Mbit/s only.
  panel->Choose_Generator_Standard(mode.Standard, index == Carrier_Suppression);
  S::Set_SigGen_Mode(mode.Word);
  S::Get_SigGen_Mode();
}

void btnSGStart_Click() {
  Run_Controller::Set_Enabled_By_Name("btnSGStart", false);
  Run_Controller::Disable_Standard_Select();
  Run_Controller::Set_Enabled_By_Name("txtMACAddress_1", false);
  S::Set_SigGen_State(true);
  // What the instrument reports is what the tab shows: a start it refused leaves
  // the tab idle.
  transmitting = S::Get_SigGen_State() == true;
  if (!transmitting) {
    Show_Idle();
    return;
  }
  Run.Test_Idle = false;
  Set_Panel_7("Sig Gen Running");
  Run_Controller::Set_Enabled_By_Name("btnSGStop", true);
}

void btnSGStop_Click() {
  Run_Controller::Set_Enabled_By_Name("btnSGStop", false);
  S::Set_SigGen_State(false);
  // Still transmitting: the user must be able to press Stop again.
  transmitting = S::Get_SigGen_State() == true;
  if (transmitting) {
    Run_Controller::Set_Enabled_By_Name("btnSGStop", true);
    return;
  }
  Show_Idle();
}

void Stop_Before_Disconnect() {
  if (!transmitting) return;
  if (Link.Instrument_Connected && !Link_Loss.Lost) S::Set_SigGen_State(false);
  transmitting = false;
  Show_Idle();
}

void btnForceSigGen_Click() {
  TestSetupForm* panel = Panel();
  if (!panel || !Link.Instrument_Connected) return;
  S::Set_Meas_Mode(1);
  S::Get_Meas_Mode();
  Settings_Sync::Check_Config_Changes();
  panel->Choose_Test_Mode("Direct");
  if (panel->Choose_Internal_Ref_Radio())
    for (Box_Id box : {Box_Id::PowerLevel_0, Box_Id::PowerLevel_1}) panel->Set_Enabled(box, true);
  panel->SSTab4_Click(TestSetupForm::Signal_Generator_Tab);
}

void cmdSetExtLevel_Click() {
  auto* level_box = Control<QLineEdit>("txtDUTrxLevel");
  TestSetupForm* panel = Panel();
  if (!level_box || !panel || levelling) return;
  const Verdict level = Check_Rx_Level(level_box->text().toStdString());
  if (!level.Valid) {
    Refuse(level_box, level, Globals::User_Number_Text(accepted_rx_level));
    return;
  }
  accepted_rx_level = static_cast<float>(level.Value);
  if (!Send_DUT_Power(*panel) || !Link.Instrument_Connected) return;

  levelling = true;
  Run_Controller::Set_Enabled_By_Name("cmdSetExtLevel", false);
  S::Set_Power_Level(Globals::User_Number_Text(accepted_rx_level));
  const std::int64_t start_ms = Ui().Monotonic_Ms();
  const bool levelled = S::Set_External_Level();
  const std::int64_t elapsed_ms = Ui().Monotonic_Ms() - start_ms;
  Run_Controller::Set_Enabled_By_Name("cmdSetExtLevel", true);
  levelling = false;
  if (!levelled) {
    Ui().Message_Box("Unable to externally level signal.", "External Level", Msg_Buttons::Ok, Msg_Icon::Warning);
    return;
  }
  Log_Levelling(level.Value, elapsed_ms);
}

void Install(MainForm* main_form) {
  TestSetupForm* panel = main_form->Panel();
  const auto on_click = [main_form, panel](const QString& name, auto handler) {
    if (auto* button = panel->findChild<QAbstractButton*>(name))
      QObject::connect(button, &QAbstractButton::clicked, main_form, handler);
  };
  for (int option = 0; option < static_cast<int>(Tx_Modes.size()); ++option)
    on_click(Panel_Detail::Indexed("optSGTxMode", option), [option] { optSGTxMode_Click(option); });
  on_click("btnSGStart", [] { btnSGStart_Click(); });
  on_click("btnSGStop", [] { btnSGStop_Click(); });
  on_click("btnForceSigGen", [] { btnForceSigGen_Click(); });
  on_click("cmdSetExtLevel", [] { cmdSetExtLevel_Click(); });
  transmitting = false;
  accepted_rx_level = -50.0f;
  Edit_Boxes::Bind(panel, Level_Box_Rule());
  QObject::connect(&panel->Remote(), &Remote_Tab::Disconnecting, main_form, [] { Stop_Before_Disconnect(); });
  // A new reference radio starts the levelled rows' numbering and table over.
  QObject::connect(panel, &TestSetupForm::Ref_Radio_Controls_Updated, main_form, [] {
    Rx_State.PER_Meas_Number = 0;
    if (Rx_Result_Feed* feed = KR2270CTests::Rx_Detail::Feed()) emit feed->Results_Cleared(Rx_State.Rx_Meas_Type);
  });
}

}  // namespace Signal_Generator
