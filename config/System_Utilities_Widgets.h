#pragma once
// Small construction helpers shared by the system utilities tab and its dialogs:
// every control is created with its object name, so tests and the settings display
// find it by the name the rest of the program uses.

#include "link/Ui_Services.h"

#include <QColor>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <string>

class TestSetupForm;

namespace System_Utilities_Widgets {

template <typename Control, typename... Args>
Control* Named(const QString& name, QWidget* parent, Args&&... args) {
  auto* control = new Control(std::forward<Args>(args)..., parent);
  control->setObjectName(name);
  return control;
}

// Members of a control array carry their index: "optRemInterface_1".
inline QString Indexed(const char* name, int index) { return QString("%1_%2").arg(name).arg(index); }

inline QGroupBox* Frame(const QString& name, const QString& caption, QWidget* parent) {
  return Named<QGroupBox>(name, parent, caption);
}

// The dialogs' "OK" button, right-aligned below `layout`, which then sizes the
// dialog to its contents.
inline QPushButton* Add_Ok_Row(QWidget* dialog, QBoxLayout* layout) {
  auto* ok = Named<QPushButton>("cmdOK", dialog, "OK");
  ok->setDefault(true);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  layout->addLayout(row);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  return ok;
}

// Text boxes and labels that turn red for an invalid or missing entry.
inline void Set_Text_Colour(QWidget* widget, bool red) {
  const QPalette defaults;
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Text, red ? QColor(Qt::red) : defaults.color(QPalette::Text));
  palette.setColor(QPalette::WindowText, red ? QColor(Qt::red) : defaults.color(QPalette::WindowText));
  widget->setPalette(palette);
}

inline bool Is_Red(const QWidget* widget) { return widget->palette().color(QPalette::Text) == QColor(Qt::red); }

// The configuration panel that hosts `widget`, if one does.
TestSetupForm* Host_Panel(QWidget* widget);
// What the busy pattern disables: the hosting panel, else the widget's window.
QWidget* Panel_Of(QWidget* widget);

// The busy pattern of the panel's long handlers: panel disabled, hourglass, queued
// events run first; released early where a handler says so, else when it ends.
class Panel_Busy {
 public:
  explicit Panel_Busy(QWidget* panel) : panel_(panel) {
    panel_->setEnabled(false);
    Ui().Push_Busy_Cursor();
    Ui().Process_Events();
  }
  ~Panel_Busy() { Release(); }
  Panel_Busy(const Panel_Busy&) = delete;
  Panel_Busy& operator=(const Panel_Busy&) = delete;

  void Release() {
    if (released_) return;
    released_ = true;
    if (panel_) panel_->setEnabled(true);
    Ui().Pop_Busy_Cursor();
  }

 private:
  QPointer<QWidget> panel_;
  bool released_ = false;
};

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.toStdString(); }

}  // namespace System_Utilities_Widgets
