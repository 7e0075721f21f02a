#pragma once
// The configuration panel, docked at the main window's left edge: the wireless
// settings, the measurement tabs with their lists and boxes, the run buttons, the
// three result-window slot lists and "Numeric Results Only". Every choice goes to
// the instrument at once when one is connected and no test runs, or is kept
// pending, and the panel then shows what the instrument made of it.
//
// The panel sits below the main window, the run controller and the result views:
// it raises signals for what they handle and never calls them. It owns its
// settings dialogs, and it is what the settings operations show through
// (Settings_Display); controls of other windows are found by object name.

#include "config/Settings_Display.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLayout;
class Remote_Tab;
namespace Save_Settings {
class Panel_File_Work;
}
class Settings_Dialogs;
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
  void Fill_Data_Rate_List() override;
  void PopulateMCSIndex() override;
  // The input ranges of the current channel (live mode only).
  void Setup_Ranges() override;

  // ---- Layouts and tabs ----
  void Switch_UI_to_n() override;
  void Switch_UI_to_bga() override;
  // Frames covering the inner tab in view, for the test mode, reference radio and
  // external DUT radio.
  void Config_Tabs() override;
  // The run buttons, level boxes and covering frames for the reference radio in
  // force; the receiver results table starts over (Ref_Radio_Controls_Updated).
  void Update_Ref_Radio_Controls() override;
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
  void Show_Remote_Status(const std::string& text) override;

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
  // "Internal" and OK in the Rx advanced settings, unless it is chosen already;
  // true when it was not.
  bool Choose_Internal_Ref_Radio();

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
  void Setup_Spectral_Masks() override;
  void Draw_Grid_Lines() override;
  void Update_Graphs() override;
  void Apply_Numeric_Results_Only() override;
  void End_Simulation_Banner() override;
  void Fill_Channel_And_Window_Lists() override;
  void Refresh_Shown_Tab() override;
  void Set_Packet_Length_Tool_Tips(const std::string& tool_tip) override;
  bool Rx_Unicast_Chosen() override;
  std::string Tx_Dialog_Frame_Type() override;
  bool Confirm_Edit(bool Test_Configuration::*flag) override;

  // ---- What the windows above the panel ask of it ----
  Outer_Tab Outer_Tab_Shown() const;
  Inner_Tab Inner_Tab_Shown() const;
  Rx_Tab Rx_Tab_Shown() const;
  // "Wireless Test" is in view with `tab` inside it.
  bool Showing(Inner_Tab tab) const;
  // As if the user chose the tab: its handler runs.
  void Show_Outer_Tab(Outer_Tab tab);
  void Show_Inner_Tab(Inner_Tab tab);
  void Show_Rx_Tab(Rx_Tab tab);
  // Shows `tab` with its handler quiet; returns the tab shown before.
  Inner_Tab Show_Inner_Tab_Quietly(Inner_Tab tab);
  // "Numeric Results Only" is ticked.
  bool Numeric_Results_Only() const;
  // The transmitter rate list shows an entry after its first.
  bool Data_Rate_Past_First() const;
  // ACK frames carry too little for a third window: two fixed slots and the
  // warnings; data frames get all three slots to choose.
  void Offer_Window_Slots(bool data_frames);
  // "Run Once" and "Run Continuous" follow `idle`, "Stop" the opposite; without
  // `continuous` "Run Continuous" stays off (a search runs once).
  void Set_Run_Buttons(bool idle, bool continuous);
  // "Run Continuous" as "Run Once" is, or off.
  void Allow_Run_Continuous(bool allowed);
  // "Stop", as if pressed (nothing while it is disabled).
  void Press_Stop();
  // The signal generator's standard, chosen as if by the user; with
  // `two_mbps_only` the rate is fixed at 2 Mbit/s and its list locked.
  void Choose_Generator_Standard(const std::string& standard, bool two_mbps_only);
  // The test mode entry of this text, as if the user chose it, unless shown already.
  void Choose_Test_Mode(const std::string& mode);
  // The receiver tests' own inputs: `measurement` goes below the receiver
  // sub-tabs, each form into its sub-tab's page.
  void Add_Rx_Inputs(QWidget* measurement, QLayout* fixed_level, QLayout* sensitivity_search);
  // The page of a receiver sub-tab, the parent of what is added to it.
  QWidget* Rx_Tab_Page(Rx_Tab tab) const;
  // The remote connection of the system utilities tab.
  Remote_Tab& Remote() const;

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

 signals:
  // The reference radio controls were brought up to date: the receiver results
  // table and its measurement numbering start over.
  void Ref_Radio_Controls_Updated();
  // The slot handler's trigger: a choice in a slot list, Enter in one, or code
  // setting a slot's selection outside `loading`.
  void cmbWindow_Click(int index);

  // The run buttons, "Numeric Results Only", the test mode list and the
  // receiver sub-tabs, as the user changes them.
  void Run_Once_Clicked();
  void Run_Continuous_Clicked();
  void Stop_Clicked();
  void Numeric_Results_Only_Clicked();
  void Test_Mode_Changed();
  void Rx_Tab_Changed();

  // Work of the windows above the panel. Nothing happens until they connect.
  // "Gate Settings...": the power profile's gate dialog.
  void Open_Gate_Settings_Requested();
  // New gate times (ms) for the power profile's gate lines and table, and a
  // redraw of the profile when its window is visible.
  void Update_Gate_Times_Requested(int gate, float start_ms, float stop_ms);
  void Update_PP_Requested();
  // The spectral views: both graphs redrawn, the hidden one first; a mask table
  // entry replaced; the table set up for the standard in force.
  void Redraw_Spectral_Graphs_Requested();
  void Replace_Spectral_Mask_Requested(int mask, const std::vector<Mask_Point>& points, bool step);
  void Setup_Spectral_Masks_Requested();
  void Draw_Grid_Lines_Requested();
  // The result window layout and "Numeric Results Only", after settings changed.
  void Update_Graphs_Requested();
  void Apply_Numeric_Results_Only_Requested();
  void End_Simulation_Banner_Requested();
  // Shows the result windows of the measurement tab now in view (Rx_Testing_Tab,
  // Tx_Testing_Tab) and hides the other tab's.
  void Measurement_Tab_Windows_Requested(int inner_tab);
  void Focus_Numeric_Results_Requested();
  // The receiver measurement type (PER or FRR) in force, at start-up.
  void Set_Rx_Meas_Type_Requested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Panel work done from the panel's other config/ helpers.
  friend class Settings_Dialogs;
  friend class Save_Settings::Panel_File_Work;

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

  // Control creation (TestSetupForm_Build.cpp).
  QWidget* Build_Wireless_Test_Page();
  QWidget* Build_Run_Buttons();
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

  void Tab_Changed(QTabWidget* tabs, int& shown, void (TestSetupForm::*handler)(int));
  // The head of both tab handlers: true when the handler stops here (start-up, the
  // undo of a refused change, or a change refused while a run is active, which is
  // undone and explained by `message` unless that is null).
  bool Tab_Change_Refused(QTabWidget* tabs, bool& reverting, int previous_tab, const char* message,
                          const char* title);
  void Config_Signal_Generator_Tab();
  // Run and Run Continuous for the tabs in view and the reference radio; Stop off.
  void Enable_Run_Buttons();
  // An external reference radio without the external DUT radio: the user levels by hand.
  static bool External_Level_Mode();
  // The generator's mode options and the controls each mode allows.
  void Config_Signal_Generator_Modes();
  // Both "Setup Mask" menu entries follow the signal kind; carrier suppression is
  // a DSSS measurement.
  void Apply_Mask_Menu_Rule();
  // Ranges re-read from the instrument (live) and the list rebuilt.
  void Refresh_Ranges();
  // Shows the 802.11n rate controls (non-HT) or the MCS controls (HT formats).
  void Show_N_Rate_Controls(bool non_ht);
  // The wireless settings only the 802.11n layout shows.
  std::vector<QWidget*> N_Only_Controls() const;
  // After an 802.11n frame format or type change: channels, ranges and rates.
  void Follow_N_Frame();
  void After_Rate_Choice(bool switched);
  // The Change handler of the rate lists: a rate written by the instrument may
  // have moved other settings.
  void Rate_Text_Changed();
  void Twin_Takes_Text(std::array<QComboBox*, 2>& twins, int index);

  Settings_Dialogs* dialogs_ = nullptr;
  int outer_tab_shown_ = 0;
  int inner_tab_shown_ = 0;
  bool checking_rate_change_ = false;
  // Lists the Enter key confirms and nothing else can be typed into.
  std::vector<std::pair<QComboBox*, std::function<void()>>> key_lists_;
};
