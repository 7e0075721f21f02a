// Transmitter cycles ("Run Once" on the Tx Testing tab) against the in-process
// simulated instrument with the power profile and the numeric page shown, against
// the same cycles with drawing skipped: the views' hand-overs only keep the data
// and the windows paint nothing. Same instrument exchanges, same decoding, same
// page file in both; the difference is what drawing costs.

#include "bench/support/Bench_Timing.h"
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Sync.h"
#include "config/TestSetupForm.h"
#include "execution/MainForm.h"
#include "execution/Run_Controller.h"
#include "execution/Tx_View_Hooks.h"
#include "link/Link_State.h"
#include "tests/support/Sim_Link_Fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>

namespace {

constexpr double Goal = 1.2;
constexpr int Cycles_Per_Round = 10;
constexpr int Rounds = 7;

void Run_Once(TestSetupForm& panel) {
  panel.RunTest->click();
  // What the event loop does between two clicks: the windows repaint.
  QApplication::processEvents();
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_LOGGING_RULES", "default.warning=false;qt.qpa.*=false");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", QDir::tempPath().toUtf8());
  QApplication app(argc, argv);
  bench::Pin_To_Cpu(0);

  Sim_Link sim;  // the scripted desktop: waits for the instrument cost no real time
  MainForm form(QStringList{});
  form.resize(1600, 1000);
  form.Load(false);
  sim.Connect(Link_Path::Gpib488);
  Link.Instrument_Identity = {"Tessaly", "KR2270C", "KR0123456", "11.20"};
  App.Firmware_Accepted = true;
  form.Set_QV_Mode(1);
  Settings_Sync::Request_All_Settings();
  KR2270CSettings::Set_Test_Mode("DIRECT");
  KR2270CSettings::Get_Test_Mode();
  TestSetupForm& panel = *form.Panel();
  panel.SSTab4->setCurrentIndex(0);
  panel.SSTab1->setCurrentIndex(2);
  // The power profile alone in the slots: the other views have measures of their own.
  for (int slot : {1, 2}) panel.cmbWindow[slot]->setCurrentIndex(-1);
  Run_Controller::Arrange_Result_Windows();
  Run_Once(panel);
  if (Tx_Views.Calls.empty() && form.frmTxNumeric()->isHidden()) {
    std::printf("the transmitter cycle did not run\n");
    return 0;
  }

  const double drawn_us = bench::Median_Us([&] { Run_Once(panel); }, Rounds, Cycles_Per_Round);

  const Tx_View_Hook_Table views = Tx_View_Hooks;
  Tx_View_Hooks = Tx_View_Hook_Table{};
  form.setUpdatesEnabled(false);
  const double floor_us = bench::Median_Us([&] { Run_Once(panel); }, Rounds, Cycles_Per_Round);
  form.setUpdatesEnabled(true);
  Tx_View_Hooks = views;

  std::printf("%.0f cycles per second drawn, %.0f with drawing skipped\n", 1e6 / drawn_us, 1e6 / floor_us);
  bench::Report_Ratio("Tx cycle, power profile and numeric page shown", drawn_us, "drawing skipped", floor_us, Goal);
  return 0;
}
