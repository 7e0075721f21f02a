#pragma once
// Starting a test once or continuously, stopping it and tidying up after it, the
// lock of the configuration controls around a run, and the layout of the result
// windows. The controller works on the main window it is attached to; without one
// (before start-up) it changes only the run-control fields.

#include <array>
#include <cstdint>

class MainForm;

// Run-control fields owned by the controller (Test_Idle, Wait_Aborted and
// Starting_Up live in the link's Run record, which the lower layers read).
struct Run_Control_Fields {
  // 1 transmitter test, 3 receiver test at a fixed level, 4 sensitivity search.
  std::int32_t Test_Kind = 0;
  // By test tab: 1 "Rx Testing", 2 "Tx Testing", 4 any other test kind (0 unused).
  // 1 idle, 2 running continuously, 3 running once.
  std::array<std::int32_t, 5> Run_State{0, 1, 1, 0, 0};
  // Simulation banner blink, ms.
  std::int32_t Banner_On_Time = 1500;
  std::int32_t Banner_Off_Time = 200;
};

extern Run_Control_Fields Run_Fields;

// The test procedures a run hands over to and the dialog it may open first. The
// program's own run the transmitter and receiver tests; while no main window is
// attached a receiver run ends at once. The main window is given them when it is
// made (Main_Window_Services); tests give it their own.
class Test_Procedures {
 public:
  virtual ~Test_Procedures() = default;
  virtual void Run_Tx_Test(std::int32_t run_mode);
  virtual void Run_PER_Fixed_Level(std::int32_t run_mode);
  virtual void Run_PER_Search();
  // The "IP Properties" dialog, modal.
  virtual void Open_IP_Properties();
};

namespace Run_Controller {

constexpr std::int32_t Run_Continuous = 2;
constexpr std::int32_t Run_Once = 3;

// The main window whose panel, menus and result windows the controller drives
// (nullptr detaches).
void Attach(MainForm* main_form);

// The Click handlers of "Run Once" (3) and "Run Continuous" (2), with the attached
// window's procedures (the program's own without one); returns when the test has
// ended, after telling the user of an instrument lost during it.
void Start_Test(std::int32_t run_mode);
// Between Start_Test and Test_Finished.
bool Test_Running();
// Every test procedure ends with it; safe to call more than once.
void Test_Finished();
// "Run Once", "Run Continuous" and "Stop" for the run state of a test tab.
void Set_Run_Stop_Buttons(std::int16_t tab);
// The Click handler of "Stop": only raises the flags the running loops read.
void StopTest_Click();
// The Abort button of the DUT-connection wait.
void AbortButton_Click();

// Lock and unlock the configuration controls around a run.
void Disable_Standard_Select();
void Enable_Standard_Select();

// Shows the result windows chosen in the slots in use, each in its slot's band.
void Arrange_Result_Windows();
// Default sizes and slot choices for the frame type and signal kind.
void Update_Graphs();
// The Click handler of "Numeric Results Only".
void chkDisableGraph_Click();
// Applies "Numeric Results Only" again after the settings were read back.
void Apply_Numeric_Results_Only();
// The result windows that belong to the measurement tab now in view (1 receiver, 2
// transmitter); the other tab's are hidden.
void Show_Measurement_Tab_Windows(int inner_tab);
// The numeric results window comes to the front with the focus (not on the
// receiver tab).
void Focus_Numeric_Results();

// Live network mode: waits for the DUT link and, with automatic IP addressing, for
// the DUT's address. False when the test must not start (the idle state has then
// been restored).
bool Wait_For_DUT_Connection();

}  // namespace Run_Controller
