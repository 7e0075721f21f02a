/*
 * Edits two capture gates, shown relative to the trigger, and requests them as offsets from the
 * capture origin. The constructor shows each stored start plus the pre-trigger, and stop minus
 * start as the width. The event filter limits the keys the four boxes accept. On OK both gates are
 * parsed and checked before anything is sent; then the pre-trigger is subtracted again. With
 * pre-trigger -1 and a stored gate of 1.2 to 1.5, the boxes show 0.2 and 0.3, and OK unchanged
 * requests Gate_Requested(1, 1.2, 1.5).
 */
#include "views/GateSetup.h"

#include "config/Globals.h"
#include "link/Ui_Services.h"
#include "views/Number_Format.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The instrument captures at most 6 ms after the trigger.
constexpr double Latest_Gate_End_Ms = 6.0;

// The value is rounded to four decimals and written with the application's decimal separator.
// Read_Gate parses it back with that same separator.
QLineEdit* Gate_Box(const char* name, double value, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setText(QString::fromStdString(
      Number_Format::General(Number_Format::Round_Even(value, 4), App.Decimal_Separator)));
  return box;
}

}  // namespace

// With pre-trigger -1: start -1 and width 7 end at 6 and pass. Start -1.1 fails, and so does any
// negative width.
bool Gate_Entry_Valid(const Gate_Entry& gate, double pretrigger) {
  // Compared in single precision, as the gate is stored, so an edge typed exactly
  // on the pre-trigger or on 6 ms passes.
  const auto start = static_cast<float>(gate.Start), width = static_cast<float>(gate.Width);
  return start + width <= static_cast<float>(Latest_Gate_End_Ms) && start >= static_cast<float>(pretrigger) &&
         width >= 0.0f;
}

GateSetup::GateSetup(QWidget* parent) : QDialog(parent) {
  setObjectName("GateSetup");
  setWindowTitle("Gate Setup");
  const auto& config = Test_Config;
  const double pretrigger = config.Capture_Pretrigger;
  auto* layout = new QGridLayout(this);
  // These tables let the loop fill all four member boxes. Row 0 is the start and row 1 the width.
  QLineEdit** boxes[2][2] = {{&G1_Delay_, &G1_Width_}, {&G2_Delay_, &G2_Width_}};
  const char* names[2][2] = {{"G1_Delay", "G1_Width"}, {"G2_Delay", "G2_Width"}};
  const float starts[] = {config.Gate1_Start, config.Gate2_Start};
  const float stops[] = {config.Gate1_Stop, config.Gate2_Stop};
  for (int gate = 0; gate < 2; ++gate) {
    auto* frame = new QGroupBox(gate == 0 ? "Gate 1" : "Gate 2", this);
    frame->setObjectName(gate == 0 ? "Frame1" : "Frame2");
    auto* grid = new QGridLayout(frame);
    const double values[] = {pretrigger + starts[gate], static_cast<double>(stops[gate]) - starts[gate]};
    for (int row = 0; row < 2; ++row) {
      QLineEdit* box = Gate_Box(names[gate][row], values[row], frame);
      // The start boxes take negative times; all four take only number keys.
      box->installEventFilter(this);
      *boxes[gate][row] = box;
      grid->addWidget(new QLabel(row == 0 ? "Start:" : "Width:", frame), row, 0);
      grid->addWidget(box, row, 1);
      grid->addWidget(new QLabel("ms", frame), row, 2);
    }
    layout->addWidget(frame, 0, gate);
  }
  cmdOK_ = new QPushButton("OK", this);
  cmdOK_->setObjectName("cmdOK");
  cmdOK_->setDefault(true);
  layout->addWidget(cmdOK_, 1, 0, 1, 2, Qt::AlignHCenter);
  connect(cmdOK_, &QPushButton::clicked, this, &GateSetup::cmdOK_Click);
  // setDefault makes Enter press OK from any box. Initial focus on OK keeps the first key from
  // landing in a box.
  cmdOK_->setFocus();
}

// Returning true swallows the key. A single printable character passes only if it is a digit, a
// minus, or exactly the decimal separator string. Keys with no printable text, such as Tab and
// Enter, go on to QDialog.
bool GateSetup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Only typed characters are filtered; Tab, arrows and Enter keep working.
    if (text.size() == 1 && text[0].isPrint()) {
      const QChar c = text[0];
      const bool allowed =
          c.isDigit() || c == '-' || text == QString::fromStdString(App.Decimal_Separator);
      if (!allowed) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Either box failing to parse rejects the whole gate, so a half-read gate is never returned.
std::optional<Gate_Entry> GateSetup::Read_Gate(QLineEdit* start, QLineEdit* width) const {
  const std::string& separator = App.Decimal_Separator;
  const auto start_value = Number_Format::Parse(start->text().toStdString(), separator);
  const auto width_value = Number_Format::Parse(width->text().toStdString(), separator);
  if (!start_value || !width_value) return std::nullopt;
  return Gate_Entry{*start_value, *width_value};
}

void GateSetup::cmdOK_Click() {
  const double pretrigger = Test_Config.Capture_Pretrigger;
  const auto gate1 = Read_Gate(G1_Delay_, G1_Width_);
  const auto gate2 = Read_Gate(G2_Delay_, G2_Width_);
  // Both gates are checked before any signal. So either both requests go out or none do, and the
  // dialog stays open with the user's text.
  if (!gate1 || !gate2 || !Gate_Entry_Valid(*gate1, pretrigger) || !Gate_Entry_Valid(*gate2, pretrigger)) {
    Ui().Message_Box("Incorrect value entered.", "Gate setup", Msg_Buttons::Ok, Msg_Icon::None);
    return;
  }
  int gate = 1;
  // Gates are numbered 1 then 2. Each stop is its converted start plus the width.
  for (const Gate_Entry& entry : {*gate1, *gate2}) {
    const auto start = static_cast<float>(entry.Start - pretrigger);
    emit Gate_Requested(gate++, start, start + static_cast<float>(entry.Width));
  }
  accept();
}
