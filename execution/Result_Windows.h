#pragma once
// The result windows of the MDI area, by Window_Type (0..7, type 2 has none), and
// the numeric results window. Each is created hidden on first use and kept until
// exit; the views fill them with their graphs.

#include "config/Window_Type.h"

#include <array>

class QMdiArea;
class QMdiSubWindow;
class Rx_Result_Feed;
class QWidget;
class TestSetupForm;

// The receiver tests' windows: the results table and the two PER plots.
enum class Rx_Window { FixedLevelPERResult = 0, PER_vsTimePlot = 1, PER_Plot = 2 };
constexpr int Rx_Window_Count = 3;

// The configuration panel of the main window that holds `window`; nullptr when no
// main window holds it.
TestSetupForm* Panel_Of_Window(const QWidget* window);

class Result_Windows {
 public:
  // The receiver windows show what `rx_results` publishes.
  Result_Windows(QMdiArea* area, Rx_Result_Feed* rx_results);

  // nullptr for a type that has no window.
  QMdiSubWindow* Window(int type);
  // nullptr until the window was first used: hiding a window needs no window.
  QMdiSubWindow* Existing(int type) const;
  QMdiSubWindow* Numeric();
  QMdiSubWindow* Existing_Numeric() const { return numeric_; }
  QMdiSubWindow* Receiver(Rx_Window which);
  QMdiSubWindow* Existing_Receiver(Rx_Window which) const {
    return receivers_[static_cast<std::size_t>(which)];
  }

 private:
  QMdiArea* area_;
  Rx_Result_Feed* rx_results_;
  std::array<QMdiSubWindow*, Window_Type_Count> by_type_{};
  QMdiSubWindow* numeric_ = nullptr;
  std::array<QMdiSubWindow*, Rx_Window_Count> receivers_{};
};
