/*
 * Holds the trigger's source, edge and level boxes and decides when an edit reaches the
 * instrument. Source and edge choices only set Test_Config.Pending_Trigger, and so do level
 * keystrokes while no test runs. Enter or OK while idle judges the level with
 * Trigger_Level_Refusal and, when it is valid, sends the trigger; during a test the change stays
 * pending. Remember_Shown_State snapshots the boxes and the pending mark on each show and each
 * successful confirm, and reject restores that snapshot. An event filter handles Enter and number
 * keys in the three controls.
 */
#include "config/frmTriggerSettings.h"

#include "config/Dialog_Keys.h"
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/System_Utilities_Widgets.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>

using namespace System_Utilities_Widgets;

// The checks run in order: empty text or a lone "-", a minus after the first character, any
// decimal separator, then a full parse within -60 to 20. For example, "-61" passes the first three
// checks but fails the range, and "12abc" stops parsing at 'a', so it gets the range message too.
std::string Trigger_Level_Refusal(const std::string& text, const std::string& separator) {
  if (text.empty() || text == "-") return "No value entered.";
  // The search starts at the second character, so a leading minus passes.
  if (text.find('-', 1) != std::string::npos) return "Negative values must be of the form -xxx.";
  if (!separator.empty() && text.find(separator) != std::string::npos) return "Only integer values are allowed.";
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < -60 || value > 20)
    return "Value must be between -60 and 20 inclusive.";
  return {};
}

frmTriggerSettings::frmTriggerSettings(QWidget* parent) : QDialog(parent) {
  setObjectName("frmTriggerSettings");
  setWindowTitle("Trigger Settings");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  TrigSource = Named<QComboBox>("TrigSource", this);
  TrigSource->addItems({"RF", "External", "Free Run", "Video"});
  Trigedge = Named<QComboBox>("Trigedge", this);
  Trigedge->addItems({"Rise", "Fall"});
  // Starts at -50 until a read-back or a user edit replaces it.
  TrigThresh = Named<QLineEdit>("TrigThresh", this, "-50");
  TrigThresh->setToolTip("Enter value in range -60 to 20");
  TrigThresh->setFixedWidth(TrigThresh->fontMetrics().horizontalAdvance("-0000") + 12);
  auto* level_row = new QHBoxLayout;
  level_row->addWidget(TrigThresh);
  level_row->addWidget(new QLabel("dBm", this));
  level_row->addStretch(1);
  form->addRow("Source:", TrigSource);
  form->addRow("Level:", level_row);
  form->addRow("Edge:", Trigedge);
  layout->addLayout(form);
  cmdOK = Add_Ok_Row(this, layout);
  // OK is not a default button, so Enter inside a control is handled by eventFilter rather than
  // pressing OK.
  cmdOK->setAutoDefault(false);
  cmdOK->setDefault(false);
  // Room for the caption in the window's title bar.
  layout->addStrut(fontMetrics().horizontalAdvance(windowTitle()) * 2);

  connect(TrigSource, &QComboBox::activated, this, [this] { TrigSource_Click(); });
  connect(Trigedge, &QComboBox::activated, this, [this] { Trigedge_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  // A typed key marks the level for the next test while none runs (the pending rule).
  connect(TrigThresh, &QLineEdit::textEdited, this, [] {
    if (Run.Test_Idle) Test_Config.Pending_Trigger = true;
  });
  for (QWidget* control : {static_cast<QWidget*>(TrigSource), static_cast<QWidget*>(Trigedge),
                           static_cast<QWidget*>(TrigThresh)})
    control->installEventFilter(this);
}

void frmTriggerSettings::Setup_TrigSource_Dialog() {
  const QString source = TrigSource->currentText();
  // The level applies only to the RF source. The edge applies to every source except Free Run.
  TrigThresh->setEnabled(source == "RF");
  Trigedge->setEnabled(source != "Free Run");
}

void frmTriggerSettings::TrigSource_Click() {
  Test_Config.Pending_Trigger = true;
  Setup_TrigSource_Dialog();
}

void frmTriggerSettings::Trigedge_Click() { Test_Config.Pending_Trigger = true; }

bool frmTriggerSettings::Confirm_Trigger() {
  const std::string refusal = Trigger_Level_Refusal(S(TrigThresh->text()), App.Decimal_Separator);
  if (!refusal.empty()) {
    Ui().Message_Box(refusal, "Trigger threshold", Msg_Buttons::Ok, Msg_Icon::None);
    // A refused level is replaced by the last accepted threshold from Test_Config, written in the
    // user's number format.
    TrigThresh->setText(Q(Globals::User_Number_Text(Test_Config.Trigger_Threshold)));
    return false;
  }
  if (Link.Instrument_Connected) {
    Busy_Cursor_Scope busy;
    // The trigger is sent and then read back. Offline nothing is sent, but the pending mark is
    // still cleared below.
    KR2270CSettings::Set_Trigger();
    KR2270CSettings::Get_Trigger();
  }
  Test_Config.Pending_Trigger = false;
  // The confirmed state becomes the point that Cancel returns to.
  Remember_Shown_State();
  return true;
}

bool frmTriggerSettings::TrigThresh_Enter() {
  // During a test nothing is judged, so an invalid level is only checked once it is confirmed
  // while idle.
  if (!Run.Test_Idle) {
    // Nothing goes out in the middle of a cycle: the level waits for the next pause.
    Test_Config.Pending_Trigger = true;
    return true;
  }
  return Confirm_Trigger();
}

void frmTriggerSettings::cmdOK_Click() {
  const QString before = TrigThresh->text();
  TrigThresh_Enter();
  // The dialog hides only when the Enter handling left the text alone. A refused level rewrites
  // the box, so the dialog stays open with the restored value. For example, "abc" is replaced by
  // the stored threshold and the dialog stays open. During a test the text is untouched, so OK
  // hides with the trigger still pending.
  if (TrigThresh->text() == before) hide();
}

bool frmTriggerSettings::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = Dialog_Keys::Is_Enter(key);
  if (watched == TrigSource || watched == Trigedge) {
    // Enter on a list counts as choosing the item it shows.
    if (enter) watched == TrigSource ? TrigSource_Click() : Trigedge_Click();
    return Dialog_Keys::List_Key_Swallowed(key);
  }
  if (watched != TrigThresh) return QDialog::eventFilter(watched, event);
  if (enter) {
    TrigThresh_Enter();
    return true;
  }
  // A typed minus empties the box and then passes through, so the minus starts a new number.
  if (key->text() == "-") {
    TrigThresh->clear();
    return false;
  }
  return Dialog_Keys::Number_Key_Swallowed(key, TrigThresh, true);
}

void frmTriggerSettings::Remember_Shown_State() {
  // The current pending mark is captured with the boxes, so Cancel can put it back as well.
  opened_ = {TrigSource->currentIndex(), Trigedge->currentIndex(), TrigThresh->text(), Test_Config.Pending_Trigger};
}

void frmTriggerSettings::reject() {
  TrigSource->setCurrentIndex(opened_.Source);
  Trigedge->setCurrentIndex(opened_.Edge);
  TrigThresh->setText(opened_.Level);
  Test_Config.Pending_Trigger = opened_.Pending;
  // After the boxes are restored, the level and edge controls are re-enabled to match the restored
  // source.
  Setup_TrigSource_Dialog();
  QDialog::reject();
}

void frmTriggerSettings::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Remember_Shown_State();
  cmdOK->setFocus();
}
