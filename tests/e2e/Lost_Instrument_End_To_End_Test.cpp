// An instrument lost under a live connection, on the real main window against the
// simulator program: killed in the middle of a continuous run, and restarted
// between two runs. The user must hear of a loss once, see the program
// disconnected, and after a reconnect see the settings the instrument really has.

#include "tests/e2e/Live_Main_Window.h"
// For the reset of the transmitter records only; the link here is the loaded libraries.
#include "tests/execution/Tx_Fixture.h"
#include "execution/Status_Bar.h"
#include "execution/Tx_Cycle_Publisher.h"
#include "tests/support/Panel_Controls.h"

#include <QComboBox>
#include <QLabel>

#include <chrono>
#include <optional>

namespace {

struct Path_Case {
  const char* name;
  bool lan;
  const char* where;
};

class Lost_Instrument_End_To_End : public Live_Main_Window_Test, public ::testing::WithParamInterface<Path_Case> {
 protected:
  void SetUp() override {
    Reset_Tx_Records();
    Live_Main_Window_Test::SetUp();
  }
  void TearDown() override {
    restart_while_message_up = false;
    Live_Main_Window_Test::TearDown();
    Reset_Tx_Records();
  }

  void Press_Connect() { form->findChild<QPushButton*>(GetParam().lan ? "cmdRemConnect_1" : "cmdRemConnect_0")->click(); }

  // Start-up, Connect on the path, then the transmitter measured directly: the
  // simulator powers on in network mode, so the panel differs from its power-on state.
  void Connect_Direct_On_Tx_Tab() {
    if (GetParam().lan) {
      Start();
      form->findChild<QRadioButton*>("optRemInterface_1")->click();
      form->findChild<QRadioButton*>("optEthProtocol_1")->click();
      form->findChild<QComboBox*>("cmbHost_IPAddr")->setEditText("192.168.0.20");
      Press_Connect();
      ASSERT_TRUE(Link.Instrument_Connected) << ::testing::PrintToString(Message_Texts());
    } else {
      ASSERT_NO_FATAL_FAILURE(Start_And_Connect_Gpib());
    }
    ASSERT_NO_FATAL_FAILURE(Choose_Direct_And_Show_Tx_Tab());
    QObject::connect(&Tx_Publisher(), &Tx_Cycle_Publisher::Cycle_Finished, form.get(), [this] {
      if (++cycles == 3 && kill_at_cycle_3) simulator.Kill();
    });
  }

  // The same program again on the same ports, at its power-on settings.
  void Restart_Simulator() {
    restarted.emplace(std::vector<std::string>{"--bus-port", std::to_string(simulator.Bus_Port())});
    ASSERT_TRUE(restarted->Running());
  }

  void Message_Shown(const Recorded_Message&) override {
    if (restart_while_message_up) Restart_Simulator();
  }

  std::string Remote_Status() { return form->findChild<QLabel*>("lblRemoteStatus")->text().toStdString(); }

  void Expect_Disconnected() {
    EXPECT_FALSE(Link.Instrument_Connected);
    EXPECT_EQ(App.Operating_Mode, 2);
    EXPECT_EQ(Remote_Status(), Simulation_Status_Text);
    EXPECT_EQ(form->findChild<QPushButton*>(GetParam().lan ? "cmdRemConnect_1" : "cmdRemConnect_0")->text(),
              "Connect");
    EXPECT_TRUE(form->StatusBar1()->Simple_Mode()) << "the status bar shows the simulation banner";
    EXPECT_EQ(form->windowTitle(), "Tessaly Quorvel - Running in Simulation Mode");
  }

  // The panel shows the instrument's power-on test mode again, read back from it.
  void Expect_Power_On_Settings_Shown() {
    EXPECT_EQ(App.Operating_Mode, 1);
    EXPECT_EQ(Test_Config.Test_Mode, "NETWORK");
    EXPECT_EQ(Panel_Control<QComboBox>(Panel(), "cmbTestMode")->currentText(), "Network");
    EXPECT_NE(Remote_Status().find("Connection Established."), std::string::npos) << Remote_Status();
  }

  int cycles = 0;
  bool kill_at_cycle_3 = false;
  bool restart_while_message_up = false;
  std::optional<Simulator_Process> restarted;
};

TEST_P(Lost_Instrument_End_To_End, KilledMidRunEndsTheRunWithOneMessageAndReconnectReadsTheSettingsBack) {
  ASSERT_TRUE(simulator.Running());
  ASSERT_NO_FATAL_FAILURE(Connect_Direct_On_Tx_Tab());
  kill_at_cycle_3 = true;
  // While the message is up the user starts the instrument again, then answers Reconnect.
  restart_while_message_up = true;
  ui->answers.push_back(Msg_Answer::Yes);
  const std::int64_t took_ms = Run_Continuous(10000);

  EXPECT_FALSE(stopped_by_limit) << "the run went on without the instrument";
  EXPECT_LT(took_ms, 10000);
  EXPECT_EQ(cycles, 3);
  ASSERT_EQ(ui->messages.size(), 1u) << ::testing::PrintToString(Message_Texts());
  const Recorded_Message& message = ui->messages[0];
  EXPECT_THAT(message.text, ::testing::StartsWith(std::string("The connection to the KR2270C (Serial ") +
                                                  Link.Instrument_Identity[2] + ") at " + GetParam().where +
                                                  " was lost: "));
  EXPECT_THAT(message.text, ::testing::EndsWith("Reconnect now?"));
  EXPECT_EQ(message.title, "Connection Lost");
  EXPECT_EQ(message.buttons, Msg_Buttons::Yes_No);
  EXPECT_EQ(reports_shown, 0);
  EXPECT_TRUE(::Run.Test_Idle);
  EXPECT_EQ(Run_Fields.Run_State[2], 1);
  EXPECT_TRUE(Panel_Control<QPushButton>(Panel(), "RunTestCont")->isEnabled());

  Expect_Power_On_Settings_Shown();
  EXPECT_FALSE(form->StatusBar1()->Simple_Mode());
}

TEST_P(Lost_Instrument_End_To_End, DeclinedReconnectLeavesTheProgramDisconnected) {
  ASSERT_TRUE(simulator.Running());
  ASSERT_NO_FATAL_FAILURE(Connect_Direct_On_Tx_Tab());
  kill_at_cycle_3 = true;
  ui->answers.push_back(Msg_Answer::No);
  Run_Continuous(10000);

  EXPECT_FALSE(stopped_by_limit);
  ASSERT_EQ(ui->messages.size(), 1u) << ::testing::PrintToString(Message_Texts());
  EXPECT_EQ(ui->messages[0].title, "Connection Lost");
  Expect_Disconnected();

  // Connect again by hand once the instrument is back.
  ASSERT_NO_FATAL_FAILURE(Restart_Simulator());
  Press_Connect();
  ASSERT_TRUE(Link.Instrument_Connected) << ::testing::PrintToString(Message_Texts());
  Expect_Power_On_Settings_Shown();
}

TEST_P(Lost_Instrument_End_To_End, InstrumentRestartedBetweenRunsIsReadBackBeforeTheNextRun) {
  ASSERT_TRUE(simulator.Running());
  ASSERT_NO_FATAL_FAILURE(Connect_Direct_On_Tx_Tab());
  simulator.Kill();
  ASSERT_NO_FATAL_FAILURE(Restart_Simulator());

  Panel_Control<QPushButton>(Panel(), "RunTest")->click();

  // The instrument is back in network mode with no DUT: the run is refused, not
  // measured under the direct settings the panel showed.
  EXPECT_EQ(cycles, 0);
  Expect_Power_On_Settings_Shown();
  ASSERT_EQ(ui->messages.size(), 1u) << ::testing::PrintToString(Message_Texts());
  EXPECT_THAT(ui->messages[0].text, ::testing::StartsWith("A connection with the DUT must be established"));
}

INSTANTIATE_TEST_SUITE_P(Paths, Lost_Instrument_End_To_End,
                         ::testing::Values(Path_Case{"Gpib488", false, "GPIB address 25"},
                                           Path_Case{"VisaLan", true, "IP address 192.168.0.20"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
