// Transmitter cycles ("Run Once" on the Tx Testing tab) against the in-process
// simulated instrument, every transmitter window drawn in turn, against the same
// cycles with drawing skipped: the cycle's results reach no window, so the windows
// paint nothing. Same instrument exchanges and decoding on both sides, and the
// instrument serves its traces from what it computed before, so the difference is
// what drawing costs and the floor is mostly the program's own cycle.

#include "bench/support/Bench_Timing.h"
#include "bench/support/Live_Tx_Window.h"
#include "execution/Tx_Cycle_Publisher.h"

#include <QApplication>
#include <QSignalBlocker>

#include <cstdio>
#include <string>

namespace {

constexpr double Goal = 1.2;
constexpr int Cycles_Per_Round = 5;
constexpr int Rounds = 9;

struct Slot_Set {
  const char* name;
  std::array<Window_Type, 3> types;
};

// Three windows at a time, as the slots allow; together every kind.
constexpr std::array<Slot_Set, 3> Slot_Sets{{
    {"power profile, CCDF, constellation", {Window_Type::Power_Profile, Window_Type::CCDF, Window_Type::IQ_Constellation}},
    {"spectral, EVM per symbol, EVM per carrier", {Window_Type::Spectral, Window_Type::EVM_Time, Window_Type::EVM_Chan}},
    {"flatness, power profile, spectral", {Window_Type::Flatness, Window_Type::Power_Profile, Window_Type::Spectral}},
}};

}  // namespace

int main(int argc, char* argv[]) {
  bench::Use_Offscreen_Desktop();
  QApplication app(argc, argv);
  bench::Pin_To_Cpu(0);

  Sim_Link sim;
  MainForm form(QStringList{});
  bench::Start_Live_Tx(form, sim);
  TestSetupForm& panel = *form.Panel();
  int published = 0;
  QObject::connect(&Tx_Publisher(), &Tx_Cycle_Publisher::Published, [&published] { ++published; });
  const auto drawn = [&] { bench::Run_Once(panel); };
  // The results reach no window; everything else of the cycle runs as before.
  const auto skipped = [&] {
    const QSignalBlocker no_windows(Tx_Publisher());
    bench::Run_Once(panel);
  };

  for (const Slot_Set& set : Slot_Sets) {
    const std::string name = std::string("Tx cycle drawing ") + set.name;
    if (!bench::Show_In_Slots(panel, set.types)) {
      bench::Report_Unmeasured(name, "a window is not offered for this signal");
      continue;
    }
    published = 0;
    bench::Run_Once(panel);
    if (published == 0) {
      bench::Report_Unmeasured(name, "the transmitter cycle did not run");
      continue;
    }
    // The simulated instrument records the wire for tests; a long run would pile it up.
    sim.Clear_Wire();
    const bench::Comparison comparison = bench::Compare(drawn, skipped, Rounds, Cycles_Per_Round);
    sim.Clear_Wire();
    if (comparison.subject_us.median > 0.0)
      std::printf("%.0f cycles per second drawn, %.0f with drawing skipped\n", 1e6 / comparison.subject_us.median,
                  1e6 / comparison.floor_us.median);
    bench::Report_Goal(name, comparison, "drawing skipped", Goal);
  }
  return 0;
}
