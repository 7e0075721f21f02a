/*
 * Runs a dialog with one column per DSSS mask. Each column has a Limit 1 and a Limit 2 box, a
 * default button and a selection radio. Form_Load fills the boxes from Mask_Table entries 1..5 and
 * the configured selection. good_mid_ and good_out_ hold the last accepted text of each box.
 * Leaving a box runs Checked_Limit_1 or Checked_Limit_2 against the column's other box and puts
 * back the last good text when the entry is not a number. A key filter limits what can be typed.
 * OK re-checks masks 2..5, rebuilds Mask_Table, emits Masks_Requested and then Applied, and
 * closes.
 */
#include "views/Mask_Edit.h"

#include "config/Globals.h"
#include "link/Ui_Services.h"
#include "views/Number_Format.h"
#include "views/Spectral_Masks.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Serves both as the window title and as the title of the invalid-number message.
constexpr const char* Caption = "Spectral Mask Setup (DSSS)";

// Shows one decimal with the application's separator: -30 becomes "-30.0".
std::string Shown(double value) { return Number_Format::Format(value, "#0.0", App.Decimal_Separator); }

}  // namespace

// A positive value drops to 0, then a value below Limit 2 is raised to it. "5" with limit_2
// "-50.0" gives "0.0"; "-60" gives "-50.0". If limit_2 does not parse, only the upper clamp
// applies.
std::optional<std::string> Checked_Limit_1(const std::string& text, const std::string& limit_2,
                                           const std::string& separator) {
  auto value = Number_Format::Parse(text, separator);
  if (!value) return std::nullopt;
  if (*value > 0.0) *value = 0.0;
  // The inner limit never lies below the outer one.
  if (const auto outer = Number_Format::Parse(limit_2, separator); outer && *outer > *value) *value = *outer;
  return Number_Format::Format(*value, "#0.0", separator);
}

// The value is capped at Limit 1 and then raised to Limit_2_Lowest. Because that floor is applied
// last, it wins over a Limit 1 that lies below it. "-10" with limit_1 "-20.0" gives "-20.0".
std::optional<std::string> Checked_Limit_2(const std::string& text, const std::string& limit_1,
                                           const std::string& separator) {
  auto value = Number_Format::Parse(text, separator);
  if (!value) return std::nullopt;
  if (const auto inner = Number_Format::Parse(limit_1, separator); inner && *inner < *value) *value = *inner;
  if (*value < Spectral_Masks::Limit_2_Lowest) *value = Spectral_Masks::Limit_2_Lowest;
  return Number_Format::Format(*value, "#0.0", separator);
}

// Column i, counted from 0, is mask i+1, and i is also its radio button's id in the group.
Mask_Edit::Mask_Edit(QWidget* parent) : QDialog(parent) {
  setObjectName("Mask_Edit");
  setWindowTitle(Caption);
  auto* layout = new QGridLayout(this);
  auto* selection = new QButtonGroup(this);
  for (int i = 0; i < Masks; ++i) {
    const QString number = QString::number(i + 1);
    auto* frame = new QGroupBox("Mask " + number, this);
    auto* grid = new QGridLayout(frame);
    MidLim_[i] = new QLineEdit(frame);
    MidLim_[i]->setObjectName("MidLim_" + number);
    OutLim_[i] = new QLineEdit(frame);
    OutLim_[i]->setObjectName("OutLim_" + number);
    SetDef_[i] = new QPushButton("Set to default", frame);
    SetDef_[i]->setObjectName("SetDef_" + number);
    SelMask_[i] = new QRadioButton("Select Mask", frame);
    SelMask_[i]->setObjectName("SelMask_" + number);
    selection->addButton(SelMask_[i], i);
    grid->addWidget(new QLabel("Limit 1 (dBr)", frame), 0, 0);
    grid->addWidget(MidLim_[i], 1, 0);
    grid->addWidget(new QLabel("Limit 2 (dBr)", frame), 2, 0);
    grid->addWidget(OutLim_[i], 3, 0);
    // Mask 1's boxes are read-only, so Filter_Key passes every key through unchanged, and its
    // default button is disabled.
    if (i == 0) {
      // Mask 1 is the standard's own mask.
      for (QLineEdit* box : {MidLim_[i], OutLim_[i]}) {
        box->setReadOnly(true);
        box->setToolTip("This value is fixed");
      }
      SetDef_[i]->setEnabled(false);
      grid->addWidget(new QLabel("FIXED", frame), 4, 0, Qt::AlignHCenter);
    } else {
      MidLim_[i]->setToolTip("Enter value in range Outer Limit to 0 dBr");
      OutLim_[i]->setToolTip("Enter value in range -50 dBr to Middle Limit");
      grid->addWidget(SetDef_[i], 4, 0);
    }
    grid->addWidget(SelMask_[i], 5, 0);
    layout->addWidget(frame, 0, i);
    // Key presses are screened by eventFilter. editingFinished fires on focus loss and runs the
    // limit check.
    for (QLineEdit* box : {MidLim_[i], OutLim_[i]}) box->installEventFilter(this);
    connect(SetDef_[i], &QPushButton::clicked, this, [this, i] { SetDef_Click(i); });
    connect(MidLim_[i], &QLineEdit::editingFinished, this, [this, i] { MidLim_LostFocus(i); });
    connect(OutLim_[i], &QLineEdit::editingFinished, this, [this, i] { OutLim_LostFocus(i); });
  }
  auto* legend = new QLabel(" Limit 0  (  0 MHz to 11 MHz) - fixed at 0 dBr\n"
                            " Limit 1  (11 MHz to 22 MHz) - settable from Limit 2 to 0 dBr\n"
                            " Limit 2  (22 MHz to 35 MHz) - settable from -50 dBr to Limit 1",
                            this);
  legend->setObjectName("lblLimits");
  layout->addWidget(legend, 1, 0, 1, Masks);
  cmdOK_ = new QPushButton("OK", this);
  cmdOK_->setObjectName("cmdOK");
  cmdCancel_ = new QPushButton("Cancel", this);
  cmdCancel_->setObjectName("cmdCancel");
  layout->addWidget(cmdOK_, 2, Masks - 2);
  layout->addWidget(cmdCancel_, 2, Masks - 1);
  connect(cmdOK_, &QPushButton::clicked, this, &Mask_Edit::cmdOK_Click);
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Form_Load runs last because it writes into the widgets created above.
  Form_Load();
}

void Mask_Edit::Form_Load() {
  for (int i = 0; i < Masks; ++i) {
    // Mask_Table is indexed from 1 here: columns 0..4 read entries 1..5.
    const Mask_Entry& entry = Mask_Table[static_cast<std::size_t>(i + 1)];
    good_mid_[i] = QString::fromStdString(Shown(Spectral_Masks::Limit_1_Of(entry)));
    good_out_[i] = QString::fromStdString(Shown(Spectral_Masks::Limit_2_Of(entry)));
    MidLim_[i]->setText(good_mid_[i]);
    OutLim_[i]->setText(good_out_[i]);
  }
  const int selected = Test_Config.Spectral_Mask_Selection;
  // The selection counts from 1; a value outside 1..Masks leaves every radio unchecked.
  if (selected >= 1 && selected <= Masks) SelMask_[selected - 1]->setChecked(true);
}

// Each box is checked against its column's other box, with its own last good text and the matching
// check.
void Mask_Edit::MidLim_LostFocus(int index) { Leave_Box(MidLim_[index], OutLim_[index], good_mid_[index], Checked_Limit_1); }

void Mask_Edit::OutLim_LostFocus(int index) { Leave_Box(OutLim_[index], MidLim_[index], good_out_[index], Checked_Limit_2); }

// last_good changes only when the check succeeds. The box is always rewritten, so "-12" comes back
// normalised as "-12.0".
void Mask_Edit::Leave_Box(QLineEdit* box, const QLineEdit* other, QString& last_good, Limit_Check check) {
  const auto checked = check(box->text().toStdString(), other->text().toStdString(), App.Decimal_Separator);
  // A box never keeps a non-number: the last good value comes back.
  if (!checked)
    Ui().Message_Box("Entry is not a valid number.", Caption, Msg_Buttons::Ok, Msg_Icon::Information);
  else
    last_good = QString::fromStdString(*checked);
  box->setText(last_good);
}

// Only the two boxes and their good texts change. Mask_Table is untouched until OK.
void Mask_Edit::SetDef_Click(int index) {
  good_mid_[index] = QString::fromStdString(Shown(Spectral_Masks::Limit_1_Default));
  good_out_[index] = QString::fromStdString(Shown(Spectral_Masks::Limit_2_Default));
  MidLim_[index]->setText(good_mid_[index]);
  OutLim_[index]->setText(good_out_[index]);
}

// The loop starts at 1, skipping read-only mask 1. Limit 1 is checked before Limit 2, so Limit 2
// is compared with the already normalised Limit 1.
void Mask_Edit::cmdOK_Click() {
  // A box still being edited is checked as if it had been left.
  for (int i = 1; i < Masks; ++i) {
    MidLim_LostFocus(i);
    OutLim_LostFocus(i);
  }
  const std::string& separator = App.Decimal_Separator;
  Graph_Requests::DSSS_Mask_Edit edit;
  for (int i = 0; i < Masks; ++i) {
    // The good texts come from Shown or a check, so they parse; 0.0 is only a fallback.
    const auto mid = static_cast<float>(Number_Format::Parse(good_mid_[i].toStdString(), separator).value_or(0.0));
    const auto out = static_cast<float>(Number_Format::Parse(good_out_[i].toStdString(), separator).value_or(0.0));
    Mask_Table[static_cast<std::size_t>(i + 1)] = Spectral_Masks::DSSS_Mask(mid, out);
    edit.Limit_1[static_cast<std::size_t>(i)] = mid;
    edit.Limit_2[static_cast<std::size_t>(i)] = out;
    // If no radio is checked, edit.Selection keeps its default from Graph_Requests.
    if (SelMask_[i]->isChecked()) edit.Selection = i + 1;
  }
  emit Masks_Requested(edit);
  emit Applied();
  accept();
}

// Only key presses on line edits reach Filter_Key; returning true swallows the key.
bool Mask_Edit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress)
    if (auto* box = qobject_cast<QLineEdit*>(watched)) return Filter_Key(box, static_cast<QKeyEvent*>(event));
  return QDialog::eventFilter(watched, event);
}

// Return or Enter in an editable box acts as OK. Printable keys are limited to digits, minus and
// the separator.
bool Mask_Edit::Filter_Key(QLineEdit* box, QKeyEvent* key) {
  if (box->isReadOnly()) return false;
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    cmdOK_->setFocus();
    cmdOK_Click();
    return true;
  }
  const QString typed = key->text();
  // Editing keys carry no printable text and keep working.
  if (typed.size() != 1 || !typed.at(0).isPrint()) return false;
  const QChar c = typed.at(0);
  const QString separator = QString::fromStdString(App.Decimal_Separator);
  const bool is_minus = c == '-', is_separator = typed == separator;
  if (!c.isDigit() && !is_minus && !is_separator) return true;
  // A selection is deleted first, so the minus and separator rules judge the text that will
  // remain.
  if (box->hasSelectedText()) box->del();
  const QString text = box->text();
  // A minus is refused if one is present, or if the text has a separator and the cursor is in its
  // first two places; a second separator is also refused.
  if (is_minus && (text.contains('-') || (text.contains(separator) && box->cursorPosition() < 2))) return true;
  if (is_separator && text.contains(separator)) return true;
  return false;
}
