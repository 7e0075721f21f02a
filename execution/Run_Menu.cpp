/*
 * Adds three menu actions that stand for three panel push buttons found by object name, paired by
 * position. Each action clicks its button when triggered, and starts with the button's enabled
 * state. An event filter on the button then keeps the action's state in step with it. Each
 * button's tooltip gains the shortcut text.
 */
#include "execution/Run_Menu.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>

namespace {

struct Entry_Design {
  const char* name;
  const char* caption;
  QKeySequence key;
  const char* tip;
};

}  // namespace

Run_Menu::Run_Menu(QMenu* menu, const QWidget& panel) : QObject(menu) {
  const std::array<Entry_Design, 3> designs{{
      {"MenuRunOnce", "Run &Once", QKeySequence(Qt::Key_F5), "Run the test once"},
      {"MenuRunContinuous", "Run &Continuous", QKeySequence(Qt::SHIFT | Qt::Key_F5), "Run the test continuously"},
      {"MenuRunStop", "&Stop", QKeySequence(Qt::Key_Escape), "Stop the test"},
  }};
  // The order must match the designs above, because entry i pairs designs[i] with buttons[i].
  const std::array<QPushButton*, 3> buttons{panel.findChild<QPushButton*>("RunTest"),
                                            panel.findChild<QPushButton*>("RunTestCont"),
                                            panel.findChild<QPushButton*>("StopTest")};
  for (std::size_t i = 0; i < designs.size(); ++i) {
    const Entry_Design& design = designs[i];
    QPushButton* button = buttons[i];
    QAction* action = menu->addAction(design.caption);
    action->setObjectName(design.name);
    action->setShortcut(design.key);
    action->setEnabled(button->isEnabled());
    // The tip is followed by the shortcut in the platform's native text, for example "Run the test
    // once (F5)".
    button->setToolTip(QString("%1 (%2)").arg(design.tip, design.key.toString(QKeySequence::NativeText)));
    connect(action, &QAction::triggered, button, &QPushButton::click);
    button->installEventFilter(this);
    entries_[i] = {button, action};
  }
}

bool Run_Menu::eventFilter(QObject* watched, QEvent* event) {
  // Only EnabledChange is acted on. The event still goes on to the button, since the base filter
  // blocks nothing.
  if (event->type() == QEvent::EnabledChange)
    for (auto& [button, action] : entries_)
      if (watched == button) action->setEnabled(button->isEnabled());
  return QObject::eventFilter(watched, event);
}
