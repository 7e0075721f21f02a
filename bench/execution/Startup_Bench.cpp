// Start-up of the main application to its main window shown and idle, against an
// empty Qt main window started the same way (a fresh process on the offscreen
// platform) in the same run; and a full connect (identity, firmware, every setting
// read back) on the simulator program through the stand-in NI-488.2 library.
//
// The splash screen's deliberate display time is not start-up work: the probe's
// desktop services let that pause pass at once.

#include "config/App_Program_Mode.h"
#include "bench/support/Bench_Link.h"
#include "bench/support/Bench_Timing.h"
#include "config/Globals.h"
#include "config/Settings_Sync.h"
#include "execution/MainForm.h"
#include "link/Connection.h"
#include "link/Link_State.h"
#include "link/Qt_Ui_Services.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr double Goal = 2.0;
constexpr int Runs = 9;

// The real desktop, except that waits pass at once on a clock of their own and a
// message (which would wait for a click) is printed and answered with its default.
class Unpaused_Ui : public Qt_Ui_Services {
 public:
  Msg_Answer Message_Box(const std::string& text, const std::string& title, Msg_Buttons buttons,
                         Msg_Icon) override {
    std::printf("start-up raised \"%s\": %s\n", title.c_str(), text.c_str());
    return buttons == Msg_Buttons::Yes_No || buttons == Msg_Buttons::Yes_No_Cancel ? Msg_Answer::Yes
                                                                                    : Msg_Answer::Ok;
  }
  void Sleep_Ms(int milliseconds) override { skipped_ms_ += milliseconds; }
  std::int64_t Monotonic_Ms() override { return Qt_Ui_Services::Monotonic_Ms() + skipped_ms_; }

 private:
  std::int64_t skipped_ms_ = 0;
};

void Run_Until_Idle() {
  for (int pass = 0; pass < 3; ++pass) QApplication::processEvents(QEventLoop::AllEvents);
}

// Ends the process as soon as the window is up and idle: closing the main window
// would ask its exit question, and tearing down is not start-up.
[[noreturn]] void Probe(int argc, char* argv[], bool main_form) {
  QApplication app(argc, argv);
  if (main_form) {
    Install_Ui_Services(std::make_unique<Unpaused_Ui>());
    auto* window = new MainForm(QStringList{});
    window->Load();
  } else {
    auto* window = new QMainWindow;
    window->showMaximized();
  }
  Run_Until_Idle();
  std::fflush(stdout);
  std::_Exit(0);
}

// Median wall time of starting this program as a probe until it exits.
double Median_Process_Ms(const char* self, const char* probe) {
  std::vector<double> times;
  for (int run = 0; run < Runs; ++run) {
    QProcess process;
    const auto start = std::chrono::steady_clock::now();
    process.start(self, {probe});
    const bool finished = process.waitForFinished(30000);
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
      process.kill();
      process.waitForFinished(1000);
      std::printf("probe %s did not finish cleanly\n", probe);
      return 0.0;
    }
    times.push_back(elapsed.count());
  }
  std::nth_element(times.begin(), times.begin() + Runs / 2, times.end());
  return times[Runs / 2];
}

double Connect_Ms() {
  bench::Bench_Link link;
  if (!link.Ready()) return 0.0;
  Globals::Init_Reference_Tables();
  static App_Program_Mode app_mode;
  Use_Program_Mode(&app_mode);
  Link.Remote_Interface = Remote_Interface::Gpib;
  Link.GPIB_Address = 25;
  const double us = bench::Median_Us(
      [] {
        Link.Instrument_Connected = false;
        if (Connect_Instrument()) Settings_Sync::Request_All_Settings();
      },
      Runs);
  return Link.Instrument_Connected ? us / 1000.0 : 0.0;
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen platform's notes about window hints would bury the results.
  qputenv("QT_LOGGING_RULES", "default.warning=false;qt.qpa.*=false");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", QDir::tempPath().toUtf8());
  // The shipped files sit next to the programs, not next to the benchmarks.
  if (qEnvironmentVariableIsEmpty("QUORVEL_PROGRAM_DIR")) qputenv("QUORVEL_PROGRAM_DIR", Program_Dir().c_str());
  if (argc > 1 && std::strcmp(argv[1], "--probe-main-window") == 0) Probe(argc, argv, true);
  if (argc > 1 && std::strcmp(argv[1], "--probe-empty-window") == 0) Probe(argc, argv, false);

  QCoreApplication app(argc, argv);
  const char* self = argv[0];
  const double floor_ms = Median_Process_Ms(self, "--probe-empty-window");
  const double startup_ms = Median_Process_Ms(self, "--probe-main-window");
  bench::Report_Ratio("Quorvel start-up, main window shown and idle", startup_ms * 1000.0, "empty Qt main window",
                      floor_ms * 1000.0, Goal);
  std::printf("Full connect on the simulator over NI-488.2 (identity, firmware, every setting): %.1f ms\n",
              Connect_Ms());
  return 0;
}
