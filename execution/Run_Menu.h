#pragma once
// The "Run" menu: Run Once, Run Continuous and Stop from the keyboard wherever the
// focus is in the main window. Each entry presses its panel button, so a key runs
// exactly what a click runs and is refused exactly when the button is: the entries
// follow the buttons' enabled state. The buttons are found on the panel by name.

#include <QObject>

#include <array>
#include <utility>

class QAction;
class QMenu;
class QPushButton;
class QWidget;

class Run_Menu : public QObject {
  Q_OBJECT

 public:
  Run_Menu(QMenu* menu, const QWidget& panel);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::array<std::pair<QPushButton*, QAction*>, 3> entries_{};
};
