// Resident memory over a long continuous transmitter run ("Run Continuous" on the
// Tx Testing tab) against the in-process simulated instrument, with the power
// profile, the gate spectra and the constellation in the three slots, drawing every
// cycle. A run left on over a shift must not grow: the cycle hands its results to
// the windows and keeps nothing of them.

#include "bench/support/Live_Tx_Window.h"
#include "execution/Run_Controller.h"
#include "execution/Tx_Cycle_Publisher.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

constexpr int Cycles = 10000;
// The first thousand cycles fill caches, pools and the windows' buffers.
constexpr int Settled_At = 1000;
constexpr int Sample_Every = 1000;

long Resident_kB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * 4;
}

}  // namespace

int main(int argc, char* argv[]) {
  bench::Use_Offscreen_Desktop();
  QApplication app(argc, argv);

  Sim_Link sim;
  MainForm form(QStringList{});
  bench::Start_Live_Tx(form, sim);
  TestSetupForm& panel = *form.Panel();
  Run_Controller::Arrange_Result_Windows();
  std::printf("slots:");
  for (int slot = 0; slot < 3; ++slot) std::printf(" %d", panel.Window_Type_Of_Slot(slot));
  std::printf("\n");

  int cycles = 0;
  std::vector<long> resident;  // at Settled_At, then every Sample_Every cycles
  QObject::connect(&Tx_Publisher(), &Tx_Cycle_Publisher::Cycle_Finished, [&] {
    ++cycles;
    // The simulated instrument keeps every command it received for the tests; that
    // record is the harness's, not the program's.
    sim.Clear_Wire();
    if (cycles >= Settled_At && (cycles - Settled_At) % Sample_Every == 0) {
      resident.push_back(Resident_kB());
      std::printf("cycle %5d: %ld kB resident\n", cycles, resident.back());
      std::fflush(stdout);
    }
    if (cycles == Cycles) Run_Controller::StopTest_Click();
    // What the event loop does between cycles: the windows repaint.
    QApplication::processEvents();
  });
  panel.RunTestCont->click();

  if (cycles < Cycles || resident.size() < 2) {
    std::printf("the run ended after %d of %d cycles\n", cycles, Cycles);
    return 0;
  }
  const double thousands = static_cast<double>(Cycles - Settled_At) / 1000.0;
  const double growth = static_cast<double>(resident.back() - resident.front()) / thousands;
  std::printf("Tx continuous run, 3 windows drawing: %.1f kB resident growth per 1,000 cycles "
              "(cycles %d to %d)\n",
              growth, Settled_At, Cycles);
  return 0;
}
