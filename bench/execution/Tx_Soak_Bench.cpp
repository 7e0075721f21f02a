// A long continuous transmitter run ("Run Continuous" on the Tx Testing tab) against
// the simulator program through the stand-in NI-488.2 library, with the power
// profile, a spectrum and the constellation drawing every cycle, and the resident
// memory of both programs sampled as it goes. A run left on over a shift must not
// grow: the cycle hands its results to the windows and keeps nothing of them, and
// the instrument keeps nothing of the messages it served.
//
// The full run is 10,000 cycles (QUORVEL_BENCH_FULL=1); by default a shorter one,
// whose growth is projected to 10,000 cycles.

#include "bench/support/Answering_Ui.h"
#include "bench/support/Bench_Link.h"
#include "bench/support/Bench_Timing.h"
#include "bench/support/Live_Tx_Window.h"
#include "execution/Run_Controller.h"
#include "execution/Tx_Cycle_Publisher.h"
#include "link/Connection.h"
#include "tests/support/Panel_Controls.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int Full_Cycles = 10000;
constexpr int Short_Cycles = 2000;
constexpr int Sample_Every = 500;
// The first samples' cycles fill caches, pools and the windows' buffers.
constexpr int Settled_At = 500;
constexpr double Ceiling_kB = 1024.0;

long Resident_kB(const std::string& process) {
  std::ifstream statm("/proc/" + process + "/statm");
  long size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * 4;
}

// The growth each stretch between two samples would add over the full run.
bench::Spread Projected_Growth(const std::vector<long>& samples) {
  std::vector<double> projected;
  for (std::size_t i = 1; i < samples.size(); ++i)
    projected.push_back(static_cast<double>(samples[i] - samples[i - 1]) * Full_Cycles / Sample_Every);
  return bench::Spread_Of(std::move(projected));
}

}  // namespace

int main(int argc, char* argv[]) {
  bench::Use_Offscreen_Desktop();
  QApplication app(argc, argv);
  const bool full = std::getenv("QUORVEL_BENCH_FULL") && std::string(std::getenv("QUORVEL_BENCH_FULL")) == "1";
  const int cycles_wanted = full ? Full_Cycles : Short_Cycles;
  const std::string quorvel_name = "Quorvel memory over 10,000 Tx cycles, 3 windows drawing";
  const std::string simulator_name = "Simulator memory over 10,000 Tx cycles";

  bench::Bench_Link link;
  if (!link.Ready()) {
    bench::Report_Unmeasured(quorvel_name, "no simulator");
    return 1;
  }
  Install_Ui_Services(std::make_unique<bench::Answering_Ui>());
  MainForm form(QStringList{});
  form.resize(1600, 1000);
  form.Load(false);
  Link.Remote_Interface = Remote_Interface::Gpib;
  Link.GPIB_Address = bench::Address;
  if (!Connect_Instrument()) {
    bench::Report_Unmeasured(quorvel_name, "could not connect to the simulator");
    return 1;
  }
  bench::Enter_Live_Tx(form);
  TestSetupForm& panel = *form.Panel();
  Run_Controller::Arrange_Result_Windows();
  std::printf("slots:");
  for (int slot = 0; slot < 3; ++slot) std::printf(" %d", panel.Window_Type_Of_Slot(slot));
  std::printf("; %d cycles%s\n", cycles_wanted, full ? "" : " (QUORVEL_BENCH_FULL=1 runs 10,000)");

  const std::string simulator = std::to_string(link.Simulator_Pid());
  int cycles = 0;
  std::vector<long> quorvel_kB, simulator_kB;
  QObject::connect(&Tx_Publisher(), &Tx_Cycle_Publisher::Cycle_Finished, [&] {
    ++cycles;
    if (cycles >= Settled_At && (cycles - Settled_At) % Sample_Every == 0) {
      quorvel_kB.push_back(Resident_kB("self"));
      simulator_kB.push_back(Resident_kB(simulator));
      std::printf("cycle %5d: Quorvel %ld kB, simulator %ld kB resident\n", cycles, quorvel_kB.back(),
                  simulator_kB.back());
      std::fflush(stdout);
    }
    if (cycles == cycles_wanted) Run_Controller::StopTest_Click();
    // What the event loop does between cycles: the windows repaint.
    QApplication::processEvents();
  });
  Panel_Control<QPushButton>(panel, "RunTestCont")->click();

  if (cycles < cycles_wanted || quorvel_kB.size() < 2) {
    bench::Report_Unmeasured(quorvel_name, "the run ended after " + std::to_string(cycles) + " cycles");
    return 1;
  }
  std::printf("growth over the run: Quorvel %+ld kB, simulator %+ld kB (cycles %d to %d)\n",
              quorvel_kB.back() - quorvel_kB.front(), simulator_kB.back() - simulator_kB.front(), Settled_At,
              cycles_wanted);
  const std::string unit = full ? "kB" : "kB projected";
  bench::Report_Ceiling(quorvel_name, Projected_Growth(quorvel_kB), unit, Ceiling_kB);
  bench::Report_Ceiling(simulator_name, Projected_Growth(simulator_kB), unit, Ceiling_kB);
  return 0;
}
