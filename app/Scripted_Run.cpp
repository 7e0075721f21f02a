#include "app/Scripted_Run.h"

#include "app/Plot_Export.h"
#include "app/Unattended_Ui.h"
#include "config/Save_Settings.h"
#include "config/TestSetupForm.h"
#include "execution/MainForm.h"
#include "execution/Results_Log_Menu.h"
#include "execution/Run_Controller.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "platform/Stop_Signals.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

#include <cstdio>

namespace Scripted_Run {
namespace {

// A control of the panel pressed as the user would; false when it is not there or
// not enabled (its library is missing, the panel is busy).
bool Press(MainForm& form, const char* name) {
  auto* button = form.findChild<QAbstractButton*>(name);
  if (!button || !button->isEnabled()) return false;
  button->click();
  return true;
}

void Tell(const std::string& text) { Ui().Message_Box(text, "Command line", Msg_Buttons::Ok, Msg_Icon::Warning); }

// The remote tab's own Connect, with the interface, protocol and address chosen first.
bool Connect(MainForm& form, const std::string& resource) {
  const std::optional<Connect_Target> target = Parse_Resource(resource);
  if (!target) return false;
  if (!Press(form, target->Lan ? "optRemInterface_1" : "optRemInterface_0")) {
    Tell(std::string("No ") + (target->Lan ? "VISA" : "GPIB or VISA") + " library was found to reach " + resource + ".");
    return false;
  }
  if (target->Lan) {
    if (!Press(form, "optEthProtocol_1")) {
      Tell("LAN instruments are reached through VISA, and no VISA library was found.");
      return false;
    }
    form.findChild<QComboBox*>("cmbHost_IPAddr")->setEditText(QString::fromStdString(target->Host));
  } else {
    // NI-488.2 first, as the panel offers it first; VISA when only that library is there.
    if (!Press(form, "optGPIBProtocol_0") && !Press(form, "optGPIBProtocol_1")) {
      Tell("No GPIB or VISA library was found to reach " + resource + ".");
      return false;
    }
    form.findChild<QLineEdit*>("txtGPIBAddress")->setText(QString::number(target->Gpib_Address));
  }
  Press(form, target->Lan ? "cmdRemConnect_1" : "cmdRemConnect_0");
  if (Link.Instrument_Connected) return true;
  Tell("Could not connect to " + resource + ".");
  return false;
}

bool Load_Settings(MainForm& form, const std::string& path) {
  if (!QFileInfo(QString::fromStdString(path)).isFile()) {
    Tell("The settings file " + path + " does not exist.");
    return false;
  }
  Save_Settings::Panel_File_Work work(*form.Panel());
  Save_Settings::Load_Settings_File(path, work);
  return true;
}

// The tab the test starts from, chosen as the user clicks it; false when the panel
// refused (a test still running).
bool Show_Test_Tab(TestSetupForm& panel, const std::string& test) {
  const bool tx = test == "tx";
  const TestSetupForm::Inner_Tab wanted = tx ? TestSetupForm::Tx_Testing_Tab : TestSetupForm::Rx_Testing_Tab;
  panel.Show_Outer_Tab(TestSetupForm::Wireless_Test_Tab);
  panel.Show_Inner_Tab(wanted);
  if (!tx) panel.Show_Rx_Tab(test == "per" ? TestSetupForm::Fixed_Level_Tab : TestSetupForm::Sensitivity_Search_Tab);
  return panel.Inner_Tab_Shown() == wanted;
}

}  // namespace

bool Prepare(MainForm& form, Results_Log_Menu& log, const Command_Line& line) {
  if (line.Connect && !Connect(form, *line.Connect)) return false;
  if (line.Settings && !Load_Settings(form, *line.Settings)) return false;
  if (line.Results) {
    const std::string problem = log.Start(*line.Results);
    if (!problem.empty()) {
      Tell(problem);
      return false;
    }
  }
  return true;
}

int Run(MainForm& form, Results_Log_Menu& log, const Command_Line& line, Unattended_Ui& ui) {
  const std::string& test = *line.Run;
  const bool search = test == "per-search";
  // Without --duration one cycle unless counted; with it, as many as fit.
  const long count = line.Count > 0 ? line.Count : (line.Duration > 0 ? 0 : 1);
  QElapsedTimer clock;
  clock.start();
  const auto time_up = [&] { return line.Duration > 0 && clock.elapsed() >= static_cast<qint64>(line.Duration * 1000); };

  bool interrupted = false;
  // The run's connections end with it.
  QObject run_scope;
  Stop_Signals stop_signals;
  QObject::connect(&stop_signals, &Stop_Signals::Received, &run_scope, [&](int received) {
    interrupted = true;
    if (received == 1) {
      std::fputs("Quorvel: stopping after the current cycle (press Ctrl-C again to stop at once)\n", stderr);
      return;
    }
    if (Run_Controller::Test_Running()) form.Panel()->Press_Stop();
  });

  Results_Recorder& recorder = log.Recorder();
  if (!Prepare(form, log, line) || ui.Error_Shown()) return Run_Error;
  // Counted and judged whether or not a file keeps the records.
  if (!recorder.Recording()) recorder.Start("");

  // A test ends at the end of a cycle: the loops look at the flag only there.
  long searches = 0;
  const auto enough = [&] {
    const long done = search ? searches : recorder.Records();
    return interrupted || ui.Error_Shown() || (count > 0 && done >= count) || time_up();
  };
  QObject::connect(&recorder, &Results_Recorder::Recorded, &run_scope, [&] {
    if (interrupted || ui.Error_Shown() || (!search && enough())) ::Run.Test_Idle = true;
  });
  QObject::connect(&recorder, &Results_Recorder::Log_Failed, &run_scope, [] { ::Run.Test_Idle = true; });
  if (line.Plots)
    QObject::connect(&recorder, &Results_Recorder::Recorded, &run_scope,
                     [&] { Plot_Export::Save_Cycle_Pictures(form, *line.Plots, recorder.Records()); });

  if (!interrupted && !Show_Test_Tab(*form.Panel(), test)) {
    ui.Report_Error("The test could not be chosen on the configuration panel.");
    return Run_Error;
  }
  if (search) {
    while (!enough()) {
      if (!Press(form, "RunTest")) break;
      ++searches;
    }
  } else if (!interrupted) {
    Press(form, count == 1 ? "RunTest" : "RunTestCont");
  }

  if (line.Plots) Plot_Export::Save_Shown_Plots(form, *line.Plots);
  recorder.Stop();

  if (ui.Error_Shown()) return Run_Error;
  if (recorder.Records() == 0) {
    ui.Report_Error(interrupted ? "Interrupted before the first result." : "The run ended without a result.");
    return Run_Error;
  }
  std::fprintf(stderr, "Quorvel: %d result%s recorded; %s\n", recorder.Records(), recorder.Records() == 1 ? "" : "s",
               recorder.Any_Failed() ? "a verdict failed" : "every verdict passed");
  return recorder.Any_Failed() ? Verdict_Failed : All_Passed;
}

}  // namespace Scripted_Run
