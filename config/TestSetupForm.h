#pragma once
// The configuration panel, docked at the main window's left edge: the wireless
// settings, the measurement tabs with their lists and boxes, the run buttons, the
// three result-window slot lists and "Numeric Results Only". Every choice goes to
// the instrument at once when one is connected and no test runs, or is kept
// pending, and the panel then shows what the instrument made of it.
//
// The panel sits below the main window, the run controller, the result views and
// the dialogs: it raises signals or calls Panel_Hooks for what they handle and
// never calls them. It is also what the settings operations show through
// (Settings_Display); controls of other windows are found by object name.

#include "config/Settings_Display.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class System_Utilities_Page;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The external DUT radio is connected and idle, the standard is 802.11n and an
// instrument is connected: receiver tests then use that radio.
bool PW3391A_In_Use();

// Slot list positions 1..3 for the frame type and signal kind in force.
std::array<int, 3> Default_Slot_Positions();

// Work of the windows above the panel (dialogs, result views, path loss). Until
// installed they do nothing.
struct Panel_Hook_Table {
  // The settings dialogs, modal.
  std::function<void()> Open_Tx_Advanced = [] {};
  std::function<void()> Open_Rx_Advanced = [] {};
  std::function<void()> Open_Trigger_Settings = [] {};
  std::function<void()> Open_Tx_Characteristics = [] {};
  std::function<void()> Open_Gate_Settings = [] {};
  // Path loss dialog: its table, its channel list (texts, then position 0) and the
  // indicator lamps beside the "Path Loss Settings..." buttons.
  std::function<void()> Path_Loss_Update_List = [] {};
  std::function<void(const std::vector<std::string>& channels)> Path_Loss_Channels = [](const std::vector<std::string>&) {};
  std::function<void()> UpdatePLLED = [] {};
  // Trigger dialog: enable level and edge for the source it shows.
  std::function<void()> Setup_TrigSource_Dialog = [] {};
  // Result views.
  std::function<void()> Redraw_Spectral_Graphs = [] {};
  std::function<void(float start_ms, float end_ms)> Set_IQ_View_Span = [](float, float) {};
  std::function<void(int mask, const std::vector<Mask_Point>& points, bool step)> Replace_Spectral_Mask =
      [](int, const std::vector<Mask_Point>&, bool) {};
  std::function<void(int gate, float start_ms, float stop_ms)> Update_Gate_Times = [](int, float, float) {};
  // Redraws the power profile when its window is visible.
  std::function<void()> Update_PP = [] {};
  // Shows the result windows of the measurement tab now in view (1 receiver,
  // 2 transmitter) and hides the other tab's.
  std::function<void(int inner_tab)> Measurement_Tab_Windows = [](int) {};
  // The numeric results window takes the focus.
  std::function<void()> Focus_Numeric_Results = [] {};
  // The receiver measurement type (PER or FRR) in force.
  std::function<void()> Set_Rx_Meas_Type = [] {};
};

extern Panel_Hook_Table Panel_Hooks;

class TestSetupForm : public QWidget, public Settings_Display {
  Q_OBJECT

 public:
  explicit TestSetupForm(QWidget* parent = nullptr);
  ~TestSetupForm() override;

  // Outer tabs (SSTab4) and the tabs inside "Wireless Test" (SSTab1) and inside
  // "Rx Testing" (SSTab2).
  enum Outer_Tab { Wireless_Test_Tab = 0, Signal_Generator_Tab = 1, System_Utilities_Tab = 2 };
  enum Inner_Tab { Network_Setup_Tab = 0, Rx_Testing_Tab = 1, Tx_Testing_Tab = 2 };
  enum Rx_Tab { Fixed_Level_Tab = 0, Sensitivity_Search_Tab = 1 };
  // Tabs that may be covered (shown disabled, their header cannot be clicked).
  enum class Covered_Tab { Signal_Generator, Network_Setup, Rx_Testing };

  // The panel's start-up: defaults, slot lists, remote-library detection, tabs.
  void Load();

  // ---- Lists the panel builds ----
  // Both channel lists and the path loss dialog's from the channel table in force;
  // with `rebuild_windows` also the three slot lists, positioned for the frame type
  // and signal kind, after which the slot handler runs for slot 0.
  void Fill_Channel_And_Window_Lists(bool rebuild_windows);
  void Fill_Data_Rate_List();
  void PopulateMCSIndex() override;
  // The input ranges of the current channel (live mode only).
  void Setup_Ranges() override;

  // ---- Layouts and tabs ----
  void Switch_UI_to_n() override;
  void Switch_UI_to_bga() override;
  // Frames covering the inner tab in view, for the test mode, reference radio and
  // external DUT radio.
  void Config_Tabs() override;
  void Cover_Tab(Covered_Tab tab, bool covered);
  bool Tab_Covered(Covered_Tab tab) const;
  void Setup_Rx_Controls();
  void Setup_PW3391A_Rx_Controls();
  void Select_HT_Mixed();
  void Restore_Sideband_Types();

  // Window_Type of the entry a slot list shows; -1 when it shows none.
  int Window_Type_Of_Slot(int slot) const;
  // Shows the entry at `position` of a slot list. Unless `loading`, the slot
  // handler runs for the slot, as it does when the user chooses.
  void Select_Window_Slot(int slot, int position);

  // The standard list: replaced whole, and the standard's handler.
  void Set_Standard_List(const std::vector<std::string>& entries, const std::string& selected);
  // The remote tab's status label.
  void Show_Remote_Status(const std::string& text);

  // ---- Event handlers (run by the user's choice, Enter in a list, or by code) ----
  void SSTab4_Click(int previous_tab);
  void SSTab1_Click(int previous_tab);
  void cmbWLANstd_Click();
  void cmbTestMode_Click();
  void Channel_Click(int index);
  void cmbDataRate_Click(int index);
  void cmb11nDataRate_Click();
  void cmb11nMCSIndex_Click();
  void cmb11nPPDUFormat_Click();
  void cmb11nPPDUType_Click();
  void cmb11nGInterval_Click();
  void cmd11nInfo_Click();
  void Range_Click();
  void Payload_Click(int index);
  void Preamble_Click(int index);
  void cmdAutoConfig_Click();
  void cmdTxChar_Click();

  // ---- Settings_Display: what the settings operations show ----
  void Show_Text(Box_Id box, const std::string& text) override;
  std::string Select_Item(Box_Id box, const std::string& text) override;
  void Select_Position(Box_Id box, int position) override;
  void Show_Check(Box_Id box, bool checked) override;
  void Show_Label(Box_Id box, const std::string& text) override;
  void Set_Enabled(Box_Id box, bool enabled) override;
  std::string Box_Text(Box_Id box) override;
  void Setup_TrigSource_Dialog() override;
  void Update_Path_Loss_List() override;
  void UpdatePLLED() override;
  void Redraw_Spectral_Graphs() override;
  void Set_IQ_View_Span(float start_ms, float end_ms) override;
  void Replace_Spectral_Mask(int mask, const std::vector<Mask_Point>& points, bool step) override;

  // The control or menu entry of this object name: on the panel, else anywhere in
  // its window or in another top-level window; nullptr when none exists yet.
  QObject* Find_Control(const QString& name) const;

  // True while the panel positions its own lists; the slot handler stays quiet.
  bool loading = false;
  // Set while a refused tab change is being undone, so that the undo is not
  // taken for another change.
  bool Reverting_Mode_Tab = false;
  bool Reverting_Config_Tab = false;
  // What cmbTestMode returns to when the standard-select lock is lifted.
  bool Test_Mode_Box_Enabled = true;
  // 1 when the desktop's button face has the colour the covered headers were
  // drawn for; kept for the settings that compare it.
  std::int16_t Tab_Cover_Set = 0;

  QTabWidget* SSTab4;
  QTabWidget* SSTab1;
  QTabWidget* SSTab2;
  QPushButton* RunTest;
  QPushButton* RunTestCont;
  QPushButton* StopTest;
  QCheckBox* chkDisableGraph;
  std::array<QComboBox*, 3> cmbWindow{};
  std::array<QLabel*, 3> lblWindow{};
  std::array<QLabel*, 2> lblAckWarning{};
  QLabel* lblRemoteStatus;
  // The remote connection and the instrument utilities (SSTab3).
  System_Utilities_Page* System_Utilities = nullptr;

  // Wireless Settings.
  QGroupBox* frWirelessSettings;
  QComboBox* cmbWLANstd;
  QComboBox* cmbTestMode;
  std::array<QComboBox*, 2> Channel{};
  std::array<QComboBox*, 2> cmbDataRate{};
  QComboBox* cmb11nDataRate;
  QComboBox* cmb11nMCSIndex;
  QPushButton* cmd11nInfo;
  std::array<QLineEdit*, 2> PowerLevel{};
  QLineEdit* txtDUTPower;
  QComboBox* cmb11nPPDUFormat;
  QComboBox* cmb11nPPDUType;
  QComboBox* cmb11nGInterval;
  QLabel* lblPowerLevel;
  QLabel* lblPowerUnit;
  QLabel* lblDataRate;
  QLabel* lblDataRateUnit;
  QLabel* lblMCSIndex;
  QLabel* lblPPDUFormat;
  QLabel* lblPPDUType;
  QLabel* lblGInterval;

  // Rx Testing.
  std::array<QLineEdit*, 2> Pktlength{};
  std::array<QComboBox*, 2> Payload{};
  std::array<QComboBox*, 2> Preamble{};
  QLineEdit* txtTxInterval;
  std::array<QLineEdit*, 2> txtIFInterval{};
  std::array<QLabel*, 2> lblInterval{};
  QPushButton* cmdRxAdvanced;

  // Tx Testing.
  QGroupBox* frameDUTSettings;
  QPushButton* cmdTxChar;
  QComboBox* Range;
  QLineEdit* CapPretrig;
  QLineEdit* CapWidth;
  QPushButton* cmdTriggerSettings;
  QPushButton* cmdGateSettings;
  QPushButton* cmdAutoConfig;
  QLineEdit* AvNum;
  QPushButton* cmdTxAdvanced;
  std::array<QPushButton*, 4> cmdPathLoss{};
  std::array<QLabel*, 4> PathLossLED{};

  // Frames laid over a measurement tab when it cannot be used as it is.
  QFrame* frameDirectNetworkSetup;
  QFrame* frameextlevnetwork;
  QFrame* frameExtRadioRX;
  QFrame* frameExtLvlTx;
  QLabel* lblDirectNetworkSetup;
  QLabel* lblextlvlnetwork;
  QLabel* lblextradioRX;
  QLabel* lblextlvlTx;

 signals:
  // The slot handler's trigger: a choice in a slot list, Enter in one, or code
  // setting a slot's selection outside `loading`.
  void cmbWindow_Click(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Control creation (TestSetupForm_Build.cpp).
  QWidget* Build_Wireless_Test_Page();
  QGroupBox* Build_Wireless_Settings();
  QWidget* Build_Network_Setup_Page();
  QWidget* Build_Rx_Testing_Page();
  QWidget* Build_Tx_Testing_Page();
  QGroupBox* Build_Analysis_Configuration(QWidget* parent);
  QGroupBox* Build_Window_Configuration(QWidget* parent);
  QWidget* Build_Signal_Generator_Page();
  QWidget* Build_System_Utilities_Page();
  // The path loss button with its lamp, and `beside` (if any) at the right.
  QWidget* Path_Loss_Row(int index, QWidget* parent, QPushButton* beside = nullptr);
  void Connect_Handlers();
  void Tidy_Layouts();
  void Install_Hooks();

  void Tab_Changed(QTabWidget* tabs, int& shown, void (TestSetupForm::*handler)(int));
  // The head of both tab handlers: true when the handler stops here (start-up, the
  // undo of a refused change, or a change refused while a run is active, which is
  // undone and explained by `message` unless that is null).
  bool Tab_Change_Refused(QTabWidget* tabs, bool& reverting, int previous_tab, const char* message,
                          const char* title);
  void Config_Signal_Generator_Tab();
  // The generator's mode options and the controls each mode allows.
  void Config_Signal_Generator_Modes();
  // Both "Setup Mask" menu entries follow the signal kind; carrier suppression is
  // a DSSS measurement.
  void Apply_Mask_Menu_Rule();
  // Ranges re-read from the instrument (live) and the list rebuilt.
  void Refresh_Ranges();
  // Shows the 802.11n rate controls (non-HT) or the MCS controls (HT formats).
  void Show_N_Rate_Controls(bool non_ht);
  // After an 802.11n frame format or type change: channels, ranges and rates.
  void Follow_N_Frame();
  void After_Rate_Choice(bool switched);
  // The Change handler of the rate lists: a rate written by the instrument may
  // have moved other settings.
  void Rate_Text_Changed();
  void Twin_Takes_Text(std::array<QComboBox*, 2>& twins, int index);

  int outer_tab_shown_ = 0;
  int inner_tab_shown_ = 0;
  bool checking_rate_change_ = false;
  // Lists the Enter key confirms and nothing else can be typed into.
  std::vector<std::pair<QComboBox*, std::function<void()>>> key_lists_;
};
