#pragma once
// The result windows of the MDI area, by Window_Type (0..7, type 2 has none), and
// the numeric results window. Each is created hidden on first use and kept until
// exit; the views fill them with their graphs.

#include <array>

class QMdiArea;
class QMdiSubWindow;

constexpr int Window_Type_Count = 8;

class Result_Windows {
 public:
  explicit Result_Windows(QMdiArea* area);

  // nullptr for a type that has no window.
  QMdiSubWindow* Window(int type);
  // nullptr until the window was first used: hiding a window needs no window.
  QMdiSubWindow* Existing(int type) const;
  QMdiSubWindow* Numeric();
  QMdiSubWindow* Existing_Numeric() const { return numeric_; }

 private:
  QMdiArea* area_;
  std::array<QMdiSubWindow*, Window_Type_Count> by_type_{};
  QMdiSubWindow* numeric_ = nullptr;
};
