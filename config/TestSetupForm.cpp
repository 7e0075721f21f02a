/*
 * Builds and drives the test configuration panel: three outer pages in SSTab4, wrapped in a scroll
 * area, with the run buttons kept below the scrolled part. The constructor builds the pages,
 * tightens their layouts, sizes the scroll area for the widest layout, then wires the handlers.
 * Load must run after construction to fill the lists, reset the configuration record and pick the
 * starting tabs. Every tab switch passes through Tab_Changed, which records the new index and
 * hands the previous one to a click handler, so a running test can revert the switch. The shared
 * `loading` flag keeps cmbWindow changes silent while Load fills lists.
 */
#include "config/TestSetupForm.h"

#include "config/Dialog_Keys.h"
#include "config/Dut_Radio.h"
#include "config/Edit_Boxes.h"
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Dialogs.h"
#include "config/Settings_Sync.h"
#include "config/System_Utilities_Page.h"
#include "config/TestSetupForm_Internal.h"
#include "link/Connection.h"
#include "link/Library_Checks.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>

using namespace Panel_Detail;
namespace S = KR2270CSettings;

// All three must hold: the DUT radio idle, standard index 3 and operating mode 1.
bool PW3391A_In_Use() {
  return DUT_Radio().Current_State() == Dut_Radio::State::Idle && Test_Config.Std_Index == 3 && App.Operating_Mode == 1;
}

// The first matching case wins, so a DSSS signal gets {0, 2, 1} whatever its frame type.
std::array<int, 3> Default_Slot_Positions() {
  const bool dsss = Globals::Is_DSSS_Signal();
  if (dsss) return {0, 2, 1};                      // Power Profile, Spectral Profiles, IQ Constellation
  if (Test_Config.Frame_Type == "Data") return {0, 5, 4};
  return {0, 1, 4};                                // ACK frames: CCDF Profiles below the profile
}

namespace Panel_Detail {

// Processing queued events after disabling lets the disabled panel and cursor show before the long
// handler continues. Unlike Panel_Busy, this guard has no early release.
Busy_Panel::Busy_Panel(QWidget* panel) : panel_(panel) {
  panel_->setEnabled(false);
  Ui().Push_Busy_Cursor();
  Ui().Process_Events();
}

// Undoes the constructor's two steps in reverse order.
Busy_Panel::~Busy_Panel() {
  Ui().Pop_Busy_Cursor();
  panel_->setEnabled(true);
}

// A rate with no code counts as not DSSS. Codes 0 to 3 count as DSSS: a code of 2 gives true, a
// code of 4 gives false.
bool Is_DSSS_Rate(const std::string& rate_text) {
  const auto code = Globals::Rate_Code_Of(rate_text);
  return code && *code <= 3;
}

// atoi reads only the leading digits, so "54 Mbps" gives 54, and text with no leading number gives
// 0.
int Leading_Number(const std::string& text) { return std::atoi(text.c_str()); }

}  // namespace Panel_Detail

// Order matters here: the pages must exist before Tidy_Layouts walks their layouts and before
// Connect_Handlers wires their controls, and Settings_Dialogs is created last because it takes the
// finished form.
TestSetupForm::TestSetupForm(QWidget* parent) : QWidget(parent) {
  setObjectName("TestSetupForm");
  setWindowTitle("Test Configuration");

  SSTab4 = new QTabWidget(this);
  SSTab4->setObjectName("SSTab4");
  // With scroll buttons off, the tab bar shows every tab instead of offering arrows.
  SSTab4->setUsesScrollButtons(false);
  SSTab4->addTab(Build_Wireless_Test_Page(), "Wireless Test");
  SSTab4->addTab(Build_Signal_Generator_Page(), " Signal Generator");
  SSTab4->addTab(Build_System_Utilities_Page(), " System Utilities");
  // Low screens and large scale factors scroll the panel rather than cut it off.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("TestSetupForm_Scroll");
  scroll->setFrameShape(QFrame::NoFrame);
  // Because horizontal scrolling is off, the contents can never scroll sideways, so the minimum
  // width set below is what keeps them from being cut.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* contents = new QWidget;
  auto* contents_layout = new QVBoxLayout(contents);
  contents_layout->setContentsMargins(4, 4, 4, 4);
  contents_layout->addWidget(SSTab4);
  scroll->setWidget(contents);
  // Runs before the widths are measured, so the tighter margins are counted in them.
  Tidy_Layouts();
  // Wide enough for the 802.11n layout too, so switching never cuts the panel off.
  // Before the panel is shown, a list shown or hidden tells only its own frame's
  // layout: the levels above keep the width they knew until each is told.
  const auto width_needed = [&](bool n_layout) {
    for (QWidget* widget : N_Only_Controls()) widget->setHidden(!n_layout);
    for (QWidget* level = frWirelessSettings; level && level != contents; level = level->parentWidget())
      level->updateGeometry();
    return contents->minimumSizeHint().width();
  };
  // Both layouts are measured and the wider one is kept. The scroll bar's extent is added so that
  // a vertical bar does not squeeze the contents: a widest of 600 with a 16-pixel bar gives 616.
  const int widest = std::max(width_needed(true), width_needed(false));
  scroll->setMinimumWidth(widest + scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  // Under the scrolled part, so that a low screen never hides Run and Stop.
  QWidget* run_buttons = Build_Run_Buttons();
  layout->addWidget(run_buttons);
  // The run buttons show only while the Wireless Test page is current.
  connect(SSTab4, &QTabWidget::currentChanged, run_buttons,
          [run_buttons](int outer) { run_buttons->setVisible(outer == Wireless_Test_Tab); });

  Connect_Handlers();
  Use_Settings_Display(this);
  Edit_Boxes::Bind(this);
  dialogs_ = new Settings_Dialogs(*this);
}

TestSetupForm::~TestSetupForm() {
  // Clears the registration only while this panel is still the current display, so a display
  // registered later stays in place.
  if (&Shown_Settings() == static_cast<Settings_Display*>(this)) Use_Settings_Display(nullptr);
}

// Affects only the layouts that exist when it runs.
void TestSetupForm::Tidy_Layouts() {
  // Frames hold many rows; the style's roomy margins would make the panel taller
  // than a docked window on a common screen.
  for (QLayout* layout : findChildren<QLayout*>()) {
    // One layout can match several checks: a QVBoxLayout inside a group box gets both the frame
    // margins and the column spacing.
    if (qobject_cast<QGroupBox*>(layout->parentWidget())) layout->setContentsMargins(8, 4, 8, 6);
    if (auto* form = qobject_cast<QFormLayout*>(layout)) form->setVerticalSpacing(4);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) grid->setVerticalSpacing(4);
    if (auto* column = qobject_cast<QVBoxLayout*>(layout)) column->setSpacing(4);
  }
}

void TestSetupForm::Connect_Handlers() {
  connect(SSTab4, &QTabWidget::currentChanged, this,
          [this] { Tab_Changed(SSTab4, outer_tab_shown_, &TestSetupForm::SSTab4_Click); });
  connect(SSTab1, &QTabWidget::currentChanged, this,
          [this] { Tab_Changed(SSTab1, inner_tab_shown_, &TestSetupForm::SSTab1_Click); });
  for (int i = 0; i < 3; ++i) {
    // Each cmbWindow list is registered for the Enter key. currentIndexChanged fires for code
    // changes as well as user choices, so it emits only when Load is not filling lists.
    key_lists_.emplace_back(cmbWindow[i], [this, i] { emit cmbWindow_Click(i); });
    connect(cmbWindow[i], &QComboBox::currentIndexChanged, this, [this, i] {
      if (!loading) emit cmbWindow_Click(i);
    });
  }

  // Click handlers run on the user's choice (and Enter); code that sets a list
  // runs them itself where a choice must have its effects.
  auto on_choice = [this](QComboBox* list, std::function<void()> handler, bool enter_key) {
    // activated fires only on a user's choice, never on setCurrentIndex or setCurrentText.
    connect(list, &QComboBox::activated, this, [handler] { handler(); });
    if (enter_key) key_lists_.emplace_back(list, handler);
  };
  on_choice(cmbWLANstd, [this] { cmbWLANstd_Click(); }, true);
  on_choice(cmbTestMode, [this] { cmbTestMode_Click(); }, true);
  on_choice(cmb11nDataRate, [this] { cmb11nDataRate_Click(); }, true);
  on_choice(Range, [this] { Range_Click(); }, true);
  for (int i = 0; i < 2; ++i) {
    on_choice(Channel[i], [this, i] { Channel_Click(i); }, true);
    on_choice(cmbDataRate[i], [this, i] { cmbDataRate_Click(i); }, true);
    on_choice(Payload[i], [this, i] { Payload_Click(i); }, true);
    on_choice(Preamble[i], [this, i] { Preamble_Click(i); }, true);
  }
  // These four lists react only to a mouse or keyboard choice; pressing Enter alone does not run
  // their handlers.
  on_choice(cmb11nMCSIndex, [this] { cmb11nMCSIndex_Click(); }, false);
  on_choice(cmb11nPPDUFormat, [this] { cmb11nPPDUFormat_Click(); }, false);
  on_choice(cmb11nPPDUType, [this] { cmb11nPPDUType_Click(); }, false);
  on_choice(cmb11nGInterval, [this] { cmb11nGInterval_Click(); }, false);
  // The filter is installed only after every list has been registered, and eventFilter matches the
  // watched object against the same key_lists_.
  for (auto& [list, handler] : key_lists_) list->installEventFilter(this);

  connect(cmd11nInfo, &QPushButton::clicked, this, [this] { cmd11nInfo_Click(); });
  connect(cmdAutoConfig, &QPushButton::clicked, this, [this] { cmdAutoConfig_Click(); });
  connect(cmdTxChar, &QPushButton::clicked, this, [this] { cmdTxChar_Click(); });
  connect(cmdTxAdvanced, &QPushButton::clicked, this, [this] { dialogs_->Open_Tx_Advanced(); });
  connect(cmdRxAdvanced, &QPushButton::clicked, this, [this] { dialogs_->Open_Rx_Advanced(); });
  connect(cmdTriggerSettings, &QPushButton::clicked, this, [this] { dialogs_->Open_Trigger_Settings(); });
  connect(cmdGateSettings, &QPushButton::clicked, this, &TestSetupForm::Open_Gate_Settings_Requested);

  connect(RunTest, &QPushButton::clicked, this, &TestSetupForm::Run_Once_Clicked);
  connect(RunTestCont, &QPushButton::clicked, this, &TestSetupForm::Run_Continuous_Clicked);
  connect(StopTest, &QPushButton::clicked, this, &TestSetupForm::Stop_Clicked);
  connect(chkDisableGraph, &QCheckBox::clicked, this, &TestSetupForm::Numeric_Results_Only_Clicked);
  // currentTextChanged also fires when code sets the text, as Load does with "Network", so
  // Test_Mode_Changed is emitted even where cmbTestMode_Click is not run.
  connect(cmbTestMode, &QComboBox::currentTextChanged, this, &TestSetupForm::Test_Mode_Changed);
  connect(SSTab2, &QTabWidget::currentChanged, this, &TestSetupForm::Rx_Tab_Changed);
}

// The current index is read directly as the enum value, so the enum follows the order the
// constructor added the tabs.
TestSetupForm::Outer_Tab TestSetupForm::Outer_Tab_Shown() const {
  return static_cast<Outer_Tab>(SSTab4->currentIndex());
}
TestSetupForm::Inner_Tab TestSetupForm::Inner_Tab_Shown() const {
  return static_cast<Inner_Tab>(SSTab1->currentIndex());
}
TestSetupForm::Rx_Tab TestSetupForm::Rx_Tab_Shown() const { return static_cast<Rx_Tab>(SSTab2->currentIndex()); }

// True only while the Wireless Test page is current and its inner tab is `tab`.
bool TestSetupForm::Showing(Inner_Tab tab) const {
  return Outer_Tab_Shown() == Wireless_Test_Tab && Inner_Tab_Shown() == tab;
}

void TestSetupForm::Show_Outer_Tab(Outer_Tab tab) { SSTab4->setCurrentIndex(tab); }
void TestSetupForm::Show_Inner_Tab(Inner_Tab tab) { SSTab1->setCurrentIndex(tab); }
void TestSetupForm::Show_Rx_Tab(Rx_Tab tab) { SSTab2->setCurrentIndex(tab); }

// The blocker suppresses currentChanged, so neither Tab_Changed nor SSTab1_Click runs and
// inner_tab_shown_ keeps its value. The caller gets the earlier tab back so it can restore it.
TestSetupForm::Inner_Tab TestSetupForm::Show_Inner_Tab_Quietly(Inner_Tab tab) {
  const Inner_Tab before = Inner_Tab_Shown();
  const QSignalBlocker quiet(SSTab1);
  SSTab1->setCurrentIndex(tab);
  return before;
}

bool TestSetupForm::Numeric_Results_Only() const { return chkDisableGraph->isChecked(); }

// An empty list has index -1, which also gives false.
bool TestSetupForm::Data_Rate_Past_First() const { return cmbDataRate[0]->currentIndex() > 0; }

// Data frames enable the first two slots and show the third. Any other frame type disables the
// first two, hides the third slot with its label and shows the ACK warnings.
void TestSetupForm::Offer_Window_Slots(bool data_frames) {
  cmbWindow[0]->setEnabled(data_frames);
  cmbWindow[1]->setEnabled(data_frames);
  cmbWindow[2]->setVisible(data_frames);
  lblWindow[2]->setVisible(data_frames);
  for (QLabel* warning : lblAckWarning) warning->setVisible(!data_frames);
}

// For example, idle with continuous false enables only Run; not idle enables only Stop.
void TestSetupForm::Set_Run_Buttons(bool idle, bool continuous) {
  RunTest->setEnabled(idle);
  RunTestCont->setEnabled(idle && continuous);
  StopTest->setEnabled(!idle);
}

// Continuous follows Run, so it stays disabled whenever Run is disabled, whatever `allowed` says.
void TestSetupForm::Allow_Run_Continuous(bool allowed) { RunTestCont->setEnabled(allowed && RunTest->isEnabled()); }

// click() emits clicked, which reaches Stop_Clicked exactly as a user's press would.
void TestSetupForm::Press_Stop() { StopTest->click(); }

// The second rate list is re-enabled first, so an earlier two-Mbps-only lock is lifted even when
// this call does not need it. Each list set here has its click handler run directly.
void TestSetupForm::Choose_Generator_Standard(const std::string& standard, bool two_mbps_only) {
  cmbDataRate[1]->setEnabled(true);
  Show_Entry(cmbWLANstd, QString::fromStdString(standard));
  cmbWLANstd_Click();
  if (!two_mbps_only) return;
  Show_Entry(cmbDataRate[0], "2");
  cmbDataRate_Click(0);
  cmbDataRate[1]->setEnabled(false);
}

void TestSetupForm::Choose_Test_Mode(const std::string& mode) {
  const QString text = QString::fromStdString(mode);
  // Returns early when the mode is already shown, so the handler is not rerun.
  if (cmbTestMode->currentText() == text) return;
  Show_Entry(cmbTestMode, text);
  cmbTestMode_Click();
}

// The measurement widget goes directly after SSTab2 in its parent's column. When that parent has
// no QVBoxLayout, nothing at all is added. The other two layouts are appended at the end of their
// Rx pages.
void TestSetupForm::Add_Rx_Inputs(QWidget* measurement, QLayout* fixed_level, QLayout* sensitivity_search) {
  QWidget* rx_page = SSTab2->parentWidget();
  auto* page_layout = qobject_cast<QVBoxLayout*>(rx_page ? rx_page->layout() : nullptr);
  if (!page_layout) return;
  page_layout->insertWidget(page_layout->indexOf(SSTab2) + 1, measurement);
  qobject_cast<QVBoxLayout*>(Rx_Tab_Page(Fixed_Level_Tab)->layout())->addLayout(fixed_level);
  qobject_cast<QVBoxLayout*>(Rx_Tab_Page(Sensitivity_Search_Tab)->layout())->addLayout(sensitivity_search);
}

QWidget* TestSetupForm::Rx_Tab_Page(Rx_Tab tab) const { return SSTab2->widget(tab); }

Remote_Tab& TestSetupForm::Remote() const { return *System_Utilities->Remote; }

// `loading` stays set while the lists are first filled and the slots positioned, which keeps
// cmbWindow_Click silent. The lists are filled again at the end, after `loading` clears.
void TestSetupForm::Load() {
  loading = true;
  if (auto* info = qobject_cast<QLabel*>(Find_Control("lblLLInfo")))
    info->setText(QString::fromStdString("Software Version: " + Globals::Version_Text()));
  if (auto* note = qobject_cast<QLabel*>(Find_Control("lblRNote"))) note->setText("Quorvel 12 Production");
  // The covered headers were drawn for one desktop colour scheme.
  Tab_Cover_Set = palette().color(QPalette::Button) == QColor(224, 223, 227) ? 1 : 0;
  Show_Remote_Status(Simulation_Status_Text);
  if (auto* warn = qobject_cast<QLabel*>(Find_Control("lblSigGenWarn")))
    warn->setText(Lines({"Signal Generator Mode is only available when", "",
                         "Test Mode is set to 'Direct' on the Wireless Test tab", "", "AND", "",
                         "Reference Radio is set to 'Internal' in the Rx Advanced Settings dialog"}));
  if (auto* sim = qobject_cast<QLabel*>(Find_Control("lblSigGenSim")))
    sim->setText(Lines({"Signal Generator Mode is not available when", "Quorvel is running in Simulation Mode.", "",
                        "Please make a remote connection to an KR2270C."}));

  Fill_Channel_And_Window_Lists(true);
  // The three slots start at positions 0, 2 and 1.
  for (int i = 0; i < 3; ++i) cmbWindow[i]->setCurrentIndex(std::array{0, 2, 1}[i]);
  // Marks window types 0 through 6 as shown, seven in all.
  for (int type = 0; type <= 6; ++type) Test_Config.Window_Shown[type] = true;
  Test_Config.Flatness_Limits = {2.0f, -4.0f, -2.0f};

  // The record's remaining defaults are those the panel's boxes start with.
  const Test_Configuration fresh;
  auto& config = Test_Config;
  config.Packet_Payload = fresh.Packet_Payload;
  config.Rx_Packet_Type = fresh.Rx_Packet_Type;
  config.Packet_Length = fresh.Packet_Length;
  config.Channel = fresh.Channel;
  config.Packet_Preamble = fresh.Packet_Preamble;
  config.Data_Rate = fresh.Data_Rate;
  config.WLAN_Std_Code = fresh.WLAN_Std_Code;
  config.Power_Level = std::strtof(PowerLevel[0]->text().toStdString().c_str(), nullptr);
  config.DUT_IP_Address = fresh.DUT_IP_Address;
  config.Base_IP_Address = fresh.Base_IP_Address;
  config.Base_Subnet_Mask = fresh.Base_Subnet_Mask;
  config.Tx_Interval = fresh.Tx_Interval;
  config.IF_Interval = fresh.IF_Interval;
  config.PL_Interval = fresh.PL_Interval;
  config.Test_Mode = fresh.Test_Mode;
  config.Meas_Mode = fresh.Meas_Mode;
  config.Ref_Radio = fresh.Ref_Radio;
  config.PER_Fixed_Level = fresh.PER_Fixed_Level;
  config.PER_Search_Start = fresh.PER_Search_Start;
  config.PER_Search_Stop = fresh.PER_Search_Stop;
  config.PER_Search_Step = fresh.PER_Search_Step;
  config.PER_Search_Threshold = fresh.PER_Search_Threshold;
  config.EVM_Chip_Clock = fresh.EVM_Chip_Clock;
  config.EVM_Chips = fresh.EVM_Chips;
  config.EVM_Symbols = fresh.EVM_Symbols;
  Test_Mode_Box_Enabled = true;
  // These slot values differ from the combo positions set above.
  config.Window_Slots = {0, 6, 5};
  // This fires Test_Mode_Changed through currentTextChanged but does not run cmbTestMode_Click,
  // which listens to activated.
  cmbTestMode->setCurrentText("Network");
  Globals::Update_Packet_Length_Limits();

  // Start on "System Utilities": the user connects first.
  SSTab1->setCurrentIndex(Network_Setup_Tab);
  SSTab2->setCurrentIndex(Fixed_Level_Tab);
  if (auto* system_tabs = qobject_cast<QTabWidget*>(Find_Control("SSTab3"))) system_tabs->setCurrentIndex(0);
  // The switch goes through Tab_Changed and SSTab4_Click like a user's switch, and it hides the
  // run buttons.
  SSTab4->setCurrentIndex(System_Utilities_Tab);
  show();

  emit Set_Rx_Meas_Type_Requested();
  lblDirectNetworkSetup->setText(
      Lines({"'Direct' Test Mode Selected.", "",
             "In order to establish a network connection with the DUT, please set the Test Mode parameter to "
             "'Network'"}));
  // Lets the newly shown panel process its events before detection runs.
  Ui().Process_Events();
  // Detection decides which interfaces and protocols the remote tab offers.
  const Remote_Option_Plan plan = System_Utilities->Detect_Remote_Interfaces();
  // An empty status keeps the simulation text shown earlier.
  if (!plan.Remote_Status.empty()) Show_Remote_Status(plan.Remote_Status);

  loading = false;
  Fill_Channel_And_Window_Lists(true);
  Update_Path_Loss_List();
}

// Gives -1 when the current entry carries no data, as with an empty list.
int TestSetupForm::Window_Type_Of_Slot(int slot) const {
  const QVariant data = cmbWindow[slot]->currentData();
  return data.isValid() ? data.toInt() : -1;
}

// setCurrentIndex emits nothing for the index already shown, so that case emits here. A different
// index emits through the currentIndexChanged connection.
void TestSetupForm::Select_Window_Slot(int slot, int position) {
  if (cmbWindow[slot]->currentIndex() == position) {
    // Setting the same entry again still counts as a choice.
    if (!loading) emit cmbWindow_Click(slot);
    return;
  }
  cmbWindow[slot]->setCurrentIndex(position);
}

// setCurrentText selects only an entry whose text matches. The standard handler runs even when
// `selected` is not in the list.
void TestSetupForm::Set_Standard_List(const std::vector<std::string>& entries, const std::string& selected) {
  QStringList texts;
  for (const auto& entry : entries) texts << QString::fromStdString(entry);
  Refill(cmbWLANstd, texts);
  cmbWLANstd->setCurrentText(QString::fromStdString(selected));
  cmbWLANstd_Click();
}

void TestSetupForm::Show_Remote_Status(const std::string& text) {
  lblRemoteStatus->setText(QString::fromStdString(text));
}

// ---- Tabs -------------------------------------------------------------------------

void TestSetupForm::Cover_Tab(Covered_Tab tab, bool covered) {
  // Covering a tab only disables it; Tab_Covered reads the same enabled state back, so the tab
  // widgets hold this state.
  switch (tab) {
    case Covered_Tab::Signal_Generator:
      return SSTab4->setTabEnabled(Signal_Generator_Tab, !covered);
    case Covered_Tab::Network_Setup:
      return SSTab1->setTabEnabled(Network_Setup_Tab, !covered);
    case Covered_Tab::Rx_Testing:
      return SSTab1->setTabEnabled(Rx_Testing_Tab, !covered);
  }
}

bool TestSetupForm::Tab_Covered(Covered_Tab tab) const {
  switch (tab) {
    case Covered_Tab::Signal_Generator:
      return !SSTab4->isTabEnabled(Signal_Generator_Tab);
    case Covered_Tab::Network_Setup:
      return !SSTab1->isTabEnabled(Network_Setup_Tab);
    case Covered_Tab::Rx_Testing:
      return !SSTab1->isTabEnabled(Rx_Testing_Tab);
  }
  // Reached only for a value outside the three cases.
  return false;
}

// `shown` is updated before the handler runs. So when the handler reverts the switch, the nested
// currentChanged records the reverted index.
void TestSetupForm::Tab_Changed(QTabWidget* tabs, int& shown, void (TestSetupForm::*handler)(int)) {
  const int previous = shown;
  shown = tabs->currentIndex();
  (this->*handler)(previous);
}

// While starting up, the switch stays but the handler's work is skipped. Trace with a test
// running, moving from tab 0 to 2: reverting is set, setCurrentIndex(0) re-enters through
// Tab_Changed, that nested call sees reverting, clears it and returns true without a message, and
// then the outer call shows its message and returns true.
bool TestSetupForm::Tab_Change_Refused(QTabWidget* tabs, bool& reverting, int previous_tab, const char* message,
                                       const char* title) {
  if (Run.Starting_Up) return true;
  if (reverting) {
    reverting = false;
    return true;
  }
  if (Run.Test_Idle) return false;
  reverting = true;
  tabs->setCurrentIndex(previous_tab);
  if (message) Ui().Message_Box(message, title, Msg_Buttons::Ok, Msg_Icon::Information);
  return true;
}

// The message depends on the page being left. Leaving System Utilities has no message, so a
// refused switch from it reverts silently.
void TestSetupForm::SSTab4_Click(int previous_tab) {
  const char* message = nullptr;
  const char* title = nullptr;
  if (previous_tab == Wireless_Test_Tab) {
    message = "You must stop the test before moving to a new mode tab.";
    title = "Running Test";
  } else if (previous_tab == Signal_Generator_Tab) {
    message = "You must stop the Signal Generator before moving to a new mode tab.";
    title = "Signal Generator";
  }
  if (Tab_Change_Refused(SSTab4, Reverting_Mode_Tab, previous_tab, message, title)) return;
  Ui().Process_Events();
  // Entering Wireless Test reruns the inner handler with the recorded inner tab, so its
  // measurement mode and run buttons are set again.
  if (SSTab4->currentIndex() == Wireless_Test_Tab) SSTab1_Click(inner_tab_shown_);
  if (SSTab4->currentIndex() == Signal_Generator_Tab) Config_Signal_Generator_Tab();
}

void TestSetupForm::Config_Signal_Generator_Tab() {
  auto* simulation_frame = qobject_cast<QWidget*>(Find_Control("frSigGenSim"));
  auto* warning_frame = qobject_cast<QWidget*>(Find_Control("frSigGenWarn"));
  // Any operating mode other than 1 shows only the simulation frame and stops. A frame missing by
  // name is simply skipped.
  if (App.Operating_Mode != 1) {
    if (simulation_frame) {
      simulation_frame->show();
      simulation_frame->raise();
    }
    return;
  }
  if (simulation_frame) simulation_frame->hide();
  // Network test mode or Ref_Radio 2 shows the warning and leaves the generator controls
  // untouched.
  if (Test_Config.Test_Mode == "NETWORK" || Test_Config.Ref_Radio == 2) {
    if (warning_frame) {
      warning_frame->show();
      warning_frame->raise();
    }
    return;
  }
  auto* mac = qobject_cast<QLineEdit*>(Find_Control("txtMACAddress_0"));
  auto* twin_mac = qobject_cast<QLineEdit*>(Find_Control("txtMACAddress_1"));
  if (mac && twin_mac) {
    twin_mac->setText(mac->text());
    twin_mac->setEnabled(mac->isEnabled());
  }
  if (warning_frame) warning_frame->hide();
  // Without an instrument, the method stops after hiding the warning and leaves the power boxes
  // and start/stop buttons as they were.
  if (!Link.Instrument_Connected) return;
  S::Set_Meas_Mode(1);
  // The same set, read back and check sequence as select_mode in SSTab1_Click.
  S::Get_Meas_Mode();
  Settings_Sync::Check_Config_Changes();
  UpdatePLLED();
  Config_Tabs();
  for (QLineEdit* box : PowerLevel) box->setEnabled(true);
  if (auto* start = qobject_cast<QWidget*>(Find_Control("btnSGStart"))) start->setEnabled(true);
  if (auto* stop = qobject_cast<QWidget*>(Find_Control("btnSGStop"))) stop->setEnabled(false);
}

void TestSetupForm::SSTab1_Click(int previous_tab) {
  if (Tab_Change_Refused(SSTab1, Reverting_Config_Tab, previous_tab,
                         "You must stop the test before moving to a new configuration tab.", "Running Test"))
    return;
  // The busy cursor stays for the rest of the handler, including the instrument calls.
  const Busy_Cursor_Scope busy;
  Ui().Process_Events();
  Config_Tabs();
  const int outer = SSTab4->currentIndex();
  const int inner = SSTab1->currentIndex();
  const bool connected = Link.Instrument_Connected;
  // Uses the connection state taken at the start of the click; with no instrument, no mode is
  // sent.
  auto select_mode = [connected](std::int32_t mode) {
    if (!connected) return;
    S::Set_Meas_Mode(mode);
    S::Get_Meas_Mode();
    Settings_Sync::Check_Config_Changes();
  };
  // Network Setup and Rx Testing both select mode 1; Tx Testing selects 2.
  if (outer == Wireless_Test_Tab && inner == Network_Setup_Tab) select_mode(1);

  Enable_Run_Buttons();

  if (outer == Wireless_Test_Tab && inner == Rx_Testing_Tab) {
    // PW3391A_In_Use decides which set of Rx controls is configured.
    if (PW3391A_In_Use())
      Setup_PW3391A_Rx_Controls();
    else
      Setup_Rx_Controls();
    select_mode(1);
    if (connected) UpdatePLLED();
    emit Measurement_Tab_Windows_Requested(Rx_Testing_Tab);
  } else if (outer == Wireless_Test_Tab && inner == Tx_Testing_Tab) {
    cmb11nPPDUFormat->setEnabled(true);
    Restore_Sideband_Types();
    if (auto* broadcast = qobject_cast<QWidget*>(Find_Control("optRxType_1"))) broadcast->setEnabled(true);
    select_mode(2);
    if (connected) UpdatePLLED();
    emit Measurement_Tab_Windows_Requested(Tx_Testing_Tab);
    // For Data frames, slot 0 is re-emitted so its window is refreshed for the Tx page.
    if (Test_Config.Frame_Type == "Data") emit cmbWindow_Click(0);
  }
  // This check runs whichever tab was chosen.
  if (Test_Config.Meas_Mode == 2 && chkDisableGraph->isChecked()) emit Focus_Numeric_Results_Requested();
}

void TestSetupForm::Enable_Run_Buttons() {
  const int outer = SSTab4->currentIndex();
  const int inner = SSTab1->currentIndex();
  StopTest->setEnabled(false);
  // Stop is always cleared here. Run stays off outside Wireless Test, on Network Setup and in
  // external level mode.
  if (outer != Wireless_Test_Tab || inner == Network_Setup_Tab || External_Level_Mode()) {
    RunTest->setEnabled(false);
    RunTestCont->setEnabled(false);
    return;
  }
  RunTest->setEnabled(true);
  // A search always runs once.
  RunTestCont->setEnabled(!(inner == Rx_Testing_Tab && SSTab2->currentIndex() == Sensitivity_Search_Tab));
}

bool TestSetupForm::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses on registered lists are handled here; every other event passes through.
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  for (auto& [list, handler] : key_lists_) {
    if (watched != list) continue;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (Dialog_Keys::Is_Enter(key)) handler();
    // Enter runs the list's handler, but whether a key is consumed is decided for every key press
    // by List_Key_Swallowed.
    return Dialog_Keys::List_Key_Swallowed(key);
  }
  return QWidget::eventFilter(watched, event);
}

// Searches by name in widening scopes: the panel's own children, then its window's, then each
// other top-level window and its children. The first match wins, so a duplicate name in a nearer
// scope hides the others, and nullptr means no control has that name.
QObject* TestSetupForm::Find_Control(const QString& name) const {
  if (QObject* own = findChild<QObject*>(name)) return own;
  QWidget* frame = window();
  if (frame != this)
    if (QObject* found = frame->findChild<QObject*>(name)) return found;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == frame) continue;
    if (top->objectName() == name) return top;
    if (QObject* found = top->findChild<QObject*>(name)) return found;
  }
  return nullptr;
}
