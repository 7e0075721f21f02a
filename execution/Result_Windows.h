#pragma once
// The result windows of the MDI area, by Window_Type (0..7, type 2 has none), and
// the numeric results window. Each is created hidden on first use and kept until
// exit; the views fill them with their graphs.

#include "config/Window_Type.h"

#include <array>

class QMdiArea;
class QMdiSubWindow;

// The receiver tests' windows: the results table and the two PER plots.
enum class Rx_Window { FixedLevelPERResult = 0, PER_vsTimePlot = 1, PER_Plot = 2 };
constexpr int Rx_Window_Count = 3;

class Result_Windows {
 public:
  explicit Result_Windows(QMdiArea* area);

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
  std::array<QMdiSubWindow*, Window_Type_Count> by_type_{};
  QMdiSubWindow* numeric_ = nullptr;
  std::array<QMdiSubWindow*, Rx_Window_Count> receivers_{};
};
