// The receiver tests' inputs on the configuration panel: the measurement type and
// packet count above the sub-tabs, the fixed level on "Fixed Level", the range,
// step and threshold on "Sensitivity Search"; the sub-tab handler, the measurement
// type handler, and the hook-up of the tests and their windows.
#include "config/Edit_Boxes.h"
#include "config/Globals.h"
#include "config/TestSetupForm.h"
#include "config/TestSetupForm_Internal.h"
#include "execution/MainForm.h"
#include "execution/Run_Controller.h"
#include "execution/Run_Controller_Internal.h"
#include "execution/Rx_Input_Rules.h"
#include "execution/Rx_Internal.h"
#include "execution/Rx_Tests.h"
#include "execution/Tx_Format.h"
#include "link/Link_State.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <cmath>

namespace KR2270CTests {

namespace Rx_Detail {

// With no main window attached, this and every lookup built on it give nullptr.
TestSetupForm* Panel() { return Run_Controller::Attached() ? Run_Controller::Attached()->Panel() : nullptr; }

// Looks the control up by object name on the panel.
QObject* Control(const char* name) { return Panel() ? Panel()->Find_Control(name) : nullptr; }

// Only line edits and combo boxes give text; any other control, or none, gives "".
std::string Control_Text(const char* name) {
  QObject* control = Control(name);
  if (auto* box = qobject_cast<QLineEdit*>(control)) return box->text().toStdString();
  if (auto* list = qobject_cast<QComboBox*>(control)) return list->currentText().toStdString();
  return {};
}

Rx_Result_Feed* Feed() {
  MainForm* form = Run_Controller::Attached();
  if (!form) return nullptr;
  // A window is made on first use; one not made yet would miss what is published.
  for (Rx_Window which : {Rx_Window::FixedLevelPERResult, Rx_Window::PER_Plot, Rx_Window::PER_vsTimePlot})
    form->Rx_Result_Window(which);
  // Every receiver window now exists, so each one is subscribed before anything is published.
  return &form->Rx_Results();
}

// Creates the table window if needed, then shows, raises and focuses it. Does nothing without a
// main window.
void Show_Results_Table() {
  MainForm* form = Run_Controller::Attached();
  if (!form) return;
  QMdiSubWindow* window = form->Rx_Result_Window(Rx_Window::FixedLevelPERResult);
  window->show();
  window->raise();
  window->setFocus();
}

// For example, -50 becomes "-50.0".
std::string Level_Text(double level) { return Tx_Format::Fixed(level, 1); }

// The user's decimal form is first rewritten by To_Wire_Decimal. strtod then reads the longest
// leading number, so "12dB" gives 12 and "abc" gives 0.
double Leading_Number(const std::string& text) {
  return std::strtod(Globals::To_Wire_Decimal(text).c_str(), nullptr);
}

// True when unicast is not chosen in the shown settings, or when the test mode is exactly
// "DIRECT".
bool Results_Unreadable() { return !Shown_Settings().Rx_Unicast_Chosen() || Test_Config.Test_Mode == "DIRECT"; }

Rx_Plot_Labels Plot_Labels() { return {Rx_State.Rx_Is_PER, Rx_Broadcast_Note(), Results_Unreadable()}; }

Rx_Search_Axis Search_Axis() {
  return {Test_Config.PER_Search_Start, Test_Config.PER_Search_Stop, Test_Config.PER_Search_Threshold};
}

Rx_History History(bool mid_run) {
  const Rx_Test_State& s = Rx_State;
  // The count is clamped to 0..History_Storage, so a negative or oversized count cannot widen the
  // copy. The copy starts at element 1: a count of 3 copies elements 1, 2 and 3, and element 0 is
  // never part of the history.
  const auto count = std::clamp<int>(s.PER_Time_Count, 0, Rx_Test_State::History_Storage);
  return {{s.PER_Time_Buffer.begin() + 1, s.PER_Time_Buffer.begin() + 1 + count},
          s.PER_Time_Buffer_Size,
          s.PER_Meas_Number,
          mid_run};
}

}  // namespace Rx_Detail

using namespace Rx_Detail;
using namespace Panel_Detail;

namespace {

// The sub-tab in view before the last change.
int sub_tab_shown = TestSetupForm::Fixed_Level_Tab;

// The type name from the list appears in the formula. For PER the formula is 1 minus the ratio, in
// brackets, times 100; for FRR it is the ratio itself times 100, with no brackets.
std::string Broadcast_Note() {
  const bool per = Rx_State.Rx_Is_PER;
  return std::string("Use DUT diagnostic software to determine Receiver ") +
         (per ? "Packet Error Rate (PER) " : "Frame Reception Rate (FRR) ") + "\r\n\r\n" + Rx_State.Rx_Meas_Type +
         " (%) = " +
         (per ? "[1 - (packets received by DUT / packets" : "(ACK control frames received by DUT / Unicast data frames") +
         " transmitted by KR2270C)" + (per ? "]" : "") + " x 100";
}

// Renames a window only if it already exists and never creates one.
void Set_Window_Caption(Rx_Window which, const std::string& caption) {
  if (MainForm* form = Run_Controller::Attached())
    if (QMdiSubWindow* window = form->Existing_Rx_Result_Window(which))
      window->setWindowTitle(QString::fromStdString(caption));
}

// Sets the window's place the first time it is laid out: the plots over the upper
// two thirds beside the panel, the table below them.
void Place_On_First_Use(Rx_Window which) {
  MainForm* form = Run_Controller::Attached();
  QMdiSubWindow* window = form->Rx_Result_Window(which);
  // The property marks a window that has been placed once, so later calls leave the user's layout
  // alone. While the main window is hidden, nothing is placed or marked, so the first call with it
  // visible does the placing.
  if (window->property("quorvel_sized").toBool() || !form->isVisible()) return;
  const QSize client = form->Mdi_Area()->viewport()->size();
  // For example, a viewport 900 high puts the plots at y 0 with height 600 and the table at y 600
  // with height 300, all at full width.
  const int plot_height = client.height() * 2 / 3;
  if (which == Rx_Window::FixedLevelPERResult)
    window->setGeometry(0, plot_height, client.width(), client.height() - plot_height);
  else
    window->setGeometry(0, 0, client.width(), plot_height);
  window->setProperty("quorvel_sized", true);
}

// Hiding never creates a window. Showing creates one if needed, places it on first use, then shows
// it.
void Show_Window(Rx_Window which, bool shown) {
  MainForm* form = Run_Controller::Attached();
  if (!form) return;
  if (!shown) {
    if (QMdiSubWindow* window = form->Existing_Rx_Result_Window(which)) window->hide();
    return;
  }
  Place_On_First_Use(which);
  form->Rx_Result_Window(which)->show();
}

// The receiver tab shows the table and the plot of its sub-tab; the transmitter
// tab none of them.
void Measurement_Tab_Windows(int inner_tab) {
  // Tab values other than the transmitter and receiver tabs change nothing.
  if (inner_tab == TestSetupForm::Tx_Testing_Tab) {
    for (Rx_Window which : {Rx_Window::FixedLevelPERResult, Rx_Window::PER_Plot, Rx_Window::PER_vsTimePlot})
      Show_Window(which, false);
  } else if (inner_tab == TestSetupForm::Rx_Testing_Tab && Panel()) {
    Show_Window(Rx_Window::FixedLevelPERResult, true);
    Show_Rx_Plot(Panel()->Rx_Tab_Shown());
  }
}

// The panel's receiver sub-tabs are in view.
bool Rx_Tab_In_View() {
  TestSetupForm* panel = Panel();
  return panel && panel->Showing(TestSetupForm::Rx_Testing_Tab);
}

void SSTab2_Click(int previous_tab) {
  // Ignored during start-up and whenever the receiver sub-tabs are not in view.
  if (Run.Starting_Up || !Rx_Tab_In_View()) return;
  TestSetupForm* panel = Panel();
  using TC = Test_Configuration;
  // The box confirmed is the one on the sub-tab just left. Run Continuous is allowed when the
  // search sub-tab was left and refused otherwise.
  if (previous_tab == TestSetupForm::Sensitivity_Search_Tab) {
    panel->Confirm_Edit(&TC::Pending_PER_Search_Start);
    panel->Allow_Run_Continuous(true);
  } else {
    panel->Confirm_Edit(&TC::Pending_PER_Fixed_Level);
    panel->Allow_Run_Continuous(false);
  }
  Show_Rx_Plot(panel->Rx_Tab_Shown());
  // Re-applying the measurement type re-sends the labels, clears the search and history, and
  // resets the threshold box.
  Set_Rx_Meas_Type();
}

// The measurement type list takes Enter, Up and Down and nothing else.
class Meas_Type_Keys : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Events other than key presses pass through. Enter and Return apply the chosen type and are
  // consumed. Up and Down reach the list. Every other key is swallowed, so typing cannot change
  // the choice.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Set_Rx_Meas_Type();
      return true;
    }
    return key != Qt::Key_Up && key != Qt::Key_Down;
  }
};

// Zero margins line the box up with the form's other fields. The stretch keeps the box and its
// unit at the left.
QWidget* Level_Row(QLineEdit* box, const char* unit_name, const char* unit, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box);
  layout->addWidget(Named_Label(unit_name, unit, row));
  layout->addStretch(1);
  return row;
}

void Build_Inputs(TestSetupForm* panel) {
  QGroupBox* measurement = new QGroupBox("Receiver Measurement", panel);
  measurement->setObjectName("frRxMeasurement");
  auto* form = new QFormLayout(measurement);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  QComboBox* meas_type = Named_List("RxMeasTypeComboBox", {"PER", "FRR"}, measurement);
  // The filter is a child of the list, so it is deleted with it.
  meas_type->installEventFilter(new Meas_Type_Keys(meas_type));
  // activated is emitted only for user choices, so setting the list from code does not re-run
  // this.
  QObject::connect(meas_type, &QComboBox::activated, meas_type, [] { Set_Rx_Meas_Type(); });
  form->addRow(Named_Label("lblRxMeasType", "Measurement:", measurement), meas_type);
  form->addRow(Named_Label("lblNumPkts", "No. of Packets:", measurement),
               Named_Box("NumPkts", "100", "Enter value in range 1 to 10000", measurement));

  // These layouts are made without a parent and handed to Add_Rx_Inputs, which places them on the
  // panel.
  QWidget* fixed_page = panel->Rx_Tab_Page(TestSetupForm::Fixed_Level_Tab);
  auto* fixed = new QFormLayout;
  fixed->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  fixed->addRow(Named_Label("lblFixedPowerLevel", "DUT Rx Level:", fixed_page),
                Level_Row(Named_Box("FixedPowerLevel", "-50", "Enter value in range -100 to 0", fixed_page),
                          "lblFixedPowerUnit", "dBm", fixed_page));

  QWidget* search_page = panel->Rx_Tab_Page(TestSetupForm::Sensitivity_Search_Tab);
  auto* search = new QFormLayout;
  search->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  const auto add = [&](const char* label_name, const char* label, const char* name, const char* text,
                       const char* tip, const char* unit_name, const char* unit) {
    search->addRow(Named_Label(label_name, label, search_page),
                   Level_Row(Named_Box(name, text, tip, search_page), unit_name, unit, search_page));
  };
  add("lblStartlevel", "Start Level:", "Startlevel", "-60", "Enter value in range -100 to 0", "lblStartUnit", "dBm");
  add("lblStoplevel", "Stop Level:", "Stoplevel", "-100", "Enter value in range -100 to 0", "lblStopUnit", "dBm");
  add("lblStep", "Step:", "Step", "1", "Enter a step of at least 0.1", "lblStepUnit", "dB");
  add("lblThreshold", "Threshold:", "Threshold", "95", "Enter value in range 0 to 100", "lblThresholdUnit", "%");
  panel->Add_Rx_Inputs(measurement, fixed, search);

  // Bind finds each rule's box by name, so every box named in the rules must exist by now; they
  // are all made above.
  Edit_Boxes::Bind(panel, Rx_Inputs::Rx_Box_Rules());
  // Seeds the memory, so the first change reports the right previous sub-tab.
  sub_tab_shown = panel->Rx_Tab_Shown();
  QObject::connect(panel, &TestSetupForm::Rx_Tab_Changed, panel, [] {
    // The old value is kept before the update, so SSTab2_Click receives the sub-tab that was left.
    // Without a panel the memory is left as it was.
    const int previous = sub_tab_shown;
    sub_tab_shown = Panel() ? Panel()->Rx_Tab_Shown() : previous;
    SSTab2_Click(previous);
  });
}

}  // namespace

// The other plot is hidden before this one is shown. The fixed-level sub-tab shows PER_vsTimePlot,
// and any other sub-tab shows PER_Plot.
void Rx_Detail::Show_Rx_Plot(int sub_tab) {
  const bool fixed = sub_tab == TestSetupForm::Fixed_Level_Tab;
  Show_Window(fixed ? Rx_Window::PER_Plot : Rx_Window::PER_vsTimePlot, false);
  Show_Window(fixed ? Rx_Window::PER_vsTimePlot : Rx_Window::PER_Plot, true);
}

void Set_Rx_Meas_Type() {
  TestSetupForm* panel = Panel();
  auto* list = qobject_cast<QComboBox*>(Control("RxMeasTypeComboBox"));
  // Without the list, the stored type is kept. Rx_Is_PER is true only for exactly "PER".
  if (list) Rx_State.Rx_Meas_Type = list->currentText().toStdString();
  Rx_State.Rx_Is_PER = Rx_State.Rx_Meas_Type == "PER";
  MainForm* form = Run_Controller::Attached();
  // Windows not made yet take all of this from the record when they are.
  Rx_Result_Feed* feed = form ? &form->Rx_Results() : nullptr;
  if (feed) {
    emit feed->Labels_Changed(Plot_Labels());
    emit feed->Search_Cleared(Search_Axis());
    // An empty history that keeps the buffer size as its capacity clears the time plot.
    emit feed->History_Changed(Rx_History{.Values = {}, .Capacity = Rx_State.PER_Time_Buffer_Size});
  }
  if (auto* threshold = qobject_cast<QLineEdit*>(Control("Threshold")))
    threshold->setText(Rx_State.Rx_Is_PER ? "95" : "5");
  const std::string& type = Rx_State.Rx_Meas_Type;
  Set_Window_Caption(Rx_Window::FixedLevelPERResult, type + " Test Numeric Results");
  if (feed) emit feed->Results_Cleared(type);
  Set_Window_Caption(Rx_Window::PER_vsTimePlot, type + " Fixed Level");
  Set_Window_Caption(Rx_Window::PER_Plot, type + " Sensitivity Search");
  if (panel) panel->Confirm_Edit(&Test_Configuration::Pending_PER_Search_Threshold);
}

std::string Rx_Broadcast_Note() { return Broadcast_Note(); }

void Install_Receiver_Tests(MainForm* main_form) {
  Build_Inputs(main_form->Panel());
  // Matches the "100" the packet-count box is built with above.
  Test_Config.Num_Packets = 100;
  TestSetupForm* panel = main_form->Panel();
  QObject::connect(panel, &TestSetupForm::Set_Rx_Meas_Type_Requested, main_form, [] { Set_Rx_Meas_Type(); });
  QObject::connect(panel, &TestSetupForm::Measurement_Tab_Windows_Requested, main_form,
                   [](int inner_tab) { Measurement_Tab_Windows(inner_tab); });
  // The broadcast note follows the test mode and the packet type when they change,
  // not only at the next run. Queued: the record takes a new mode after its list.
  const auto show_labels = [main_form] { emit main_form->Rx_Results().Labels_Changed(Plot_Labels()); };
  QObject::connect(panel, &TestSetupForm::Test_Mode_Changed, main_form, show_labels, Qt::QueuedConnection);
  // Without this button, only test-mode changes refresh the labels.
  if (auto* unicast = qobject_cast<QAbstractButton*>(panel->Find_Control("optRxType_0")))
    QObject::connect(unicast, &QAbstractButton::toggled, main_form, show_labels, Qt::QueuedConnection);
}

}  // namespace KR2270CTests
