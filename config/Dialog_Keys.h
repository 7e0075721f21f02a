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

// Typing would choose an entry by its first letters behind the user's back; arrows
// and Tab keep their meaning.
inline bool List_Key_Swallowed(const QKeyEvent* key) {
  return key->key() != Qt::Key_Up && key->key() != Qt::Key_Down && key->key() != Qt::Key_Tab &&
         key->key() != Qt::Key_Backtab;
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
