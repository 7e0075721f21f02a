// The transmitter test: live cycles against the instrument, or the sample cycle in
// simulation mode.
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Sync.h"
#include "execution/KR2270CTests.h"
#include "execution/MainForm.h"
#include "execution/Run_Controller.h"
#include "execution/Run_Controller_Internal.h"
#include "execution/Tx_Cycle_Publisher.h"
#include "execution/Tx_Internal.h"
#include "execution/Tx_Results.h"
#include "link/Instrument_Errors.h"
#include "link/frmError.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTime>

namespace KR2270CTests {

namespace {

using std::chrono::seconds;

constexpr seconds Meas_Timeout{60};
constexpr seconds Trace_Timeout{20};

using Shown_Windows = std::array<bool, Window_Type_Count>;

Shown_Windows Shown_In_Slots(const Tx_Cycle_Options& options) {
  Shown_Windows shown{};
  for (int type : options.Slots)
    if (type >= 0 && type < Window_Type_Count) shown[static_cast<std::size_t>(type)] = true;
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

Meas_Query_Plan Plan_This_Cycle(const Tx_Cycle_Options& options) {
  Meas_Query_Inputs inputs;
  inputs.Shown = Shown_In_Slots(options);
  inputs.Numeric_Only = options.Numeric_Only;
  inputs.DSSS = Globals::Is_DSSS_Signal();
  inputs.Frame_Type = Test_Config.Frame_Type;
  inputs.Rate_Position_Not_First = options.Rate_Position_Not_First;
  return Plan_Meas_Query(inputs);
}

void Show_Frame(const char* caption) {
  Tx_Readouts.Frame_Caption = caption;
  Tx_Readouts.Frame_Colour = "#0000FF";
  Publish(Readouts_Result());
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
bool Measure(const Tx_Cycle_Options& options) {
  const Meas_Query_Plan plan = Plan_This_Cycle(options);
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

// Which graph of a published result a trace read fills, and as which trace.
using Graph_Of_Result = std::optional<Tx_Graph_Update> Tx_Cycle_Result::*;

// One binary trace; false when the run must end. A trace read goes to the window
// at once: the next read may take up to its time-out.
bool Read_Trace(const char* name, const char* kind, Tx_Trace_Kind question, Graph_Of_Result graph, int index) {
  Tx_Trace trace;
  const Query_Result result = GPIB_utils::Read_Binary_Profile(name, kind, trace.Values, trace.Count, Trace_Timeout);
  if (result == Query_Result::Ok) {
    Tx_Cycle_Result read;
    read.*graph = Tx_Graph_Update{index, std::move(trace)};
    read.Results = Tx_Results;
    Publish(read);
    return true;
  }
  return !Trace_Read_Ends_Run(question, result);
}

bool Abort_Requested_Now() { return Link.Abort_Requested; }

bool Read_Power_Profile() {
  constexpr Graph_Of_Result profile = &Tx_Cycle_Result::Power_Profile;
  if (!Test_Config.PP_Max_Min) return Read_Trace("POWER", "MEAN", Tx_Trace_Kind::Power_Profile, profile, 0);
  return Read_Trace("POWER", "HIGH", Tx_Trace_Kind::Power_Profile, profile, 0) &&
         Read_Trace("POWER", "LOW", Tx_Trace_Kind::Power_Profile, profile, 1);
}

// The graph of the tab in view: graph 1 gate 1, graph 0 gate 2.
bool Read_Gated(bool ccdf, int graph, bool continuous) {
  const bool gate1 = graph == 1;
  const int trace = (ccdf ? 2 : 0) + (gate1 ? 0 : 1);
  if (!Gate_Check(trace, continuous)) return true;
  const char* name = ccdf ? (gate1 ? "CCDF1" : "CCDF2") : (gate1 ? "SPECTRUM1" : "SPECTRUM2");
  const Tx_Trace_Kind question = ccdf ? (gate1 ? Tx_Trace_Kind::CCDF_Gate1 : Tx_Trace_Kind::CCDF_Gate2)
                                      : (gate1 ? Tx_Trace_Kind::Spectrum_Gate1 : Tx_Trace_Kind::Spectrum_Gate2);
  return Read_Trace(name, "MEAN", question, ccdf ? &Tx_Cycle_Result::CCDF : &Tx_Cycle_Result::Spectral, graph);
}

bool EVM_Traces_Allowed(Window_Type type) {
  return EVM_Status_OK(Tx_Cycle.Analysis_Status) && Tx_Cycle.EVM_Valid && Test_Config.Window_Shown[Index_Of(type)];
}

// With graphs off the graph windows draw again what they hold; the others are left alone.
void Redraw_Held_Graphs(const Tx_Cycle_Options& options) {
  const Shown_Windows shown = Shown_In_Slots(options);
  Tx_Cycle_Result held;
  if (shown[Index_Of(Window_Type::Power_Profile)]) held.Power_Profile = Tx_Graph_Update{};
  if (shown[Index_Of(Window_Type::CCDF)]) held.CCDF = Tx_Graph_Update{options.CCDF_Graph, std::nullopt};
  if (shown[Index_Of(Window_Type::Spectral)]) held.Spectral = Tx_Graph_Update{options.Spectral_Graph, std::nullopt};
  if (!held.Power_Profile && !held.CCDF && !held.Spectral) return;
  held.Results = Tx_Results;
  Publish(held);
}

// The traces of the shown windows; false when the run must end.
bool Read_Traces(const Tx_Cycle_Options& options, bool continuous) {
  const Shown_Windows shown = Shown_In_Slots(options);
  auto is = [&](Window_Type type) { return shown[Index_Of(type)]; };
  if (options.Numeric_Only) {
    Redraw_Held_Graphs(options);
    return true;
  }
  if (is(Window_Type::Power_Profile)) {
    if (!Read_Power_Profile()) return false;
    Ui().Process_Events();
    if (Abort_Requested_Now()) return false;
  }
  const std::string& std_code = Test_Config.WLAN_Std_Code;
  if (is(Window_Type::CCDF) && (std_code == "G" || std_code == "A" || std_code == "N")) {
    if (!Read_Gated(true, options.CCDF_Graph, continuous)) return false;
    Ui().Process_Events();
    if (Abort_Requested_Now()) return false;
  }
  if (is(Window_Type::Spectral)) {
    if (!Read_Gated(false, options.Spectral_Graph, continuous) || Abort_Requested_Now()) return false;
  }
  if (is(Window_Type::IQ_Constellation) && Test_Config.Frame_Type == "Data" &&
      EVM_Traces_Allowed(Window_Type::IQ_Constellation)) {
    const Query_Result result = GPIB_utils::Read_IQ_Constellation(Trace_Timeout);
    if (result == Query_Result::Ok) Publish(Redraw_Result({Window_Type::IQ_Constellation}));
    if (Trace_Read_Ends_Run(Tx_Trace_Kind::Constellation, result) || Abort_Requested_Now()) return false;
  }
  if (is(Window_Type::EVM_Time) && EVM_Traces_Allowed(Window_Type::EVM_Time)) {
    GPIB_utils::Read_EVM_Time_Profiles(Trace_Timeout);
    Publish(Redraw_Result({Window_Type::EVM_Time}));
    if (Abort_Requested_Now()) return false;
  }
  if (is(Window_Type::EVM_Chan) && EVM_Traces_Allowed(Window_Type::EVM_Chan)) {
    GPIB_utils::Read_EVM_Channel_Profiles(Trace_Timeout);
    Publish(Redraw_Result({Window_Type::EVM_Chan}));
    if (Abort_Requested_Now()) return false;
  }
  if (is(Window_Type::Flatness)) {
    GPIB_utils::Read_Flatness_Profiles(Trace_Timeout);
    Publish(Redraw_Result({Window_Type::Flatness}));
  }
  return true;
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
    Tx_Publisher().Start_Cycle();
    const Tx_Cycle_Options options = Current_Tx_Options();
    if (!options.Tx_Tab_Shown) break;
    if (!Measure(options)) break;

    Ui().Process_Events();
    Tx_Cycle_Result cleared;
    cleared.Power_Profile_Cleared = true;
    Publish(cleared);
    if (Link.Abort_Requested) break;
    if (!Read_Traces(options, continuous)) break;
    if (options.Numeric_Only) {
      Tx_Cycle_Result page;
      page.Numeric_Page = true;
      Publish(page);
    }

    Tx_Publisher().Finish_Cycle();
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

// One window at a time, so the windows load in the order given.
void Publish_Samples(const std::vector<Window_Type>& windows) {
  for (Window_Type window : windows) {
    Tx_Cycle_Result sample;
    sample.Samples = {window};
    Publish(sample);
  }
}

// Every sample loads whether or not its window is shown, so a window shown later
// in the run already holds data.
void Make_Every_Result_Window() {
  if (MainForm* form = Run_Controller::Attached())
    for (int type = 0; type < Window_Type_Count; ++type) form->Result_Window(type);
}

void Run_Simulated(std::int32_t run_mode) {
  // A bad sample file is met again on every cycle; the user hears of it once per run.
  const Repeated_Messages_Once once;
  Make_Every_Result_Window();
  while (!Run.Test_Idle) {
    Pause_Half_A_Second();
    // Stop pressed during the pause: no sample may land on a plot the user loads
    // once the run counts as idle.
    if (Run.Test_Idle) break;
    // A cycle like the live one's, so that what follows cycles (results log, plot
    // files) hears of simulated ones too.
    Tx_Publisher().Start_Cycle();
    std::vector<Window_Type> loaders{Window_Type::Power_Profile, Window_Type::IQ_Constellation};
    if (Test_Config.WLAN_Std_Code == "G") loaders.insert(loaders.end(), {Window_Type::EVM_Time, Window_Type::EVM_Chan});
    Publish_Samples(loaders);
    Load_Fake_EVM_Results();
    Load_Fake_Flatness();
    // The two-gate windows load the sample of the graph they show.
    Publish_Samples({Window_Type::Spectral, Window_Type::CCDF});
    Tx_Publisher().Finish_Cycle();
    if (run_mode == Run_Controller::Run_Once) Run.Test_Idle = true;
    Ui().Process_Events();
  }
}

}  // namespace

Tx_Cycle_Options Current_Tx_Options() {
  if (const MainForm* form = Run_Controller::Attached()) return form->Tx_Options();
  Tx_Cycle_Options options;
  options.Slots = Test_Config.Window_Slots;
  return options;
}

void Publish(const Tx_Cycle_Result& result) { Tx_Publisher().Publish(result); }

Tx_Cycle_Result Readouts_Result() {
  Tx_Cycle_Result result;
  result.Readouts = Tx_Readouts;
  return result;
}

Tx_Cycle_Result Redraw_Result(std::vector<Window_Type> windows) {
  Tx_Cycle_Result result;
  result.Redrawn = std::move(windows);
  result.EVM_Valid = Tx_Cycle.EVM_Valid;
  return result;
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
