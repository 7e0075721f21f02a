#include "config/TestSetupForm.h"

#include "config/Globals.h"
#include "config/Settings_Sync.h"
#include "link/Connection.h"
#include "link/Library_Checks.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cctype>

bool PW3391A_In_Use() {
  return Sync_Hooks.Dut_Radio_State() == 0 && Test_Config.Std_Index == 3 && App.Operating_Mode == 1;
}

std::array<int, 3> Default_Slot_Positions() {
  const bool dsss = Globals::Is_DSSS_Signal();
  if (dsss) return {0, 2, 1};                      // Power Profile, Spectral Profiles, IQ Constellation
  if (Test_Config.Frame_Type == "Data") return {0, 5, 4};
  return {0, 1, 4};                                // ACK frames: CCDF Profiles below the profile
}

namespace {

QLabel* Named_Label(const QString& name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

QPushButton* Named_Button(const QString& name, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  return button;
}

QTabWidget* Named_Tabs(const QString& name, const QStringList& captions, std::vector<QWidget*> pages,
                       QWidget* parent) {
  auto* tabs = new QTabWidget(parent);
  tabs->setObjectName(name);
  // Every tab caption stays readable: the panel widens instead of scrolling tabs.
  tabs->setUsesScrollButtons(false);
  for (int i = 0; i < captions.size(); ++i) tabs->addTab(pages[static_cast<std::size_t>(i)], captions[i]);
  return tabs;
}

QWidget* Empty_Page(const QString& name) {
  auto* page = new QWidget;
  page->setObjectName(name);
  new QVBoxLayout(page);
  return page;
}

}  // namespace

TestSetupForm::TestSetupForm(QWidget* parent) : QWidget(parent) {
  setObjectName("TestSetupForm");
  setWindowTitle("Test Configuration");

  SSTab4 = Named_Tabs("SSTab4", {"Wireless Test", " Signal Generator", " System Utilities"},
                      {Build_Wireless_Test_Page(), Build_Signal_Generator_Page(), Build_System_Utilities_Page()},
                      this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(SSTab4);

  connect(SSTab4, &QTabWidget::currentChanged, this,
          [this] { Tab_Changed(SSTab4, outer_tab_shown_, &TestSetupForm::SSTab4_Click); });
  connect(SSTab1, &QTabWidget::currentChanged, this,
          [this] { Tab_Changed(SSTab1, inner_tab_shown_, &TestSetupForm::SSTab1_Click); });
  for (int i = 0; i < 3; ++i) {
    cmbWindow[i]->installEventFilter(this);
    connect(cmbWindow[i], &QComboBox::currentIndexChanged, this, [this, i] {
      if (!loading) emit cmbWindow_Click(i);
    });
  }
}

QWidget* TestSetupForm::Build_Wireless_Test_Page() {
  auto* page = new QWidget;
  page->setObjectName("pageWirelessTest");
  auto* layout = new QVBoxLayout(page);

  auto* settings = new QGroupBox("Wireless Settings", page);
  settings->setObjectName("frWirelessSettings");
  auto* settings_layout = new QFormLayout(settings);
  cmbWLANstd = new QComboBox(settings);
  cmbWLANstd->setObjectName("cmbWLANstd");
  settings_layout->addRow(Named_Label("lblWLANstd", "Standard:", settings), cmbWLANstd);
  layout->addWidget(settings);

  SSTab1 = Named_Tabs("SSTab1", {"Network Setup", "Rx Testing", "Tx Testing"},
                      {Empty_Page("pageNetworkSetup"), Build_Rx_Testing_Page(), Build_Tx_Testing_Page()}, page);
  layout->addWidget(SSTab1, 1);

  auto* buttons = new QHBoxLayout;
  RunTest = Named_Button("RunTest", "Run Once", page);
  RunTestCont = Named_Button("RunTestCont", "Run Continuous", page);
  StopTest = Named_Button("StopTest", "Stop", page);
  for (auto* button : {RunTest, RunTestCont, StopTest}) {
    button->setEnabled(false);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  return page;
}

QWidget* TestSetupForm::Build_Rx_Testing_Page() {
  auto* page = new QWidget;
  page->setObjectName("pageRxTesting");
  auto* layout = new QVBoxLayout(page);
  SSTab2 = Named_Tabs("SSTab2", {"Fixed Level", "Sensitivity Search"},
                      {Empty_Page("pageFixedLevel"), Empty_Page("pageSensitivitySearch")}, page);
  layout->addWidget(SSTab2);
  return page;
}

QWidget* TestSetupForm::Build_Tx_Testing_Page() {
  auto* page = new QWidget;
  page->setObjectName("pageTxTesting");
  auto* layout = new QVBoxLayout(page);

  auto* windows = new QGroupBox("Measurement Window Configuration", page);
  windows->setObjectName("frMeasWindowConfig");
  auto* form = new QFormLayout(windows);
  for (int i = 0; i < 3; ++i) {
    cmbWindow[i] = new QComboBox(windows);
    cmbWindow[i]->setObjectName(QString("cmbWindow_%1").arg(i));
    lblWindow[i] = Named_Label(QString("lblWindow_%1").arg(i), QString("Window %1:").arg(i + 1), windows);
    form->addRow(lblWindow[i], cmbWindow[i]);
  }
  const char* warnings[] = {"ACK Frame Type selected.", "Not all Tx measurements supported."};
  for (int i = 0; i < 2; ++i) {
    lblAckWarning[i] = Named_Label(QString("lblAckWarning_%1").arg(i), warnings[i], windows);
    lblAckWarning[i]->setStyleSheet("color: #b00000;");
    lblAckWarning[i]->hide();
    form->addRow(lblAckWarning[i]);
  }
  chkDisableGraph = new QCheckBox("Numeric Results Only", windows);
  chkDisableGraph->setObjectName("chkDisableGraph");
  form->addRow(chkDisableGraph);
  layout->addWidget(windows);
  layout->addStretch(1);
  return page;
}

QWidget* TestSetupForm::Build_Signal_Generator_Page() { return Empty_Page("pageSignalGenerator"); }

QWidget* TestSetupForm::Build_System_Utilities_Page() {
  auto* page = new QWidget;
  page->setObjectName("pageSystemUtilities");
  auto* layout = new QVBoxLayout(page);
  lblRemoteStatus = Named_Label("lblRemoteStatus", "", page);
  lblRemoteStatus->setWordWrap(true);
  lblRemoteStatus->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  layout->addWidget(lblRemoteStatus);
  layout->addStretch(1);
  return page;
}

void TestSetupForm::Load() {
  loading = true;
  Show_Remote_Status(Simulation_Status_Text);

  Fill_Channel_And_Window_Lists(true);
  for (int i = 0; i < 3; ++i) cmbWindow[i]->setCurrentIndex(std::array{0, 2, 1}[i]);
  for (int type = 0; type <= 6; ++type) Test_Config.Window_Shown[type] = true;
  Test_Mode_Box_Enabled = true;
  Test_Config.Window_Slots = {0, 6, 5};

  // Start on "System Utilities": the user connects first.
  SSTab1->setCurrentIndex(Network_Setup_Tab);
  SSTab2->setCurrentIndex(Fixed_Level_Tab);
  SSTab4->setCurrentIndex(System_Utilities_Tab);
  show();
  Ui().Process_Events();

  const Remote_Option_Plan plan = Detect_Remote_Libraries();
  if (!plan.Remote_Status.empty()) Show_Remote_Status(plan.Remote_Status);

  loading = false;
  Fill_Channel_And_Window_Lists(true);
}

void TestSetupForm::Fill_Channel_And_Window_Lists(bool rebuild_windows) {
  if (!rebuild_windows) return;
  const auto& names = Globals::Tables().Window_Names;
  const bool was_loading = loading;
  loading = true;
  for (auto* list : cmbWindow) {
    list->clear();
    for (const auto type : Globals::Offered_Windows())
      list->addItem(QString::fromStdString(names[static_cast<std::size_t>(type)]), type);
  }
  const auto positions = Default_Slot_Positions();
  for (int i = 0; i < 3; ++i) {
    cmbWindow[i]->setCurrentIndex(positions[i]);
    Test_Config.Window_Slots[i] = Window_Type_Of_Slot(i);
  }
  loading = was_loading;
  if (!loading) emit cmbWindow_Click(0);
}

int TestSetupForm::Window_Type_Of_Slot(int slot) const {
  const QVariant data = cmbWindow[slot]->currentData();
  return data.isValid() ? data.toInt() : -1;
}

void TestSetupForm::Select_Window_Slot(int slot, int position) {
  if (cmbWindow[slot]->currentIndex() == position) {
    // Setting the same entry again still counts as a choice.
    if (!loading) emit cmbWindow_Click(slot);
    return;
  }
  cmbWindow[slot]->setCurrentIndex(position);
}

void TestSetupForm::Set_Standard_List(const std::vector<std::string>& entries, const std::string& selected) {
  cmbWLANstd->clear();
  for (const auto& entry : entries) cmbWLANstd->addItem(QString::fromStdString(entry));
  cmbWLANstd->setCurrentText(QString::fromStdString(selected));
  cmbWLANstd_Click();
}

void TestSetupForm::cmbWLANstd_Click() {
  const std::string text = cmbWLANstd->currentText().toStdString();
  if (text.size() < 7) return;
  const std::string code(1, static_cast<char>(std::toupper(static_cast<unsigned char>(text[6]))));
  auto& config = Test_Config;
  config.WLAN_Std_Code = code;
  if (code == "B" || code == "G") {
    config.Std_Index = code == "B" ? 0 : 1;
    config.Channel_Table_Index = config.Std_Index;
    config.Channel = 6;
  }
  config.Band_Index = (code == "B" || code == "G" || (code == "N" && config.N_Freq_Band == "2PT4GHZ")) ? 0 : 1;
  // The live read-back of the new standard comes with the wireless settings controls;
  // simulation mode picks the standard's usual rate.
  if (App.Operating_Mode != 1) {
    config.Channel = 6;
    config.Data_Rate = config.Std_Index != 0 ? "54" : "11";
    Globals::Update_Modulation_Params();
    Fill_Channel_And_Window_Lists(true);
  }
  Globals::Update_Packet_Length_Limits();
}

void TestSetupForm::Show_Remote_Status(const std::string& text) {
  lblRemoteStatus->setText(QString::fromStdString(text));
}

void TestSetupForm::Tab_Changed(QTabWidget* tabs, int& shown, void (TestSetupForm::*handler)(int)) {
  const int previous = shown;
  shown = tabs->currentIndex();
  (this->*handler)(previous);
}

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
  if (SSTab4->currentIndex() == Wireless_Test_Tab) SSTab1_Click(inner_tab_shown_);
}

void TestSetupForm::SSTab1_Click(int previous_tab) {
  if (Tab_Change_Refused(SSTab1, Reverting_Config_Tab, previous_tab,
                         "You must stop the test before moving to a new configuration tab.", "Running Test"))
    return;
  const int inner = SSTab1->currentIndex();
  const bool reference_ready = Test_Config.Ref_Radio == 1 || (Test_Config.Ref_Radio == 2 && PW3391A_In_Use());
  if (SSTab4->currentIndex() != Wireless_Test_Tab || inner == Network_Setup_Tab || !reference_ready) {
    RunTest->setEnabled(false);
    RunTestCont->setEnabled(false);
    StopTest->setEnabled(false);
  } else {
    RunTest->setEnabled(true);
    StopTest->setEnabled(false);
    RunTestCont->setEnabled(!(inner == Rx_Testing_Tab && SSTab2->currentIndex() == Sensitivity_Search_Tab));
  }
  if (SSTab4->currentIndex() == Wireless_Test_Tab && inner == Tx_Testing_Tab && Test_Config.Frame_Type == "Data")
    emit cmbWindow_Click(0);
}

bool TestSetupForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  for (int i = 0; i < 3; ++i) {
    if (watched != cmbWindow[i]) continue;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) emit cmbWindow_Click(i);
    // The slot lists cannot be typed into: every other key is swallowed.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
