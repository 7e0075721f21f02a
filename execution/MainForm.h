#pragma once

#include <QMainWindow>

class QMdiArea;

// The main frame: result windows live in its MDI area.
class MainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainForm(QWidget* parent = nullptr);

  QMdiArea* Mdi_Area() const { return mdi_area_; }

 private:
  QMdiArea* mdi_area_;
};
