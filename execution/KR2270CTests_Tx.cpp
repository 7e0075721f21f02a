// The transmitter test: live cycles against the instrument, or the sample cycle in
// simulation mode.
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Sync.h"
#include "config/TestSetupForm.h"
#include "execution/KR2270CTests.h"
#include "execution/Tx_Internal.h"
#include "execution/MainForm.h"
#include "execution/Run_Controller.h"
#include "execution/Run_Controller_Internal.h"
#include "execution/Tx_Results.h"
#include "execution/Tx_View_Hooks.h"
#include "execution/frmTxNumeric.h"
#include "link/Instrument_Errors.h"
#include "link/frmError.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTime>

namespace KR2270CTests {

namespace {

using std::chrono::seconds;

constexpr seconds Meas_Timeout{60};
constexpr seconds Trace_Timeout{20};
constexpr int Power_Profile = 0, CCDF = 1, EVM_Chan = 3, EVM_Time = 4, IQ = 5, Spectral = 6, Flatness = 7;

TestSetupForm* Panel() { return Run_Controller::Attached() ? Run_Controller::Attached()->Panel() : nullptr; }

bool Numeric_Only() { return Panel() && Panel()->chkDisableGraph->isChecked(); }

bool Tx_Tab_Shown() { return !Panel() || Panel()->SSTab1->currentIndex() == TestSetupForm::Tx_Testing_Tab; }

std::array<bool, 8> Shown_Windows() {
  std::array<bool, 8> shown{};
  for (int type : Slot_Window_Types())
    if (type >= 0 && type < 8) shown[static_cast<std::size_t>(type)] = true;
  return shown;
}

void Set_Panel_7(const char* text, bool enabled) {
  if (!Run_Controller::Attached()) return;
  QLabel* panel = Run_Controller::Attached()->Status_Panel(7);
  panel->setText(text);
  panel->setEnabled(enabled);
}

void Set_Control_Enabled(const char* name, bool enabled) { Run_Controller::Set_Enabled_By_Name(name, enabled); }

void Finish_Run() {
  Set_Control_Enabled("SSTab1", true);
  Run.Test_Idle = true;
  Run_Controller::Test_Finished();
}

// ---- Live cycle ----

void Hold_Averaging_For_Max_Min() {
  float& applied = Tx_Cycle.Averaging_Number_Applied;
  if (Test_Config.PP_Max_Min && Test_Config.Averaging_Number != 10.0f) {
    applied = Test_Config.Averaging_Number;
    KR2270CSettings::Set_Averaging(10.0f);
    KR2270CSettings::Get_Averaging();
  } else if (!Test_Config.PP_Max_Min && applied != 0.0f && Test_Config.Averaging_Number != applied) {
    // Only a number the cycle replaced is given back.
    KR2270CSettings::Set_Averaging(applied);
    KR2270CSettings::Get_Averaging();
    applied = 0.0f;
  }
}

Meas_Query_Plan Plan_This_Cycle(const std::array<bool, 8>& shown) {
  Meas_Query_Inputs inputs;
  inputs.Shown = shown;
  inputs.Numeric_Only = Numeric_Only();
  inputs.DSSS = Globals::Is_DSSS_Signal();
  inputs.Frame_Type = Test_Config.Frame_Type;
  inputs.Rate_Position_Not_First = Panel() ? Panel()->cmbDataRate[0]->currentIndex() > 0 : true;
  return Plan_Meas_Query(inputs);
}

void Show_Frame(const char* caption) {
  Tx_Readouts.Frame_Caption = caption;
  Tx_Readouts.Frame_Colour = "#0000FF";
  Tx_View_Hooks.Readouts_Changed();
}

// Notes the instrument error window opening while it exists: the error report
// only opens it when the instrument's lists hold something.
class Error_Window_Watch : public QObject {
 public:
  Error_Window_Watch() { QCoreApplication::instance()->installEventFilter(this); }
  ~Error_Window_Watch() override { QCoreApplication::instance()->removeEventFilter(this); }
  Error_Window_Watch(const Error_Window_Watch&) = delete;
  Error_Window_Watch& operator=(const Error_Window_Watch&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && dynamic_cast<frmError*>(watched)) Tx_Cycle.Error_Window_Shown = true;
    return false;
  }
};

// Sends the measurement query and decodes its reply; false when the run must end.
bool Measure(const std::array<bool, 8>& shown) {
  const Meas_Query_Plan plan = Plan_This_Cycle(shown);
  if (plan.Crest_Factor_Not_Measured) Tx_Results.Crest_Factor[1] = Tx_Results.Crest_Factor[2] = "-";
  if (plan.Carrier_Suppression_Not_Measured)
    Tx_Results.Carrier_Suppression[1] = Tx_Results.Carrier_Suppression[2] = "-";
  if (plan.EVM_Requested) {
    Tx_Cycle.Analysis_Status = 0;
    Show_Frame("Numeric Results (Measuring)");
  }

  Tx_Cycle.Error_Window_Shown = false;
  Error_2004_Seen = false;
  Link.Abort_Requested = false;
  std::vector<std::string> reply;
  int last_index = 0;
  Query_Result result;
  {
    const Error_Window_Watch watch;
    result = GPIB_utils::Query_Instrument(0, Link.GPIB_Address, plan.Query, reply, last_index, Meas_Timeout,
                                          GPIB_utils::Mode_Measurement);
  }

  if (EVM_Status_OK(Tx_Cycle.Analysis_Status)) Show_Frame("Numeric Results (No Error)");
  if (result == Query_Result::Ok) {
    // Nothing asked for, nothing to decode.
    if (last_index == 0 && reply[0].empty()) return true;
    std::int32_t index = 0;
    do index = Decode_Tx_Result_Group(reply, index);
    while (index <= last_index);
    return true;
  }
  // The error window (or an aborted measurement in the error list) has told the
  // user already.
  if ((result == Query_Result::Failed || result == Query_Result::Timed_Out) && !Tx_Cycle.Error_Window_Shown &&
      !Error_2004_Seen) {
    const std::string what = result == Query_Result::Timed_Out ? " GPIB Timeout" : " GPIB Error";
    const Msg_Answer answer = Ui().Message_Box(Time_Of_Day() + what + "\r\nDo you wish to terminate the test?",
                                               "Measurement request", Msg_Buttons::Yes_No, Msg_Icon::Warning);
    if (answer != Msg_Answer::Yes) return true;
    GPIB_utils::Clear_Device();
  }
  return false;
}

// One binary trace into a view; false when the run must end.
using Loader = std::function<void(int, const std::vector<float>&, int)>;
bool Read_Trace(const char* name, const char* kind, Tx_Trace_Kind question, const Loader& load, int target,
                const std::function<void()>& update) {
  std::vector<float> values;
  int count = 0;
  const Query_Result result = GPIB_utils::Read_Binary_Profile(name, kind, values, count, Trace_Timeout);
  if (result == Query_Result::Ok) {
    load(target, values, count);
    update();
    return true;
  }
  return !Trace_Read_Ends_Run(question, result);
}

bool Abort_Requested_Now() { return Link.Abort_Requested; }

bool Read_Power_Profile() {
  const auto update = [] { Tx_View_Hooks.Update_PP(); };
  if (!Test_Config.PP_Max_Min)
    return Read_Trace("POWER", "MEAN", Tx_Trace_Kind::Power_Profile, Tx_View_Hooks.PP_Load_GPIB_Data, 0, update);
  return Read_Trace("POWER", "HIGH", Tx_Trace_Kind::Power_Profile, Tx_View_Hooks.PP_Load_GPIB_Data, 0, update) &&
         Read_Trace("POWER", "LOW", Tx_Trace_Kind::Power_Profile, Tx_View_Hooks.PP_Load_GPIB_Data, 1, update);
}

// The shown tab of a two-graph view: tab 1 gate 1, tab 0 gate 2.
bool Read_Gated(bool ccdf, bool continuous) {
  const int tab = ccdf ? Tx_View_Hooks.CCDF_Tab() : Tx_View_Hooks.Spectral_Tab();
  const bool gate1 = tab == 1;
  const int trace = (ccdf ? 2 : 0) + (gate1 ? 0 : 1);
  if (!Gate_Check(trace, continuous)) return true;
  const char* name = ccdf ? (gate1 ? "CCDF1" : "CCDF2") : (gate1 ? "SPECTRUM1" : "SPECTRUM2");
  const Tx_Trace_Kind question = ccdf ? (gate1 ? Tx_Trace_Kind::CCDF_Gate1 : Tx_Trace_Kind::CCDF_Gate2)
                                      : (gate1 ? Tx_Trace_Kind::Spectrum_Gate1 : Tx_Trace_Kind::Spectrum_Gate2);
  const Loader& load = ccdf ? Tx_View_Hooks.CCDF_Load_GPIB_Data : Tx_View_Hooks.Spectral_Load_GPIB_Data;
  const auto& update_graph = ccdf ? Tx_View_Hooks.CCDF_Update_Graph : Tx_View_Hooks.Spectral_Update_Graph;
  return Read_Trace(name, "MEAN", question, load, gate1 ? 1 : 0, [&] { update_graph(tab); });
}

bool EVM_Traces_Allowed(int type) {
  return EVM_Status_OK(Tx_Cycle.Analysis_Status) && Tx_Cycle.EVM_Valid &&
         Test_Config.Window_Shown[static_cast<std::size_t>(type)];
}

// The traces of the shown windows; false when the run must end.
bool Read_Traces(const std::array<bool, 8>& shown, bool continuous) {
  auto is = [&](int type) { return shown[static_cast<std::size_t>(type)]; };
  if (Numeric_Only()) {
    // Graphs stay on the data they hold.
    if (is(Power_Profile)) Tx_View_Hooks.Update_PP();
    if (is(CCDF)) Tx_View_Hooks.CCDF_Update_Graph(Tx_View_Hooks.CCDF_Tab());
    if (is(Spectral)) Tx_View_Hooks.Spectral_Update_Graph(Tx_View_Hooks.Spectral_Tab());
    return true;
  }
  if (is(Power_Profile)) {
    if (!Read_Power_Profile()) return false;
    Ui().Process_Events();
    if (Abort_Requested_Now()) return false;
  }
  const std::string& std_code = Test_Config.WLAN_Std_Code;
  if (is(CCDF) && (std_code == "G" || std_code == "A" || std_code == "N")) {
    if (!Read_Gated(true, continuous)) return false;
    Ui().Process_Events();
    if (Abort_Requested_Now()) return false;
  }
  if (is(Spectral)) {
    if (!Read_Gated(false, continuous) || Abort_Requested_Now()) return false;
  }
  if (is(IQ) && Test_Config.Frame_Type == "Data" && EVM_Traces_Allowed(IQ)) {
    const Query_Result result = GPIB_utils::Read_IQ_Constellation(Trace_Timeout);
    if (result == Query_Result::Ok) Tx_View_Hooks.Redraw_Graph(IQ);
    if (Trace_Read_Ends_Run(Tx_Trace_Kind::Constellation, result) || Abort_Requested_Now()) return false;
  }
  if (is(EVM_Time) && EVM_Traces_Allowed(EVM_Time)) {
    GPIB_utils::Read_EVM_Time_Profiles(Trace_Timeout);
    Tx_View_Hooks.Redraw_Graph(EVM_Time);
    if (Abort_Requested_Now()) return false;
  }
  if (is(EVM_Chan) && EVM_Traces_Allowed(EVM_Chan)) {
    GPIB_utils::Read_EVM_Channel_Profiles(Trace_Timeout);
    Tx_View_Hooks.Redraw_Graph(EVM_Chan);
    if (Abort_Requested_Now()) return false;
  }
  if (is(Flatness)) {
    GPIB_utils::Read_Flatness_Profiles(Trace_Timeout);
    Tx_View_Hooks.Redraw_Graph(Flatness);
  }
  return true;
}

void Refresh_Numeric_Page() {
  MainForm* form = Run_Controller::Attached();
  if (!form) return;
  QMdiSubWindow* window = form->frmTxNumeric();
  if (window->isHidden()) window->show();
  if (auto* page = qobject_cast<frmTxNumeric*>(window->widget())) page->Update_Dialog();
}

void Prepare_Live_Run() {
  KR2270CSettings::Get_Profile_Capture("POWER");
  KR2270CSettings::Set_Gate(1);
  KR2270CSettings::Set_Gate(2);
  Set_Panel_7("Tx Tests Running", true);
  Set_Control_Enabled("chkDisableGraph", false);
  GPIB_utils::Clear_Device();
  Tx_Cycle.Gate_OK_Now.fill(false);
  Tx_Cycle.Gate_OK_Before.fill(true);
}

void Run_Live(std::int32_t run_mode) {
  const bool continuous = run_mode == Run_Controller::Run_Continuous;
  Prepare_Live_Run();
  while (!Run.Test_Idle) {
    Hold_Averaging_For_Max_Min();
    Tx_View_Hooks.Apply_Zoom_Request();
    const std::array<bool, 8> shown = Shown_Windows();
    if (!Tx_Tab_Shown()) break;
    if (!Measure(shown)) break;

    Ui().Process_Events();
    Tx_View_Hooks.Reset_Plot_Data();
    if (Link.Abort_Requested) break;
    if (!Read_Traces(shown, continuous)) break;
    if (Numeric_Only()) Refresh_Numeric_Page();

    Tx_View_Hooks.Place_Markers_After_Zoom();
    Ui().Process_Events();
    if (continuous)
      Settings_Sync::Apply_Pending_Edits();  // an edit still invalid waits for the next cycle
    else
      Run.Test_Idle = true;
  }
}

// ---- Simulation mode ----

void Pause_Half_A_Second() {
  const std::int64_t start = Ui().Monotonic_Ms();
  while (Ui().Monotonic_Ms() - start < 500) {
    Ui().Sleep_Ms(20);
    Ui().Process_Events();
  }
}

void Run_Simulated(std::int32_t run_mode) {
  while (!Run.Test_Idle) {
    Pause_Half_A_Second();
    Tx_View_Hooks.PP_Load_Fake_Data(true);
    Tx_View_Hooks.IQ_Load_Fake_Data();
    if (Test_Config.WLAN_Std_Code == "G") {
      Tx_View_Hooks.EVM_Time_Load_Fake_Data();
      Tx_View_Hooks.EVM_Chan_Load_Fake_Data();
    }
    Load_Fake_EVM_Results();
    Load_Fake_Flatness();
    Tx_View_Hooks.Spectral_Load_Fake_Data(Tx_View_Hooks.Spectral_Tab(), true);
    Tx_View_Hooks.CCDF_Load_Fake_Data(Tx_View_Hooks.CCDF_Tab(), true);
    if (run_mode == Run_Controller::Run_Once) Run.Test_Idle = true;
    Ui().Process_Events();
  }
}

}  // namespace

std::array<int, 3> Slot_Window_Types() {
  std::array<int, 3> types{};
  for (int slot = 0; slot < 3; ++slot)
    types[static_cast<std::size_t>(slot)] =
        Panel() ? Panel()->Window_Type_Of_Slot(slot) : Test_Config.Window_Slots[static_cast<std::size_t>(slot)];
  return types;
}

std::string Time_Of_Day() { return QTime::currentTime().toString("HH:mm:ss").toStdString(); }

void Run_Tx_Test(std::int32_t run_mode) {
  Install_Meas_Status();
  if (App.Operating_Mode == 1)
    Run_Live(run_mode);
  else
    Run_Simulated(run_mode);
  Finish_Run();
}

}  // namespace KR2270CTests
