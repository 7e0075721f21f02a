// Binds the rule table to the panel's line edits: one event filter for the keys,
// Enter and leaving a box, one slot for edits, and the confirm the held-back edits
// sequence calls by pending flag.
#include "config/Edit_Boxes.h"

#include "config/Edit_Box_Rules.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

namespace Edit_Boxes {
namespace {

// The boxes of one row as the panel holds them; a twin the panel lacks is null.
struct Bound_Row {
  const Edit_Box_Rule* Rule = nullptr;
  std::array<QPointer<QLineEdit>, 2> Boxes;
};

class Binder : public QObject {
 public:
  Binder(QWidget* panel, const std::vector<Edit_Box_Rule>& rules) : QObject(panel) {
    for (const Edit_Box_Rule& rule : rules) {
      Bound_Row row{&rule, {}};
      const std::string name = rule.Name;
      for (int index = 0; index < (rule.Twins ? 2 : 1); ++index) {
        const std::string object_name = rule.Twins ? name + "_" + std::to_string(index) : name;
        row.Boxes[index] = panel->findChild<QLineEdit*>(QString::fromStdString(object_name));
      }
      if (row.Boxes[0] || row.Boxes[1]) rows_.push_back(row);
    }
    for (std::size_t at = 0; at < rows_.size(); ++at)
      for (int index = 0; index < 2; ++index)
        if (QLineEdit* box = rows_[at].Boxes[index]) {
          box->installEventFilter(this);
          QObject::connect(box, &QLineEdit::textEdited, this, [this, at, index] { Edited(rows_[at], index); });
        }
  }

  // Confirms the row whose flag this is; nothing when no bound row has it.
  std::optional<bool> Confirm_Flag(Edit_Flag flag) {
    for (Bound_Row& row : rows_)
      if (row.Rule->Flag == flag) return Confirm(row, row.Boxes[0] ? 0 : 1);
    return std::nullopt;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::FocusOut) return false;
    for (Bound_Row& row : rows_)
      for (int index = 0; index < 2; ++index)
        if (row.Boxes[index] == watched) {
          if (event->type() == QEvent::KeyPress) return Key_Pressed(row, index, static_cast<QKeyEvent*>(event));
          Focus_Lost(row, index, static_cast<QFocusEvent*>(event));
          return false;
        }
    return false;
  }

 private:
  // True when the key is swallowed.
  bool Key_Pressed(Bound_Row& row, int index, QKeyEvent* key) {
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // A confirm lets window events run while it waits for the instrument; a
      // second Enter meanwhile would send in the middle of the first.
      if (!confirming_) Enter(row, index);
      return true;
    }
    const QString typed = key->text();
    // Keys that type nothing (arrows, Delete, shortcuts) keep their usual meaning;
    // an edit they make still counts through textEdited.
    if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
    if (typed.size() == 1 && typed.at(0).isDigit() && typed.at(0).unicode() < 128) return false;
    QLineEdit* box = row.Boxes[index];
    if (typed == "-" && row.Rule->Minus) {
      box->clear();
      return false;
    }
    const QString separator = QString::fromStdString(App.Decimal_Separator);
    if (row.Rule->Separator && !separator.isEmpty() && typed == separator) return box->text().contains(separator);
    return true;
  }

  // Leaving the box counts as Enter, but only when the user leaves it (click, Tab,
  // shortcut) after changing its text: a box merely passed through keeps what the
  // instrument last reported, and focus lost to another window, a menu, our own
  // message box, or to the panel hiding, disabling or deleting the box is not the
  // user leaving it.
  void Focus_Lost(Bound_Row& row, int index, QFocusEvent* focus) {
    switch (focus->reason()) {
      case Qt::MouseFocusReason:
      case Qt::TabFocusReason:
      case Qt::BacktabFocusReason:
      case Qt::ShortcutFocusReason:
        break;
      default:
        return;
    }
    QLineEdit* box = row.Boxes[index];
    if (!confirming_ && box && box->isModified()) Enter(row, index);
  }

  void Enter(Bound_Row& row, int index) {
    if (Run.Test_Idle) {
      Confirm(row, index);
      return;
    }
    // While a test runs nothing is sent in the middle of a cycle: the value waits
    // for the next pause between cycles.
    if (row.Rule->Flag) Mark_Pending(row, index);
  }

  void Edited(Bound_Row& row, int index) {
    QLineEdit* box = row.Boxes[index];
    if (QLineEdit* twin = row.Boxes[1 - index]; twin && box) twin->setText(box->text());
    const bool marks = row.Rule->Mode == Pending_Mode::Every_Key ||
                       (row.Rule->Mode == Pending_Mode::Pending_Rule && Run.Test_Idle);
    if (marks && row.Rule->Flag) Mark_Pending(row, index);
  }

  void Mark_Pending(Bound_Row& row, int index) {
    Test_Config.*(row.Rule->Flag) = true;
    if (!row.Rule->Hold) return;
    const Verdict verdict = Judge(row, index);
    if (verdict.Valid) row.Rule->Hold(verdict);
  }

  Verdict Judge(Bound_Row& row, int index) {
    QLineEdit* box = row.Boxes[index];
    return row.Rule->Check(box->text().toStdString(), box->toolTip().toStdString());
  }

  // Enter proper: judges the text and either sets off the row's action or explains
  // the refusal and puts the record's value back.
  bool Confirm(Bound_Row& row, int index) {
    QLineEdit* box = row.Boxes[index];
    if (!box) return true;
    confirming_ = true;
    const Verdict verdict = Judge(row, index);
    if (!verdict.Valid) {
      if (row.Rule->Reveal) row.Rule->Reveal();
      // A refusal without a message has been explained by the box it depends on.
      if (!verdict.Message.empty()) Ui().Message_Box(verdict.Message, verdict.Title, Msg_Buttons::Ok, Msg_Icon::None);
      const QString restored = QString::fromStdString(row.Rule->Field_Text());
      for (int twin = 0; twin < 2; ++twin)
        if (row.Boxes[twin] && (twin == index || !row.Rule->Restore_One)) row.Boxes[twin]->setText(restored);
      confirming_ = false;
      return false;
    }
    if (row.Rule->Flag) Test_Config.*(row.Rule->Flag) = false;
    row.Rule->Accept(verdict, box->text().toStdString());
    for (const QPointer<QLineEdit>& each : row.Boxes)
      if (each) each->setModified(false);
    confirming_ = false;
    return true;
  }

  std::vector<Bound_Row> rows_;
  bool confirming_ = false;
};

}  // namespace

void Bind(QWidget* panel) { Bind(panel, Edit_Box_Rules()); }

void Bind(QWidget* panel, const std::vector<Edit_Box_Rule>& rules) {
  if (panel) new Binder(panel, rules);
}

std::optional<bool> Confirm(QWidget* panel, Edit_Flag flag) {
  if (!panel) return std::nullopt;
  for (QObject* child : panel->children())
    if (auto* binder = dynamic_cast<Binder*>(child))
      if (const auto confirmed = binder->Confirm_Flag(flag)) return confirmed;
  return std::nullopt;
}

}  // namespace Edit_Boxes
