#pragma once
// The main window's status bar: seven panels, or one simple text across the whole
// bar (the simulation banner). Panels are labels named StatusBar1_Panel_1..7;
// a greyed panel is a disabled label.

#include <QStatusBar>

#include <array>
#include <string>

class QLabel;
class QStackedWidget;

class Status_Bar : public QStatusBar {
  Q_OBJECT

 public:
  explicit Status_Bar(QWidget* parent = nullptr);

  // Panel 1..7.
  QLabel* Panel(int number) const { return panels_[static_cast<std::size_t>(number - 1)]; }

  // Simple-text mode hides the panels and shows only the simple text.
  void Set_Simple_Mode(bool simple);
  bool Simple_Mode() const;
  void Set_Simple_Text(const std::string& text);
  std::string Simple_Text() const;

 private:
  std::array<QLabel*, 7> panels_{};
  QLabel* simple_text_;
  QStackedWidget* pages_;
};
