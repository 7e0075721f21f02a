// Start-up of the main application to its main window shown and idle, against a
// plain Qt main window of the same shape started the same way (a fresh process on
// the offscreen platform), alternating in the same run; and a full connect
// (identity, firmware, every setting read back) on the simulator program through
// the stand-in NI-488.2 library.
//
// The floor has what any program with this window must pay for: the same menus and
// status panels, a docked scroll area with as many labelled edit boxes and lists as
// the settings panel, and three empty child windows. What start-up costs beyond
// that is this program's own. The shape is counted on the real window each run.
//
// The splash screen's deliberate display time is not start-up work: the probe's
// desktop services let that pause pass at once.

#include "bench/support/Answering_Ui.h"
#include "bench/support/Bench_Link.h"
#include "bench/support/Bench_Timing.h"
#include "config/App_Program_Mode.h"
#include "config/Globals.h"
#include "config/Settings_Sync.h"
#include "config/TestSetupForm.h"
#include "execution/MainForm.h"
#include "link/Connection.h"
#include "link/Link_State.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QScrollArea>
#include <QStatusBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double Goal = 1.5;
constexpr int Runs = 9;
constexpr const char* Shape_Prefix = "shape:";

// Waits pass at once on a clock of their own: the splash screen's pause is not
// start-up work.
class Unpaused_Ui : public bench::Answering_Ui {
 public:
  void Sleep_Ms(int milliseconds) override { skipped_ms_ += milliseconds; }
  std::int64_t Monotonic_Ms() override { return Answering_Ui::Monotonic_Ms() + skipped_ms_; }

 private:
  std::int64_t skipped_ms_ = 0;
};

void Run_Until_Idle() {
  for (int pass = 0; pass < 3; ++pass) QApplication::processEvents(QEventLoop::AllEvents);
}

// What the floor window copies from the real one: the action count of each menu, the
// status panels, and the panel's edit boxes and lists.
struct Window_Shape {
  std::vector<int> menu_actions;
  int status_panels = 0;
  int edit_boxes = 0;
  int lists = 0;

  std::string Text() const {
    std::ostringstream text;
    text << status_panels << ' ' << edit_boxes << ' ' << lists;
    for (int actions : menu_actions) text << ' ' << actions;
    return text.str();
  }
  static Window_Shape From_Text(const char* text) {
    Window_Shape shape;
    std::istringstream in(text);
    in >> shape.status_panels >> shape.edit_boxes >> shape.lists;
    for (int actions; in >> actions;) shape.menu_actions.push_back(actions);
    return shape;
  }
};

Window_Shape Shape_Of(MainForm& window) {
  Window_Shape shape;
  for (QAction* menu : window.menuBar()->actions())
    shape.menu_actions.push_back(menu->menu() ? static_cast<int>(menu->menu()->actions().size()) : 0);
  shape.status_panels = static_cast<int>(window.statusBar()->findChildren<QLabel*>().size());
  shape.edit_boxes = static_cast<int>(window.Panel()->findChildren<QLineEdit*>().size());
  shape.lists = static_cast<int>(window.Panel()->findChildren<QComboBox*>().size());
  return shape;
}

void Build_Floor_Window(const Window_Shape& shape) {
  auto* window = new QMainWindow;
  int menu_number = 0;
  for (int actions : shape.menu_actions) {
    QMenu* menu = window->menuBar()->addMenu(QString("Menu %1").arg(++menu_number));
    for (int i = 0; i < actions; ++i) menu->addAction(QString("Entry %1").arg(i + 1));
  }
  for (int i = 0; i < shape.status_panels; ++i) window->statusBar()->addWidget(new QLabel(QString("Panel %1").arg(i)));

  auto* fields = new QWidget;
  auto* form = new QFormLayout(fields);
  for (int i = 0; i < shape.edit_boxes; ++i) form->addRow(QString("Value %1").arg(i), new QLineEdit("0"));
  for (int i = 0; i < shape.lists; ++i) {
    auto* list = new QComboBox;
    list->addItems({"One", "Two", "Three"});
    form->addRow(QString("Choice %1").arg(i), list);
  }
  auto* scroll = new QScrollArea;
  scroll->setWidget(fields);
  auto* dock = new QDockWidget("Settings", window);
  dock->setWidget(scroll);
  window->addDockWidget(Qt::LeftDockWidgetArea, dock);

  auto* area = new QMdiArea;
  window->setCentralWidget(area);
  for (int i = 0; i < 3; ++i) area->addSubWindow(new QWidget)->show();
  window->showMaximized();
}

// Ends the process as soon as the window is up and idle: closing the main window
// would ask its exit question, and tearing down is not start-up.
[[noreturn]] void Probe_Main_Window(int argc, char* argv[]) {
  QApplication app(argc, argv);
  Install_Ui_Services(std::make_unique<Unpaused_Ui>());
  auto* window = new MainForm(QStringList{});
  window->Load();
  Run_Until_Idle();
  std::printf("%s%s\n", Shape_Prefix, Shape_Of(*window).Text().c_str());
  std::fflush(stdout);
  std::_Exit(0);
}

[[noreturn]] void Probe_Floor_Window(int argc, char* argv[], const Window_Shape& shape) {
  QApplication app(argc, argv);
  Build_Floor_Window(shape);
  Run_Until_Idle();
  std::fflush(stdout);
  std::_Exit(0);
}

// Wall time of starting this program as a probe until it exits; 0 when it failed.
double Process_Ms(const char* self, const QStringList& arguments, std::string* output = nullptr) {
  QProcess process;
  const auto start = std::chrono::steady_clock::now();
  process.start(self, arguments);
  const bool finished = process.waitForFinished(30000);
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    process.kill();
    process.waitForFinished(1000);
    std::printf("probe %s did not finish cleanly\n", arguments.join(' ').toUtf8().constData());
    return 0.0;
  }
  if (output) *output = process.readAllStandardOutput().toStdString();
  return elapsed.count();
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
  if (argc > 1 && std::strcmp(argv[1], "--probe-main-window") == 0) Probe_Main_Window(argc, argv);
  if (argc > 2 && std::strcmp(argv[1], "--probe-floor-window") == 0)
    Probe_Floor_Window(argc, argv, Window_Shape::From_Text(argv[2]));

  QCoreApplication app(argc, argv);
  const char* self = argv[0];
  const std::string name = "Quorvel start-up, main window shown and idle";
  // A first start counts the window's shape and warms the file cache for both.
  std::string output;
  Process_Ms(self, {"--probe-main-window"}, &output);
  const auto at = output.find(Shape_Prefix);
  if (at == std::string::npos) {
    bench::Report_Unmeasured(name, "the main window did not start");
    return 1;
  }
  const std::string shape = output.substr(at + std::strlen(Shape_Prefix), output.find('\n', at) - at - std::strlen(Shape_Prefix));
  std::printf("floor shape (status panels, edit boxes, lists, actions per menu): %s\n", shape.c_str());
  const QStringList floor_arguments{"--probe-floor-window", QString::fromStdString(shape)};
  Process_Ms(self, floor_arguments);

  std::vector<double> startup_us, floor_us;
  for (int run = 0; run < Runs; ++run) {
    startup_us.push_back(1000.0 * Process_Ms(self, {"--probe-main-window"}));
    floor_us.push_back(1000.0 * Process_Ms(self, floor_arguments));
  }
  if (std::ranges::count(startup_us, 0.0) + std::ranges::count(floor_us, 0.0) > 0) {
    bench::Report_Unmeasured(name, "a probe failed");
    return 1;
  }
  bench::Report_Goal(name, bench::Compare_Samples(startup_us, floor_us), "plain window of the same shape", Goal);
  std::printf("Full connect on the simulator over NI-488.2 (identity, firmware, every setting): %.1f ms\n",
              Connect_Ms());
  return 0;
}
