// screenshots <folder> [scale]: the main window and each tab of the configuration
// panel as PNG files, first in simulation mode (with simulated runs showing every
// result window), then connected the way a user
// connects: KR2270xSimulator started as a child process, the stand-in libraries
// found by the start-up detection, and the GPIB Connect button pressed; last, a
// measurement of each standard at the common screen sizes. Exit status
// 0 when the connection was made and every picture was written.

#include "config/Globals.h"
#include "config/Settings_Sync.h"
#include "config/System_Utilities_Page.h"
#include "config/TestSetupForm.h"
#include "execution/MainForm.h"
#include "execution/Rx_Result_Feed.h"
#include "link/Connection.h"
#include "link/Link_State.h"
#include "tests/support/Panel_Controls.h"
#include "tests/support/Scripted_Ui_Services.h"
#include "tests/support/Simulator_Process.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QMdiSubWindow>
#include <QTabWidget>

#include <array>
#include <cstdio>

namespace {

int failures = 0;

void Save(QWidget& widget, const QString& folder, const QString& name) {
  QApplication::processEvents();
  const QString path = folder + "/" + name + ".png";
  if (!widget.grab().save(path)) {
    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    ++failures;
  }
}

// Every page the user can reach on the panel, one picture each.
void Save_Panel_Tabs(TestSetupForm& panel, const QString& folder, const QString& mode) {
  const struct {
    int outer, inner, system;
    const char* name;
  } tabs[] = {{0, 0, 0, "network_setup"}, {0, 1, 0, "rx_testing"}, {0, 2, 0, "tx_testing"},
              {1, 2, 0, "signal_generator"}, {2, 2, 0, "system_remote"}, {2, 2, 1, "system_utilities"}};
  for (const auto& tab : tabs) {
    Panel_Control<QTabWidget>(panel, "SSTab4")->setCurrentIndex(tab.outer);
    if (tab.outer == 0) Panel_Control<QTabWidget>(panel, "SSTab1")->setCurrentIndex(tab.inner);
    if (tab.outer == 2) Panel_Control<QTabWidget>(panel, "SSTab3")->setCurrentIndex(tab.system);
    Save(panel, folder, mode + "_panel_" + tab.name);
  }
  Panel_Control<QTabWidget>(panel, "SSTab4")->setCurrentIndex(0);
  Panel_Control<QTabWidget>(panel, "SSTab1")->setCurrentIndex(2);
}

// The receiver plots with their cursors and readouts: the sample search played in
// simulation mode, and a fixed-level history as a long run leaves it.
void Save_Receiver_Plots(MainForm& form, const QString& folder) {
  TestSetupForm& panel = *form.Panel();
  Panel_Control<QTabWidget>(panel, "SSTab4")->setCurrentIndex(0);
  Panel_Control<QTabWidget>(panel, "SSTab1")->setCurrentIndex(TestSetupForm::Rx_Testing_Tab);
  Panel_Control<QTabWidget>(panel, "SSTab2")->setCurrentIndex(TestSetupForm::Sensitivity_Search_Tab);
  Panel_Control<QPushButton>(panel, "RunTest")->click();
  Save(*form.Rx_Result_Window(Rx_Window::PER_Plot), folder, "simulation_rx_search");
  Panel_Control<QTabWidget>(panel, "SSTab2")->setCurrentIndex(TestSetupForm::Fixed_Level_Tab);
  Rx_History history;
  for (int i = 0; i < 100; ++i) history.Values.push_back(i < 60 ? 0.5f * static_cast<float>(i % 7) : 100.0f / (1 + (i % 5)));
  history.Meas_Number = 130;
  emit form.Rx_Results().History_Changed(history);
  emit form.Rx_Results().Run_Finished();
  Save(*form.Rx_Result_Window(Rx_Window::PER_vsTimePlot), folder, "simulation_rx_history");
  Panel_Control<QTabWidget>(panel, "SSTab1")->setCurrentIndex(2);
}

// A few simulated transmitter cycles with each choice of result windows on the Tx
// testing tab, on an 802.11g signal, which has every window.
void Save_Simulated_Runs(MainForm& form, const QString& folder) {
  TestSetupForm& panel = *form.Panel();
  Panel_Control<QTabWidget>(panel, "SSTab4")->setCurrentIndex(0);
  Panel_Control<QTabWidget>(panel, "SSTab1")->setCurrentIndex(2);
  QComboBox* standard = form.findChild<QComboBox*>("cmbWLANstd");
  standard->setCurrentIndex(standard->findText("802.11g"));
  emit standard->activated(standard->currentIndex());
  const struct {
    std::array<int, 3> types;
    const char* name;
  } layouts[] = {{{0, 6, 1}, "profile_spectrum_ccdf"},
                 {{3, 4, 5}, "evm_constellation"},
                 {{7, 0, 5}, "flatness_profile_constellation"}};
  for (const auto& layout : layouts) {
    for (int slot = 0; slot < 3; ++slot) {
      QComboBox* list = Panel_Control<QComboBox>(panel, QString("cmbWindow_%1").arg(slot));
      for (int position = 0; position < list->count(); ++position)
        if (list->itemData(position).toInt() == layout.types[static_cast<std::size_t>(slot)])
          panel.Select_Window_Slot(slot, position);
    }
    for (int cycle = 0; cycle < 3; ++cycle) Panel_Control<QPushButton>(panel, "RunTest")->click();
    Save(form, folder, QString("simulation_tx_") + layout.name);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: screenshots <folder> [scale]\n");
    return 2;
  }
  if (argc > 2) qputenv("QT_SCALE_FACTOR", argv[2]);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The programs, the stand-in libraries and the shipped files sit together in bin/.
  qputenv("QUORVEL_PROGRAM_DIR", Program_Dir().c_str());
  QApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "could not create %s\n", argv[1]);
    return 1;
  }

  Simulator_Process simulator;
  if (!simulator.Running()) {
    std::fprintf(stderr, "KR2270xSimulator did not start (looked in %s)\n", Program_Dir().c_str());
    return 1;
  }
  Scoped_Env endpoint("QUORVEL_SIMULATOR", simulator.Endpoint());
  Scoped_Env gpib_library("QUORVEL_GPIB_LIBRARY", Program_Dir() + "/libkr2270x_standin_gpib.so");
  Scoped_Env visa_library("QUORVEL_VISA_LIBRARY", Program_Dir() + "/libkr2270x_standin_visa.so");
  Scripted_Ui_Scope ui;  // answers every question with its default, on the real clock
  ui->real_time = true;

  MainForm form(QStringList{});
  form.resize(1600, 1000);
  form.Load(false);
  Save(form, folder, "simulation_main_window");
  Save_Panel_Tabs(*form.Panel(), folder, "simulation");
  Save_Receiver_Plots(form, folder);
  Save_Simulated_Runs(form, folder);

  form.findChild<QRadioButton*>("optRemInterface_0")->click();
  form.findChild<QRadioButton*>("optGPIBProtocol_0")->click();
  form.findChild<QLineEdit*>("txtGPIBAddress")->setText("25");
  form.findChild<QPushButton*>("cmdRemConnect_0")->click();
  if (!Link.Instrument_Connected) {
    std::fprintf(stderr, "could not connect to the simulator\n");
    for (const auto& message : ui->messages) std::fprintf(stderr, "  %s\n", message.text.c_str());
    return 1;
  }
  Save(form, folder, "live_main_window");
  Save_Panel_Tabs(*form.Panel(), folder, "live");

  // One transmitter measurement with the graphs, then one with numbers only; in
  // direct test mode, which needs no network with a DUT.
  TestSetupForm& panel = *form.Panel();
  Panel_Control<QTabWidget>(panel, "SSTab4")->setCurrentIndex(0);
  Panel_Control<QTabWidget>(panel, "SSTab1")->setCurrentIndex(2);
  QComboBox* test_mode = form.findChild<QComboBox*>("cmbTestMode");
  test_mode->setCurrentIndex(test_mode->findText("Direct"));
  emit test_mode->activated(test_mode->currentIndex());
  Panel_Control<QPushButton>(panel, "RunTest")->click();
  Save(form, folder, "live_tx_run");
  Panel_Control<QCheckBox>(panel, "chkDisableGraph")->click();
  Panel_Control<QPushButton>(panel, "RunTest")->click();
  Save(form, folder, "live_tx_numeric_results");
  Panel_Control<QCheckBox>(panel, "chkDisableGraph")->click();

  // In direct mode the signal generator tab is usable; once idle, once transmitting.
  Panel_Control<QTabWidget>(panel, "SSTab4")->setCurrentIndex(1);
  Save(panel, folder, "live_panel_signal_generator_direct");
  form.findChild<QPushButton*>("btnSGStart")->click();
  Save(form, folder, "live_signal_generator_running");
  form.findChild<QPushButton*>("btnSGStop")->click();
  Panel_Control<QTabWidget>(panel, "SSTab4")->setCurrentIndex(0);

  // The common screens, full HD down to small laptops, with each standard measured
  // and the receiver tab next to it. The window is the maximised one less the
  // window system's title bar and task bar.
  const QSize screens[] = {{1920, 1080}, {1366, 768}, {1280, 720}};
  constexpr int Title_And_Task_Bar = 64;
  QComboBox* standard = form.findChild<QComboBox*>("cmbWLANstd");
  for (const QSize& screen : screens) {
    form.resize(screen.width(), screen.height() - Title_And_Task_Bar);
    const QString size = QString("live_%1x%2_").arg(screen.width()).arg(screen.height());
    for (int index = 0; index < standard->count(); ++index) {
      standard->setCurrentIndex(index);
      emit standard->activated(index);
      Panel_Control<QTabWidget>(panel, "SSTab1")->setCurrentIndex(2);
      Panel_Control<QPushButton>(panel, "RunTest")->click();
      Save(form, folder, size + "tx_" + QString::number(index));
    }
    standard->setCurrentIndex(0);
    emit standard->activated(0);
    Panel_Control<QTabWidget>(panel, "SSTab1")->setCurrentIndex(1);
    Save(form, folder, size + "rx");
    Panel_Control<QTabWidget>(panel, "SSTab1")->setCurrentIndex(2);
  }

  for (const auto& message : ui->messages)
    std::printf("message \"%s\": %s\n", message.title.c_str(), message.text.c_str());
  if (failures == 0) std::printf("screenshots written to %s\n", argv[1]);
  return failures == 0 ? 0 : 1;
}
