#pragma once
// A main window after its start-up, on the scripted desktop services, with every
// process-wide record fresh. The window is not maximised: tests know its size. Runs
// start the program's own test procedures until a test passes in its own.

#include "config/Globals.h"
#include "config/Settings_Sync.h"
#include "config/TestSetupForm.h"
#include "execution/MainForm.h"
#include "execution/Run_Controller.h"
#include "execution/Status_Bar.h"
#include "link/Connection.h"
#include "link/Link_State.h"
#include "tests/support/Panel_Controls.h"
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
#include <memory>

// A transmitter test that notes that it started and ends at once.
class Instant_Tx_Test : public Test_Procedures {
 public:
  explicit Instant_Tx_Test(bool& started) : started_(started) {}
  void Run_Tx_Test(std::int32_t) override {
    started_ = true;
    ::Run.Test_Idle = true;
    Run_Controller::Test_Finished();
  }

 private:
  bool& started_;
};

// The procedures a test window is built with: the program's own until the test
// chooses its own, which it may do once the window is up.
class Chosen_Procedures : public Test_Procedures {
 public:
  // Puts a new one into `services`; the window made with them owns it.
  static Chosen_Procedures& Install(Main_Window_Services& services) {
    auto procedures = std::make_unique<Chosen_Procedures>();
    Chosen_Procedures& installed = *procedures;
    services.Procedures = std::move(procedures);
    return installed;
  }
  void Choose(Test_Procedures& procedures) { chosen_ = &procedures; }

  void Run_Tx_Test(std::int32_t run_mode) override { Chosen().Run_Tx_Test(run_mode); }
  void Run_PER_Fixed_Level(std::int32_t run_mode) override { Chosen().Run_PER_Fixed_Level(run_mode); }
  void Run_PER_Search() override { Chosen().Run_PER_Search(); }
  void Open_IP_Properties() override { Chosen().Open_IP_Properties(); }

 private:
  Test_Procedures& Chosen() { return chosen_ ? *chosen_ : program_; }
  Test_Procedures program_;
  Test_Procedures* chosen_ = nullptr;
};

inline void Reset_Process_Records() {
  App = App_State{};
  App.Decimal_Separator = ".";
  Test_Config = Test_Configuration{};
  Link = Link_State{};
  Run = Run_Control{};
  Run_Fields = Run_Control_Fields{};
  Connection = Connection_State{};
  Use_Program_Mode(nullptr);
}

class Main_Window_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("QUORVEL_PROGRAM_DIR", QUORVEL_SHIPPED_FILES);
    Reset_Process_Records();
  }
  void TearDown() override {
    form.reset();
    Reset_Process_Records();
  }

  // Builds the window and runs its start-up with these command-line words.
  void Start(const QStringList& words = {}, Main_Window_Services services = {}) {
    procedures = &Chosen_Procedures::Install(services);
    form = std::make_unique<MainForm>(words, std::move(services));
    form->resize(1200, 800);
    form->Load(false);
    start_up_messages = ui->messages;
    ui->messages.clear();
  }

  TestSetupForm& Panel() { return *form->Panel(); }
  void Use_Procedures(Test_Procedures& chosen) { procedures->Choose(chosen); }
  QString Panel_Text(int number) { return form->Status_Panel(number)->text(); }
  QMdiSubWindow* Window(int type) { return form->Result_Window(type); }
  int Client_Height() { return form->Mdi_Area()->viewport()->height(); }

  // Shows the inner tab as the user would (no test running).
  void Show_Tab(int outer, int inner) {
    Panel_Control<QTabWidget>(Panel(), "SSTab4")->setCurrentIndex(outer);
    Panel_Control<QTabWidget>(Panel(), "SSTab1")->setCurrentIndex(inner);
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
  std::unique_ptr<MainForm> form;
  Chosen_Procedures* procedures = nullptr;
  std::vector<Recorded_Message> start_up_messages;
};
