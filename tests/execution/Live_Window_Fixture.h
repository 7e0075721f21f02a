#pragma once
// A main window after its start-up, showing the Tx Testing tab, with its link to the
// in-process simulated instrument up on NI-488.2 and live mode on. Each test adds
// what its own cases need on top.

#include "tests/execution/Main_Window_Fixture.h"
#include "tests/support/Panel_Controls.h"
#include "tests/support/Sim_Link_Fixture.h"

class Live_Window_Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("QUORVEL_PROGRAM_DIR", QUORVEL_SHIPPED_FILES);
    Reset_Process_Records();
    sim = std::make_unique<Sim_Link>();
    Main_Window_Services services;
    procedures = &Chosen_Procedures::Install(services);
    form = std::make_unique<MainForm>(QStringList{}, std::move(services));
    form->resize(1200, 800);
    form->Load(false);
    Panel_Control<QTabWidget>(*form->Panel(), "SSTab4")->setCurrentIndex(TestSetupForm::Wireless_Test_Tab);
    Panel_Control<QTabWidget>(*form->Panel(), "SSTab1")->setCurrentIndex(TestSetupForm::Tx_Testing_Tab);
    sim->Connect(Link_Path::Gpib488);
  }
  void TearDown() override {
    form.reset();
    sim.reset();
    Reset_Process_Records();
  }

  void Use_Procedures(Test_Procedures& chosen) { procedures->Choose(chosen); }

  std::unique_ptr<Sim_Link> sim;
  std::unique_ptr<MainForm> form;
  Chosen_Procedures* procedures = nullptr;
};
