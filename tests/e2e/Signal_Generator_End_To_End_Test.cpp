// The "Signal Generator" tab on the real main window against the simulator
// program, connected over GPIB the way a user connects: each transmit mode's
// commands, Start and Stop with what the instrument then reports, the refusals
// while it transmits, and the ways out (exit, disconnect) that must stop it.

#include "tests/e2e/Live_Main_Window.h"

#include "config/frmRxAdvanced.h"
#include "execution/FixedLevelPERResult.h"
#include "execution/Rx_Tests.h"
#include "link/Command_Log.h"
#include "tests/support/Panel_Controls.h"
#include "tests/support/Sim_Link_Fixture.h"

#include <QAbstractButton>
#include <QTableWidget>

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

class Signal_Generator_End_To_End : public Live_Main_Window_Test {
 protected:
  // Connected, on the tab, its settings changed so that it can be used.
  void Show_Usable_Tab() {
    ASSERT_NO_FATAL_FAILURE(Start_And_Connect_Gpib());
    // A look at the receiver tab first, laid out for the network mode the instrument
    // powers on in, then the transmitter tab.
    Panel_Control<QTabWidget>(Panel(), "SSTab4")->setCurrentIndex(TestSetupForm::Wireless_Test_Tab);
    Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Rx_Testing_Tab);
    Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Tx_Testing_Tab);
    Panel_Control<QTabWidget>(Panel(), "SSTab4")->setCurrentIndex(TestSetupForm::Signal_Generator_Tab);
    // The simulator powers on in network mode, where the generator cannot run.
    ASSERT_TRUE(Control("frSigGenWarn")->isVisible());
    Button("btnForceSigGen")->click();
    ASSERT_FALSE(Control("frSigGenWarn")->isVisible());
    ASSERT_EQ(Instrument("MEASCFG? 1,TESTMODE"), "MEASCFG 1,TESTMODE,DIRECT");
    ASSERT_TRUE(Button("btnSGStart")->isEnabled());
    ui->messages.clear();
  }

  QWidget* Control(const char* name) { return form->findChild<QWidget*>(name); }
  QAbstractButton* Button(const QString& name) { return form->findChild<QAbstractButton*>(name); }

  // What the instrument says, asked at its front door rather than through the program.
  std::string Instrument(const std::string& query) {
    Raw_Client client(simulator.Raw_Port());
    client.Send(query + "\n");
    std::string reply = client.Receive_Line();
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.pop_back();
    return reply;
  }

  // The commands and queries written since the last call, one per message.
  std::vector<std::string> Written() {
    const Command_Log::Line_Ring::Lines lines = Command_Log::Capture().Since(seen_);
    seen_ = lines.total;
    std::vector<std::string> written;
    for (const QString& line : lines.lines) {
      const qsizetype at = line.indexOf(" write: ");
      if (at < 0) continue;
      std::string message = line.mid(at + 8).trimmed().toStdString();
      if (message.ends_with("\\n")) message.erase(message.size() - 2);
      written.push_back(message);
    }
    return Commands_And_Queries(written);
  }
  void Forget_Written() { Written(); }

  Command_Log::Traffic_Switch traffic;
  std::uint64_t seen_ = Command_Log::Capture().Since(0).total;
};

// Whether `wanted` appears in `written` in this order, other messages between.
bool In_Order(const std::vector<std::string>& written, const std::vector<std::string>& wanted) {
  auto at = written.begin();
  for (const std::string& message : wanted) {
    at = std::find(at, written.end(), message);
    if (at == written.end()) return false;
    ++at;
  }
  return true;
}

struct Mode_Case {
  int option;
  const char* standard;   // the instrument's standard code afterwards
  const char* word;       // its generator mode
  bool rate_list_enabled; // the tab's own data-rate list
};

TEST_F(Signal_Generator_End_To_End, EachTransmitModeSendsItsStandardThenItsModeAndShowsTheReadBack) {
  ASSERT_NO_FATAL_FAILURE(Show_Usable_Tab());
  // Continuous wave takes none of the packet settings; carrier suppression has its one rate.
  const Mode_Case cases[] = {{1, "A", "CW", false}, {0, "B", "CW", false}, {2, "B", "CM", true},
                             {3, "B", "CF", true},  {4, "G", "CM", true},  {5, "G", "CF", true},
                             {6, "A", "CM", true},  {7, "A", "CF", true},  {8, "B", "CS", false}};
  for (const Mode_Case& c : cases) {
    SCOPED_TRACE("option " + std::to_string(c.option));
    Forget_Written();
    Button(QString("optSGTxMode_%1").arg(c.option))->click();
    const std::vector<std::string> written = Written();
    const std::string mode = std::string("MEASCFG 1,SIGGEN,MODE,") + c.word;
    std::vector<std::string> wanted{std::string("MEASCFG 1,WLANSTD,") + c.standard};
    if (c.option == 8) wanted.push_back("MEASCFG 1,TXRATE,2");
    wanted.insert(wanted.end(), {mode, "MEASCFG? 1,SIGGEN,MODE"});
    EXPECT_TRUE(In_Order(written, wanted)) << ::testing::PrintToString(written);
    EXPECT_EQ(std::count(written.begin(), written.end(), mode), 1);
    EXPECT_EQ(Instrument("MEASCFG? 1,WLANSTD"), std::string("MEASCFG 1,WLANSTD,") + c.standard);
    EXPECT_EQ(Instrument("MEASCFG? 1,SIGGEN,MODE"), mode);
    EXPECT_TRUE(Button(QString("optSGTxMode_%1").arg(c.option))->isChecked());
    EXPECT_EQ(Control("cmbDataRate_1")->isEnabled(), c.rate_list_enabled);
    // The network-mode receiver layout shown before hid the receiver's twin.
    EXPECT_TRUE(Control("txtIFInterval_1")->isVisible());
  }
  if (::testing::Test::HasFailure()) return;
  EXPECT_EQ(Instrument("MEASCFG? 1,TXRATE"), "MEASCFG 1,TXRATE,2");
  EXPECT_TRUE(ui->messages.empty()) << ::testing::PrintToString(Message_Texts());
  EXPECT_EQ(reports_shown, 0);
}

TEST_F(Signal_Generator_End_To_End, StartAndStopShowWhatTheInstrumentReportsAndBlockTestsMeanwhile) {
  ASSERT_NO_FATAL_FAILURE(Show_Usable_Tab());
  Forget_Written();

  Button("btnSGStart")->click();
  EXPECT_THAT(Written(), ElementsAre("MEASCFG 1,SIGGEN,STATE,ENABLE", "MEASCFG? 1,SIGGEN,STATE"));
  EXPECT_EQ(Instrument("MEASCFG? 1,SIGGEN,STATE"), "MEASCFG 1,SIGGEN,STATE,ENABLE");
  EXPECT_EQ(Panel_Text(7), "Sig Gen Running");
  EXPECT_FALSE(Button("btnSGStart")->isEnabled());
  EXPECT_TRUE(Button("btnSGStop")->isEnabled());
  EXPECT_FALSE(Button("optSGTxMode_3")->isEnabled());
  EXPECT_FALSE(Control("cmbWLANstd")->isEnabled());

  Panel_Control<QTabWidget>(Panel(), "SSTab4")->setCurrentIndex(TestSetupForm::Wireless_Test_Tab);
  Run_Controller::Start_Test(Run_Controller::Run_Once);
  EXPECT_EQ(Panel_Control<QTabWidget>(Panel(), "SSTab4")->currentIndex(), TestSetupForm::Signal_Generator_Tab);
  EXPECT_EQ(Message_Texts(), (std::vector<std::string>{"You must stop the Signal Generator before moving to a new "
                                                       "mode tab.",
                                                       "Tx and Rx testing cannot run simultaneously."}));
  EXPECT_TRUE(Written().empty()) << "nothing sent while refusing";

  Button("btnSGStop")->click();
  EXPECT_THAT(Written(), ::testing::IsSupersetOf({"MEASCFG 1,SIGGEN,STATE,DISABLE", "MEASCFG? 1,SIGGEN,STATE"}));
  EXPECT_EQ(Instrument("MEASCFG? 1,SIGGEN,STATE"), "MEASCFG 1,SIGGEN,STATE,DISABLE");
  EXPECT_EQ(Panel_Text(7), "No Tests Running");
  EXPECT_TRUE(Button("btnSGStart")->isEnabled());
  EXPECT_FALSE(Button("btnSGStop")->isEnabled());
  EXPECT_TRUE(Button("optSGTxMode_3")->isEnabled());
  EXPECT_TRUE(::Run.Test_Idle);
  EXPECT_EQ(reports_shown, 0);
}

TEST_F(Signal_Generator_End_To_End, AStartTheInstrumentRefusesLeavesTheTabIdle) {
  ASSERT_NO_FATAL_FAILURE(Show_Usable_Tab());
  // Someone at the front panel puts the instrument back into network mode.
  Instrument("MEASCFG 1,TESTMODE,NETWORK;*OPC?");

  Button("btnSGStart")->click();
  EXPECT_EQ(Instrument("MEASCFG? 1,SIGGEN,STATE"), "MEASCFG 1,SIGGEN,STATE,DISABLE");
  EXPECT_EQ(Panel_Text(7), "No Tests Running");
  EXPECT_TRUE(::Run.Test_Idle);
  EXPECT_FALSE(Button("btnSGStop")->isEnabled());
  EXPECT_EQ(reports_shown, 1) << "the instrument's own error is reported";
}

// With the external reference radio the force button goes through the Rx advanced
// settings as the user would: "Internal", read back, OK, and the receiver table
// and its numbering start over.
TEST_F(Signal_Generator_End_To_End, ForceButtonChoosesTheInternalRadioAndStartsTheTableOver) {
  ASSERT_NO_FATAL_FAILURE(Start_And_Connect_Gpib());
  Panel_Control<QTabWidget>(Panel(), "SSTab4")->setCurrentIndex(TestSetupForm::Wireless_Test_Tab);
  Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Rx_Testing_Tab);
  {
    frmRxAdvanced dialog(&Panel());
    dialog.optRefRadio[1]->click();
    dialog.cmdOK->click();
  }
  ASSERT_EQ(Instrument("MEASCFG? 1,RADIOSEL"), "MEASCFG 1,RADIOSEL,EXT");
  ASSERT_FALSE(Control("frameExtRadioRX")->isHidden());
  // A levelled row, as "Set DUT Rx Level" logs it.
  Rx_State.PER_Meas_Number = 1;
  emit form->Rx_Results().Result_Row(Rx_Result_Row{{"1", "-50.0", "", "", "", "1000"}, false});
  QTableWidget* grid =
      qobject_cast<FixedLevelPERResult*>(form->Rx_Result_Window(Rx_Window::FixedLevelPERResult)->widget())->PERGrid;
  ASSERT_EQ(grid->rowCount(), 2);

  Panel_Control<QTabWidget>(Panel(), "SSTab4")->setCurrentIndex(TestSetupForm::Signal_Generator_Tab);
  ASSERT_TRUE(Control("frSigGenWarn")->isVisible());
  Forget_Written();
  Button("btnForceSigGen")->click();

  EXPECT_TRUE(In_Order(Written(), {"MEASCFG 1,MODE,RXMODE", "MEASCFG 1,TESTMODE,DIRECT", "MEASCFG 1,RADIOSEL,INT",
                                   "MEASCFG? 1,RADIOSEL"}));
  EXPECT_EQ(Instrument("MEASCFG? 1,RADIOSEL"), "MEASCFG 1,RADIOSEL,INT");
  EXPECT_FALSE(Control("frSigGenWarn")->isVisible());
  EXPECT_TRUE(Button("btnSGStart")->isEnabled());
  EXPECT_TRUE(Control("frameExtRadioRX")->isHidden());
  EXPECT_TRUE(Control("PowerLevel_1")->isEnabled());
  EXPECT_EQ(grid->rowCount(), 1) << "only the trailing empty row";
  EXPECT_EQ(Rx_State.PER_Meas_Number, 0);
  EXPECT_TRUE(ui->messages.empty()) << ::testing::PrintToString(Message_Texts());
}

class Leaving_While_Transmitting : public Signal_Generator_End_To_End,
                                   public ::testing::WithParamInterface<const char*> {};

TEST_P(Leaving_While_Transmitting, StopsTheGeneratorFirst) {
  ASSERT_NO_FATAL_FAILURE(Show_Usable_Tab());
  Button("btnSGStart")->click();
  ASSERT_EQ(Instrument("MEASCFG? 1,SIGGEN,STATE"), "MEASCFG 1,SIGGEN,STATE,ENABLE");

  if (std::string(GetParam()) == "Exit") {
    ui->answers.push_back(Msg_Answer::No);  // no settings saved on the instrument
    EXPECT_TRUE(form->close());
  } else {
    Button("cmdRemConnect_0")->click();
    EXPECT_EQ(App.Operating_Mode, 2);
    EXPECT_EQ(Panel_Text(7), "No Tests Running");
    EXPECT_TRUE(::Run.Test_Idle);
  }
  EXPECT_EQ(Instrument("MEASCFG? 1,SIGGEN,STATE"), "MEASCFG 1,SIGGEN,STATE,DISABLE");
}

INSTANTIATE_TEST_SUITE_P(Ways, Leaving_While_Transmitting, ::testing::Values("Exit", "Disconnect"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
