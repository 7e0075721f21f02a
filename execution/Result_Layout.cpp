// Which result windows show and where: the three window slots, the default layout
// for the frame type and signal kind, and "Numeric Results Only".
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/TestSetupForm.h"
#include "execution/KR2270CTests.h"
#include "execution/MainForm.h"
#include "execution/Run_Controller.h"
#include "execution/Run_Controller_Internal.h"
#include "link/Instrument_Session.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QAction>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <cmath>
#include <string>
#include <unordered_map>

namespace Run_Controller {
namespace {

MainForm* main_form = nullptr;

constexpr int Power_Profile = Number_Of(Window_Type::Power_Profile);
constexpr int CCDF = Number_Of(Window_Type::CCDF);
constexpr int EVM_Per_Symbol = Number_Of(Window_Type::EVM_Time);
constexpr int Constellation = Number_Of(Window_Type::IQ_Constellation);
constexpr int Spectral = Number_Of(Window_Type::Spectral);

// The instrument averages only the power profile while graphs are off.
constexpr const char* Numeric_Only_Command =
    "MEASCFG 1,PROFAVG,POWER,ON;MEASCFG 1,PROFAVG,SPECTRUM1,OFF;MEASCFG 1,PROFAVG,SPECTRUM2,OFF;"
    "MEASCFG 1,PROFAVG,CCDF1,OFF;MEASCFG 1,PROFAVG,CCDF2,OFF";

// Written raw, without status preamble or completion wait; the outcome does not
// matter to the layout.
void Write_Numeric_Only_Command(bool graphs_off) {
  if (!Link.Instrument_Connected) return;
  std::string command = Numeric_Only_Command;
  if (!graphs_off)
    for (std::size_t at = command.find("OFF"); at != std::string::npos; at = command.find("OFF", at))
      command.replace(at, 3, "ON");
  if (Instrument_Session* session = Link_Session()) session->Write(command);
}

// The frame's layout may still be pending right after it was shown.
QSize Client_Size() {
  if (main_form->isVisible()) main_form->layout()->activate();
  return main_form->Mdi_Area()->viewport()->size();
}

int Slots_In_Use() { return Test_Config.Frame_Type == "Data" ? 3 : 2; }

// Windows the layout does not size get their slot's band the first time they are
// laid out; after that their size is the user's.
void Size_On_First_Use(QMdiSubWindow* window) {
  if (window->property("quorvel_sized").toBool() || !main_form->isVisible()) return;
  const QSize client = Client_Size();
  window->resize(client.width(), client.height() / Slots_In_Use());
  window->setProperty("quorvel_sized", true);
}

void Place(int type, int top, int width, int height) {
  QMdiSubWindow* window = main_form->Result_Window(type);
  window->setGeometry(0, top, width, height);
  window->setProperty("quorvel_sized", true);
}

int layouts_deferred = 0;

// Controls found by name once: a search of the whole window on every cycle showed in
// profiles. A control that is gone, or not built yet, is looked for again.
std::unordered_map<std::string, QPointer<QObject>> controls_by_name;

QObject* Control_Named(const char* name) {
  QPointer<QObject>& control = controls_by_name[name];
  if (!control) control = main_form->findChild<QObject*>(name);
  return control;
}

}  // namespace

Layout_Deferred::Layout_Deferred() { ++layouts_deferred; }

Layout_Deferred::~Layout_Deferred() { --layouts_deferred; }

void Attach(MainForm* form) {
  main_form = form;
  controls_by_name.clear();
}

MainForm* Attached() { return main_form; }

void Set_Enabled_By_Name(const char* name, bool enabled) {
  if (!main_form) return;
  QObject* object = Control_Named(name);
  if (auto* widget = qobject_cast<QWidget*>(object))
    widget->setEnabled(enabled);
  else if (auto* action = qobject_cast<QAction*>(object))
    action->setEnabled(enabled);
}

void Arrange_Result_Windows() {
  if (!main_form || layouts_deferred > 0) return;
  TestSetupForm* panel = main_form->Panel();
  if (panel->Numeric_Results_Only() || panel->loading) return;
  // The layout is for the transmitter tab; other tabs keep their own windows.
  if (panel->Outer_Tab_Shown() == TestSetupForm::Wireless_Test_Tab &&
      panel->Inner_Tab_Shown() != TestSetupForm::Tx_Testing_Tab && !Run.Starting_Up)
    return;

  const int slot_count = Slots_In_Use();
  const int height = Client_Size().height();
  std::array<bool, Window_Type_Count> selected{};
  for (int slot = 0; slot < slot_count; ++slot) {
    const int type = panel->Window_Type_Of_Slot(slot);
    QMdiSubWindow* window = main_form->Result_Window(type);
    if (!window) continue;
    Test_Config.Window_Shown[static_cast<std::size_t>(type)] = true;
    // Each slot gets its own band: thirds with three slots, halves with two.
    window->move(0, static_cast<int>(std::lround(static_cast<double>(height) / slot_count * slot)));
    Size_On_First_Use(window);
    Test_Config.Window_Slots[static_cast<std::size_t>(slot)] = type;
    selected[static_cast<std::size_t>(type)] = true;
  }
  for (int type = 0; type < Window_Type_Count; ++type) {
    const bool shown = selected[static_cast<std::size_t>(type)];
    if (QMdiSubWindow* window = shown ? main_form->Result_Window(type) : main_form->Existing_Result_Window(type)) {
      window->setVisible(shown);
      Ui().Process_Events();
    }
  }
}

void Update_Graphs() {
  if (!main_form) return;
  TestSetupForm* panel = main_form->Panel();
  const QSize client = Client_Size();
  const int width = client.width();
  const int height = client.height();

  // The slot handler lays windows out only for the transmitter tab.
  const TestSetupForm::Inner_Tab remembered_tab = panel->Show_Inner_Tab_Quietly(TestSetupForm::Tx_Testing_Tab);
  panel->Fill_Channel_And_Window_Lists(true);
  if (Link.Instrument_Connected) {
    KR2270CSettings::Get_Frame_Type();
    KR2270CSettings::Get_Data_Rate();
  }

  const bool data_frames = Test_Config.Frame_Type == "Data";
  const bool dsss = Globals::Is_DSSS_Signal();
  const int band = data_frames ? height / 3 : height / 2;
  panel->Select_Window_Slot(0, 0);
  Place(Power_Profile, 0, width, band);
  if (!data_frames) {
    Place(dsss ? Spectral : CCDF, band, width, height / 2);
    panel->Select_Window_Slot(1, dsss ? 2 : 1);
    panel->Select_Window_Slot(2, dsss ? 1 : 4);
    if (QMdiSubWindow* constellation = main_form->Existing_Result_Window(Constellation)) constellation->hide();
  } else {
    Place(Spectral, band, width, height / 3);
    Place(CCDF, band, width, height / 3);
    panel->Select_Window_Slot(1, dsss ? 2 : 5);
    panel->Select_Window_Slot(2, dsss ? 1 : 4);
    main_form->Result_Window(Constellation)->show();
  }
  panel->Offer_Window_Slots(data_frames);
  panel->Show_Inner_Tab_Quietly(remembered_tab);
  if (Test_Config.Meas_Mode == 2 && panel->Numeric_Results_Only()) main_form->frmTxNumeric()->raise();
}

void chkDisableGraph_Click() {
  if (!main_form) return;
  TestSetupForm* panel = main_form->Panel();
  QMdiSubWindow* numeric = main_form->frmTxNumeric();
  if (panel->Numeric_Results_Only()) {
    for (int type = 0; type <= 6; ++type) Test_Config.Window_Shown[static_cast<std::size_t>(type)] = false;
    Write_Numeric_Only_Command(true);
    KR2270CTests::Load_Tx_Numeric_Template();
    for (int type = 0; type < Window_Type_Count; ++type)
      if (QMdiSubWindow* window = main_form->Existing_Result_Window(type)) window->hide();
    const QSize client = Client_Size();
    numeric->setGeometry(0, 0, client.width(), client.height());
    numeric->show();
    numeric->raise();
    return;
  }
  Write_Numeric_Only_Command(false);
  bool any_selected = false;
  for (int slot = 0; slot < Slots_In_Use(); ++slot) any_selected |= panel->Window_Type_Of_Slot(slot) >= 0;
  if (any_selected) Arrange_Result_Windows();
  Update_Graphs();
  numeric->hide();
}

void Show_Measurement_Tab_Windows(int inner_tab) {
  if (!main_form) return;
  const auto show = [](int type, bool shown) {
    QMdiSubWindow* window = shown ? main_form->Result_Window(type) : main_form->Existing_Result_Window(type);
    if (window) window->setVisible(shown);
  };
  if (inner_tab == 1) {
    // No transmitter window may stay over the receiver's, whatever slot put it
    // there; the receiver's own come with the receiver tests.
    for (int type = 0; type < Window_Type_Count; ++type) show(type, false);
    if (QMdiSubWindow* numeric = main_form->Existing_frmTxNumeric()) numeric->hide();
  } else if (inner_tab == 2 && Test_Config.Frame_Type != "Data") {
    // Data frames are laid out by the window slots instead.
    show(Power_Profile, true);
    show(Globals::Is_DSSS_Signal() ? Spectral : CCDF, true);
  }
}

void Focus_Numeric_Results() {
  if (!main_form) return;
  const TestSetupForm* panel = main_form->Panel();
  // The receiver tab keeps every transmitter window hidden; elsewhere the window
  // comes back from where that tab put it.
  if (panel->Showing(TestSetupForm::Rx_Testing_Tab)) return;
  QMdiSubWindow* numeric = main_form->frmTxNumeric();
  numeric->show();
  numeric->raise();
  numeric->setFocus();
}

void Apply_Numeric_Results_Only() {
  if (main_form && main_form->Panel()->Numeric_Results_Only()) chkDisableGraph_Click();
}

}  // namespace Run_Controller
