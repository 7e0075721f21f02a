#pragma once
// A main window after its start-up, on the scripted desktop services, with every
// process-wide record fresh. The window is not maximised: tests know its size.

#include "config/Globals.h"
#include "config/Settings_Sync.h"
#include "config/TestSetupForm.h"
#include "execution/MainForm.h"
#include "execution/Run_Controller.h"
#include "execution/Status_Bar.h"
#include "link/Connection.h"
#include "link/Link_State.h"
#include "tests/support/Scripted_Ui_Services.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

// Test procedures a test scripts; what it leaves unset runs as in the program.
struct Scripted_Procedures : Test_Procedures {
  std::function<void(std::int32_t)> Tx_Test, PER_Fixed_Level;
  std::function<void()> PER_Search, IP_Properties;

  void Run_Tx_Test(std::int32_t run_mode) override {
    Tx_Test ? Tx_Test(run_mode) : Test_Procedures::Run_Tx_Test(run_mode);
  }
  void Run_PER_Fixed_Level(std::int32_t run_mode) override {
    PER_Fixed_Level ? PER_Fixed_Level(run_mode) : Test_Procedures::Run_PER_Fixed_Level(run_mode);
  }
  void Run_PER_Search() override { PER_Search ? PER_Search() : Test_Procedures::Run_PER_Search(); }
  void Open_IP_Properties() override { IP_Properties ? IP_Properties() : Test_Procedures::Open_IP_Properties(); }
};

inline void Reset_Process_Records() {
  App = App_State{};
  App.Decimal_Separator = ".";
  Test_Config = Test_Configuration{};
  Link = Link_State{};
  Run = Run_Control{};
  Run_Fields = Run_Control_Fields{};
  Run_Controller::Use_Procedures(nullptr);
  Connection = Connection_State{};
  Use_Program_Mode(nullptr);
}

class Main_Window_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("QUORVEL_PROGRAM_DIR", QUORVEL_SHIPPED_FILES);
    Reset_Process_Records();
    Run_Controller::Use_Procedures(&procedures);
  }
  void TearDown() override {
    form.reset();
    Reset_Process_Records();
  }

  // Builds the window and runs its start-up with these command-line words.
  void Start(const QStringList& words = {}, Main_Window_Services services = {}) {
    form = std::make_unique<MainForm>(words, std::move(services));
    form->resize(1200, 800);
    form->Load(false);
    start_up_messages = ui->messages;
    ui->messages.clear();
  }

  TestSetupForm& Panel() { return *form->Panel(); }
  QString Panel_Text(int number) { return form->Status_Panel(number)->text(); }
  QMdiSubWindow* Window(int type) { return form->Result_Window(type); }
  int Client_Height() { return form->Mdi_Area()->viewport()->height(); }

  // Shows the inner tab as the user would (no test running).
  void Show_Tab(int outer, int inner) {
    Panel().SSTab4->setCurrentIndex(outer);
    Panel().SSTab1->setCurrentIndex(inner);
  }

  // Exactly this message was shown since the start-up, or none when `text` is empty.
  void Expect_Only_Message(const std::string& text, const std::string& title, Msg_Icon icon) {
    if (text.empty()) {
      EXPECT_TRUE(ui->messages.empty());
      return;
    }
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].text, text);
    EXPECT_EQ(ui->messages[0].title, title);
    EXPECT_EQ(ui->messages[0].icon, icon);
  }

  Scripted_Ui_Scope ui;
  Scripted_Procedures procedures;
  std::unique_ptr<MainForm> form;
  std::vector<Recorded_Message> start_up_messages;
};
