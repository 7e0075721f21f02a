#pragma once
// The real main window against the simulator program, reached the way a user
// reaches it: the stand-in libraries found by the start-up detection and the GPIB
// Connect button pressed.

#include "link/Library_Checks.h"
#include "link/frmError.h"
#include "tests/execution/Main_Window_Fixture.h"
#include "tests/support/Panel_Controls.h"
#include "tests/support/Simulator_Process.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The fixture is the user in front of the instrument error report, which would wait
// for a click: it counts the report instead.
class Live_Main_Window_Test : public Main_Window_Test, protected Scripted_User {
 protected:
  void SetUp() override {
    Main_Window_Test::SetUp();
    ui->real_time = true;
    ui->user = this;
    // A library reads the simulator's address once and keeps its connection: each
    // test loads its own copy.
    gpib_library.emplace("QUORVEL_GPIB_LIBRARY", Copy("libkr2270x_standin_gpib.so"));
    visa_library.emplace("QUORVEL_VISA_LIBRARY", Copy("libkr2270x_standin_visa.so"));
  }
  void TearDown() override {
    Disconnect_Instrument();
    form.reset();
    Release_Remote_Libraries();
    Main_Window_Test::TearDown();
  }

  void Dialog_Shown(QDialog&) override { ++reports_shown; }

  std::string Copy(const std::string& name) {
    const std::string path = copies.path().toStdString() + "/" + name;
    QFile::copy(QString::fromStdString(Program_Dir() + "/" + name), QString::fromStdString(path));
    return path;
  }

  std::vector<std::string> Message_Texts() {
    std::vector<std::string> texts;
    for (const Recorded_Message& message : ui->messages) texts.push_back(message.text);
    return texts;
  }

  // Start-up, then Connect on the GPIB path at the simulator's default address.
  void Start_And_Connect_Gpib() {
    Start();
    form->findChild<QRadioButton*>("optRemInterface_0")->click();
    form->findChild<QRadioButton*>("optGPIBProtocol_0")->click();
    form->findChild<QLineEdit*>("txtGPIBAddress")->setText("25");
    form->findChild<QPushButton*>("cmdRemConnect_0")->click();
    ASSERT_TRUE(Link.Instrument_Connected) << ::testing::PrintToString(Message_Texts());
  }

  // The simulator powers on in network mode; the user measures the transmitter directly.
  void Choose_Direct_And_Show_Tx_Tab() {
    ui->messages.clear();
    Show_Tab(TestSetupForm::Wireless_Test_Tab, TestSetupForm::Network_Setup_Tab);
    QComboBox* mode = Panel_Control<QComboBox>(Panel(), "cmbTestMode");
    mode->setCurrentText("Direct");
    emit mode->activated(mode->currentIndex());
    ASSERT_EQ(Test_Config.Test_Mode, "DIRECT");
    Show_Tab(TestSetupForm::Wireless_Test_Tab, TestSetupForm::Tx_Testing_Tab);
  }

  // Presses "Run Continuous"; the click returns when the run has ended. A Stop is
  // scheduled after `limit_ms` whatever happens, so the run cannot outlive it.
  std::int64_t Run_Continuous(std::int64_t limit_ms) {
    ui->Schedule(ui->Monotonic_Ms() + limit_ms, [this] {
      stopped_by_limit = true;
      Panel_Control<QPushButton>(Panel(), "StopTest")->click();
    });
    const auto start = std::chrono::steady_clock::now();
    Panel_Control<QPushButton>(Panel(), "RunTestCont")->click();
    return Elapsed_Ms(start);
  }

  Simulator_Process simulator;
  Scoped_Env endpoint{"QUORVEL_SIMULATOR", simulator.Endpoint()};
  QTemporaryDir copies;
  std::optional<Scoped_Env> gpib_library, visa_library;
  int reports_shown = 0;
  bool stopped_by_limit = false;
};
