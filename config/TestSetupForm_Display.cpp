// What the settings operations show: each box by its object name, on the panel or
// in another window; window work a read-back sets off goes to the panel's dialogs
// or, as a signal, to the windows above the panel.
#include "config/Edit_Boxes.h"
#include "config/Settings_Dialogs.h"
#include "config/Settings_Sync.h"
#include "config/TestSetupForm_Internal.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace Panel_Detail;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The three rate lists: only a change to the text one of these shows makes Select_Item run the
// rate-change check.
bool Is_Rate_List(Box_Id box) {
  return box == Box_Id::cmbDataRate_0 || box == Box_Id::cmbDataRate_1 || box == Box_Id::cmb11nDataRate;
}

}  // namespace

// Dispatches on the control's type. A list goes through Select_Item so the rate check still runs.
// Buttons, other types and names Find_Control does not find are passed over, since qobject_cast of
// a null or foreign object gives null.
void TestSetupForm::Show_Text(Box_Id box, const std::string& text) {
  QObject* control = Find_Control(Box_Name(box));
  if (auto* edit = qobject_cast<QLineEdit*>(control))
    edit->setText(Q(text));
  else if (qobject_cast<QComboBox*>(control))
    Select_Item(box, text);
  else if (auto* label = qobject_cast<QLabel*>(control))
    label->setText(Q(text));
}

// Returns the text the list shows afterwards. When the text is not one of its entries, Show_Entry
// leaves the list as it was and the old text comes back. A control that is not a list goes to
// Show_Text, which sends only lists back here, so the two never loop. An unknown name returns the
// text unchanged.
std::string TestSetupForm::Select_Item(Box_Id box, const std::string& text) {
  QObject* control = Find_Control(Box_Name(box));
  auto* list = qobject_cast<QComboBox*>(control);
  if (!list) {
    if (control) Show_Text(box, text);
    return text;
  }
  // The rate check fires only on a real change: choosing "54" on a list already showing "54"
  // starts nothing.
  const QString before = list->currentText();
  Show_Entry(list, Q(text));
  if (Is_Rate_List(box) && list->currentText() != before) Rate_Text_Changed();
  return list->currentText().toStdString();
}

void TestSetupForm::Rate_Text_Changed() {
  // The check may read a rate back again: that read-back is part of this check.
  if (App.Operating_Mode != 1 || checking_rate_change_) return;
  // The flag is set before the check and cleared after it, so a nested Rate_Text_Changed sees it
  // set and returns at once.
  checking_rate_change_ = true;
  Settings_Sync::Check_Config_Changes();
  checking_rate_change_ = false;
}

// A position at or past the entry count is ignored; for example, position 3 on a three-entry list
// changes nothing. Unlike Select_Item, no rate check runs here.
void TestSetupForm::Select_Position(Box_Id box, int position) {
  if (auto* list = qobject_cast<QComboBox*>(Find_Control(Box_Name(box))); list && position < list->count())
    list->setCurrentIndex(position);
}

// Covers option and check buttons, and menu actions, which are not widgets. Any other control
// keeps its state.
void TestSetupForm::Show_Check(Box_Id box, bool checked) {
  QObject* control = Find_Control(Box_Name(box));
  if (auto* button = qobject_cast<QAbstractButton*>(control))
    button->setChecked(checked);
  else if (auto* action = qobject_cast<QAction*>(control))
    action->setChecked(checked);
}

// Sets a caption only. Line edits and lists are left alone here; their text goes through
// Show_Text.
void TestSetupForm::Show_Label(Box_Id box, const std::string& text) {
  QObject* control = Find_Control(Box_Name(box));
  if (auto* label = qobject_cast<QLabel*>(control))
    label->setText(Q(text));
  else if (auto* group = qobject_cast<QGroupBox*>(control))
    group->setTitle(Q(text));
  else if (auto* button = qobject_cast<QAbstractButton*>(control))
    button->setText(Q(text));
  else if (auto* action = qobject_cast<QAction*>(control))
    action->setText(Q(text));
}

// Any widget takes the flag, so a group box enables or disables its contents with it. QAction is
// not a QWidget and needs its own branch.
void TestSetupForm::Set_Enabled(Box_Id box, bool enabled) {
  QObject* control = Find_Control(Box_Name(box));
  if (auto* widget = qobject_cast<QWidget*>(control))
    widget->setEnabled(enabled);
  else if (auto* action = qobject_cast<QAction*>(control))
    action->setEnabled(enabled);
}

// An unknown name or an unlisted control type gives an empty string. Callers cannot tell that
// apart from a box that really is empty.
std::string TestSetupForm::Box_Text(Box_Id box) {
  QObject* control = Find_Control(Box_Name(box));
  QString text;
  if (auto* edit = qobject_cast<QLineEdit*>(control))
    text = edit->text();
  else if (auto* list = qobject_cast<QComboBox*>(control))
    text = list->currentText();
  else if (auto* label = qobject_cast<QLabel*>(control))
    text = label->text();
  else if (auto* group = qobject_cast<QGroupBox*>(control))
    text = group->title();
  else if (auto* button = qobject_cast<QAbstractButton*>(control))
    text = button->text();
  else if (auto* action = qobject_cast<QAction*>(control))
    text = action->text();
  return text.toStdString();
}

// The dialogs are made last while the panel is built; lists filled before that
// have no dialog to update yet.
void TestSetupForm::Setup_TrigSource_Dialog() {
  if (dialogs_) dialogs_->Setup_TrigSource_Dialog();
}
void TestSetupForm::Update_Path_Loss_List() {
  if (dialogs_) dialogs_->Update_Path_Loss_List();
}
void TestSetupForm::UpdatePLLED() {
  if (dialogs_) dialogs_->Light_Path_Loss_Lamps();
}
// These only emit. What redraws depends on the slots connected above the panel, and with none
// connected the call does nothing.
void TestSetupForm::Redraw_Spectral_Graphs() { emit Redraw_Spectral_Graphs_Requested(); }
// No window above the panel keeps its own copy of the span.
void TestSetupForm::Set_IQ_View_Span(float, float) {}
void TestSetupForm::Replace_Spectral_Mask(int mask, const std::vector<Mask_Point>& points, bool step) {
  emit Replace_Spectral_Mask_Requested(mask, points, step);
}
void TestSetupForm::Setup_Spectral_Masks() { emit Setup_Spectral_Masks_Requested(); }
void TestSetupForm::Draw_Grid_Lines() { emit Draw_Grid_Lines_Requested(); }
void TestSetupForm::Update_Graphs() { emit Update_Graphs_Requested(); }
void TestSetupForm::Apply_Numeric_Results_Only() { emit Apply_Numeric_Results_Only_Requested(); }
void TestSetupForm::End_Simulation_Banner() { emit End_Simulation_Banner_Requested(); }

// The parameterless form always asks for the full refill, as cmbWLANstd_Click does.
void TestSetupForm::Fill_Channel_And_Window_Lists() { Fill_Channel_And_Window_Lists(true); }
// Replays the tab handler with the tab now shown, so that tab lays itself out again from the
// current settings.
void TestSetupForm::Refresh_Shown_Tab() { SSTab1_Click(SSTab1->currentIndex()); }

void TestSetupForm::Set_Packet_Length_Tool_Tips(const std::string& tool_tip) {
  // Boxes that are not found are skipped; the others still get the tip.
  for (const char* name : {"Pktlength_0", "Pktlength_1", "Loopback_Pktlength"})
    if (auto* box = qobject_cast<QWidget*>(Find_Control(name))) box->setToolTip(Q(tool_tip));
}

// The option button wins when it exists. Without it, any packet type other than "Broadcast", an
// empty one included, counts as unicast.
bool TestSetupForm::Rx_Unicast_Chosen() {
  if (auto* unicast = qobject_cast<QAbstractButton*>(Find_Control("optRxType_0"))) return unicast->isChecked();
  return Test_Config.Rx_Packet_Type != "Broadcast";
}

std::string TestSetupForm::Tx_Dialog_Frame_Type() {
  return dialogs_ ? dialogs_->Tx_Frame_Type() : Test_Config.Frame_Type;
}

// Edit_Boxes is asked first, then the dialogs. The first to return an answer decides, and when
// neither claims the flag the edit goes ahead.
bool TestSetupForm::Confirm_Edit(bool Test_Configuration::*flag) {
  if (const auto confirmed = Edit_Boxes::Confirm(this, flag)) return *confirmed;
  if (dialogs_)
    if (const auto confirmed = dialogs_->Confirm_Edit(flag)) return *confirmed;
  return true;
}
