// What the settings operations show: each box by its object name, on the panel or
// in another window; window work a read-back sets off goes to Panel_Hooks.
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

bool Is_Rate_List(Box_Id box) {
  return box == Box_Id::cmbDataRate_0 || box == Box_Id::cmbDataRate_1 || box == Box_Id::cmb11nDataRate;
}

}  // namespace

void TestSetupForm::Show_Text(Box_Id box, const std::string& text) {
  QObject* control = Find_Control(Box_Name(box));
  if (auto* edit = qobject_cast<QLineEdit*>(control))
    edit->setText(Q(text));
  else if (qobject_cast<QComboBox*>(control))
    Select_Item(box, text);
  else if (auto* label = qobject_cast<QLabel*>(control))
    label->setText(Q(text));
}

std::string TestSetupForm::Select_Item(Box_Id box, const std::string& text) {
  QObject* control = Find_Control(Box_Name(box));
  auto* list = qobject_cast<QComboBox*>(control);
  if (!list) {
    if (control) Show_Text(box, text);
    return text;
  }
  const QString before = list->currentText();
  Show_Entry(list, Q(text));
  if (Is_Rate_List(box) && list->currentText() != before) Rate_Text_Changed();
  return list->currentText().toStdString();
}

void TestSetupForm::Rate_Text_Changed() {
  // The check may read a rate back again: that read-back is part of this check.
  if (App.Operating_Mode != 1 || checking_rate_change_) return;
  checking_rate_change_ = true;
  Settings_Sync::Check_Config_Changes();
  checking_rate_change_ = false;
}

void TestSetupForm::Select_Position(Box_Id box, int position) {
  if (auto* list = qobject_cast<QComboBox*>(Find_Control(Box_Name(box))); list && position < list->count())
    list->setCurrentIndex(position);
}

void TestSetupForm::Show_Check(Box_Id box, bool checked) {
  QObject* control = Find_Control(Box_Name(box));
  if (auto* button = qobject_cast<QAbstractButton*>(control))
    button->setChecked(checked);
  else if (auto* action = qobject_cast<QAction*>(control))
    action->setChecked(checked);
}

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

void TestSetupForm::Set_Enabled(Box_Id box, bool enabled) {
  QObject* control = Find_Control(Box_Name(box));
  if (auto* widget = qobject_cast<QWidget*>(control))
    widget->setEnabled(enabled);
  else if (auto* action = qobject_cast<QAction*>(control))
    action->setEnabled(enabled);
}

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

void TestSetupForm::Setup_TrigSource_Dialog() { Panel_Hooks.Setup_TrigSource_Dialog(); }
void TestSetupForm::Update_Path_Loss_List() { Panel_Hooks.Path_Loss_Update_List(); }
void TestSetupForm::UpdatePLLED() { Panel_Hooks.UpdatePLLED(); }
void TestSetupForm::Redraw_Spectral_Graphs() { Panel_Hooks.Redraw_Spectral_Graphs(); }
void TestSetupForm::Set_IQ_View_Span(float start_ms, float end_ms) { Panel_Hooks.Set_IQ_View_Span(start_ms, end_ms); }
void TestSetupForm::Replace_Spectral_Mask(int mask, const std::vector<Mask_Point>& points, bool step) {
  Panel_Hooks.Replace_Spectral_Mask(mask, points, step);
}
