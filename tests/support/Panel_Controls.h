#pragma once
// The configuration panel's controls as a user finds them: by object name. Tests
// and benchmarks drive the panel through these, never through its members, so
// they hold while the panel's insides change.

#include <QString>
#include <QWidget>

#include <stdexcept>

// The control of this name and kind anywhere on `panel`; a missing one fails the
// test that asked for it with the name, not with a null pointer.
template <typename Control = QWidget>
Control* Panel_Control(const QWidget& panel, const QString& name) {
  auto* control = panel.findChild<Control*>(name);
  if (!control) throw std::logic_error("the panel has no control named " + name.toStdString());
  return control;
}
