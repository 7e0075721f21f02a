#pragma once
// The key rules the settings dialogs share: lists that only Enter and the arrow
// keys reach, and number boxes that take digits (and, where allowed, one decimal
// separator) and nothing else typed.

#include "config/Globals.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QString>

namespace Dialog_Keys {

inline bool Is_Enter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// Typing would choose an entry by its first letters behind the user's back. The
// keys that move through a closed list or open it (arrows, Page Up/Down, Home,
// End, Alt+Down, F4, Space) and Tab keep their meaning; the list reports such a
// move as a choice, so it runs the same handler and checks as a mouse choice.
inline bool List_Key_Swallowed(const QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_F4:
    case Qt::Key_Space:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return false;
    default:
      return true;
  }
}

// True when a key typed into `box` is refused. Keys that type nothing (Backspace,
// arrows, shortcuts) keep their usual meaning.
inline bool Number_Key_Swallowed(const QKeyEvent* key, const QLineEdit* box, bool separator_allowed) {
  const QString typed = key->text();
  if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
  if (typed.size() == 1 && typed.at(0).isDigit() && typed.at(0).unicode() < 128) return false;
  const QString separator = QString::fromStdString(App.Decimal_Separator);
  if (separator_allowed && !separator.isEmpty() && typed == separator) return box->text().contains(separator);
  return true;
}

}  // namespace Dialog_Keys
