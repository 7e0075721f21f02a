/*
 * Validates and applies the manual y-axis limits typed into a small dialog. Set_Mode records the
 * target and its graph and fills the fields from the graph's scaling. The key filter limits what
 * can be typed. OK checks each field against the target's manual range, compares the two limits as
 * Limit_From_Text rounds them, and only then passes the raw texts to the graph and switches it to
 * Manual scaling. Without a prior Set_Mode, OK still validates and accepts, but no graph receives
 * the limits.
 */
#include "views/YAxisSettings.h"

#include "config/Globals.h"
#include "link/Ui_Services.h"
#include "views/Number_Format.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <limits>

// Rounds to a whole number before the 16-bit range test, so "2.5" gives 2 and 32767.4 passes,
// while 40000 gives nullopt.
std::optional<float> Limit_From_Text(const std::string& text, const std::string& separator) {
  const auto value = Number_Format::Parse(text, separator);
  if (!value) return std::nullopt;
  const double whole = Number_Format::Round_Even(*value);
  if (whole < std::numeric_limits<std::int16_t>::min() || whole > std::numeric_limits<std::int16_t>::max())
    return std::nullopt;
  return static_cast<float>(whole);
}

Y_Limits_Rule Limits_Of(Axis_Target target) {
  return target == Axis_Target::Power_Profile ? Power_Profile_Limits : Spectral_Limits;
}

std::optional<std::string> Check_Limit_Field(const std::string& text, float lo, float hi,
                                             const std::string& separator) {
  // A lone minus counts as empty. The next check rejects a minus anywhere after the first
  // character, as in "5-".
  if (text.empty() || text == "-") return "No value entered.";
  if (text.find('-', 1) != std::string::npos) return "- signs must be placed at the beginning of the value.";
  const auto value = Number_Format::Parse(text, separator);
  // Pasted text can hold anything; what is not a number counts as no value.
  if (!value) return "No value entered.";
  // The range test uses the unrounded value. The message rounds lo and hi with lround, so
  // fractional bounds show as whole numbers.
  if (*value < lo || *value > hi) {
    return "Value must be between " + std::to_string(std::lround(lo)) + " and " + std::to_string(std::lround(hi)) +
           " inclusive.";
  }
  return std::nullopt;
}

YAxisSettings::YAxisSettings(QWidget* parent) : QDialog(parent) {
  setObjectName("YAxisSettings");
  setWindowTitle("  Y axis settings");
  Y_Max_ = new QLineEdit(this);
  Y_Max_->setObjectName("Y_Max");
  Y_Min_ = new QLineEdit(this);
  Y_Min_->setObjectName("Y_Min");
  Max_Unit_ = new QLabel("dBm", this);
  Max_Unit_->setObjectName("Max_Unit");
  Min_Unit_ = new QLabel("dBm", this);
  Min_Unit_->setObjectName("Min_Unit");
  Close_Button_ = new QPushButton("OK", this);
  Close_Button_->setObjectName("Close_Button");
  Close_Button_->setDefault(true);

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("Y Max:", this), 0, 0);
  layout->addWidget(Y_Max_, 0, 1);
  layout->addWidget(Max_Unit_, 0, 2);
  layout->addWidget(new QLabel("Y Min:", this), 1, 0);
  layout->addWidget(Y_Min_, 1, 1);
  layout->addWidget(Min_Unit_, 1, 2);
  layout->addWidget(Close_Button_, 2, 0, 1, 3, Qt::AlignHCenter);

  Y_Max_->installEventFilter(this);
  Y_Min_->installEventFilter(this);
  connect(Close_Button_, &QPushButton::clicked, this, &YAxisSettings::Close_Button_Click);
}

void YAxisSettings::Set_Mode(Axis_Target target, Scalable_Graph& graph) {
  target_ = target;
  graph_ = &graph;
  std::string max_text, min_text;
  // For Spectral_Gate_2 the graph is not asked, so both fields open empty.
  if (target != Axis_Target::Spectral_Gate_2) graph.Get_Scaling(max_text, min_text);
  Y_Max_->setText(QString::fromStdString(max_text));
  Y_Min_->setText(QString::fromStdString(min_text));
}

void YAxisSettings::Close_Button_Click() {
  const Y_Limits_Rule rule = Limits_Of(target_);
  const std::string& separator = App.Decimal_Separator;
  const std::string max_text = Y_Max_->text().toStdString();
  const std::string min_text = Y_Min_->text().toStdString();
  // Y_Max is checked before Y_Min. The first field that fails shows its message and leaves the
  // dialog open with both texts kept.
  if (const auto message = Check_Limit_Field(max_text, rule.Manual_Lo, rule.Manual_Hi, separator)) {
    Ui().Message_Box(*message, "Y Max value", Msg_Buttons::Ok, Msg_Icon::None);
    return;
  }
  if (const auto message = Check_Limit_Field(min_text, rule.Manual_Lo, rule.Manual_Hi, separator)) {
    Ui().Message_Box(*message, "Y Min value", Msg_Buttons::Ok, Msg_Icon::None);
    return;
  }
  // Compared as the graph will hold them: an axis without height draws no trace.
  const auto max = Limit_From_Text(max_text, separator), min = Limit_From_Text(min_text, separator);
  // This test runs only when both texts convert. Max "3.4" and min "3.2" both round to 3, so they
  // are rejected as equal.
  if (max && min && *max <= *min) {
    Ui().Message_Box("Y Max must be above Y Min.", "Y Max value", Msg_Buttons::Ok, Msg_Icon::None);
    return;
  }
  // Without a graph from Set_Mode the dialog still accepts, and nothing is stored.
  if (graph_) {
    graph_->Set_Scaling(max_text, min_text);
    graph_->Change_Scaling(Scaling_Mode::Manual);
  }
  accept();
}

bool YAxisSettings::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || (watched != Y_Max_ && watched != Y_Min_))
    return QDialog::eventFilter(watched, event);
  auto* box = static_cast<QLineEdit*>(watched);
  const QString text = static_cast<QKeyEvent*>(event)->text();
  // Only typed characters are filtered: editing keys, Enter and paste shortcuts
  // carry no printable text and keep working.
  if (text.size() != 1 || !text.at(0).isPrint()) return false;
  const QChar c = text.at(0);
  if (c.isDigit()) return false;
  if (c == '-') {
    // Clearing before the minus is inserted puts it first, which is what Check_Limit_Field
    // requires.
    box->clear();  // a minus always starts a new value
    return false;
  }
  // The decimal separator gets through only in Y_Min. In Y_Max it reaches the final return and is
  // swallowed.
  if (box == Y_Min_ && text == QString::fromStdString(App.Decimal_Separator)) return false;
  return true;
}

void YAxisSettings::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QWidget* owner = parentWidget()) {
    const QRect client = owner->window()->geometry();
    // The dialog is centred on the owner's top-level window, not on the owner widget itself.
    move(client.center() - rect().center());
  }
  Close_Button_->setFocus();
}
