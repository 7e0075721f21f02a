// Transmitter cycles ("Run Once" on the Tx Testing tab) against the in-process
// simulated instrument with the power profile and the numeric page shown, against
// the same cycles with drawing skipped: the cycle's results reach no window and the
// windows paint nothing. Same instrument exchanges, same decoding in both; the
// difference is what drawing costs.

#include "bench/support/Bench_Timing.h"
#include "bench/support/Live_Tx_Window.h"
#include "execution/Run_Controller.h"
#include "execution/Tx_Cycle_Publisher.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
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
  bench::Use_Offscreen_Desktop();
  QApplication app(argc, argv);
  bench::Pin_To_Cpu(0);

  Sim_Link sim;
  MainForm form(QStringList{});
  bench::Start_Live_Tx(form, sim);
  TestSetupForm& panel = *form.Panel();
  // The power profile alone in the slots: the other views have measures of their own.
  for (int slot : {1, 2}) panel.cmbWindow[slot]->setCurrentIndex(-1);
  Run_Controller::Arrange_Result_Windows();
  int published = 0;
  QObject::connect(&Tx_Publisher(), &Tx_Cycle_Publisher::Published, [&published] { ++published; });
  Run_Once(panel);
  if (published == 0) {
    std::printf("the transmitter cycle did not run\n");
    return 0;
  }

  const double drawn_us = bench::Median_Us([&] { Run_Once(panel); }, Rounds, Cycles_Per_Round);

  double floor_us = 0.0;
  {
    const QSignalBlocker no_windows(Tx_Publisher());
    form.setUpdatesEnabled(false);
    floor_us = bench::Median_Us([&] { Run_Once(panel); }, Rounds, Cycles_Per_Round);
    form.setUpdatesEnabled(true);
  }

  std::printf("%.0f cycles per second drawn, %.0f with drawing skipped\n", 1e6 / drawn_us, 1e6 / floor_us);
  bench::Report_Ratio("Tx cycle, power profile and numeric page shown", drawn_us, "drawing skipped", floor_us, Goal);
  return 0;
}
