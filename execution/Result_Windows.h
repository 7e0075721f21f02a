#pragma once
// The result windows of the MDI area, by Window_Type (0..7, type 2 has none), and
// the numeric results window. Each is created once, hidden, and kept until exit;
// the views fill them with their graphs.

#include <array>

class QMdiArea;
class QMdiSubWindow;

constexpr int Window_Type_Count = 8;

struct Result_Windows {
  std::array<QMdiSubWindow*, Window_Type_Count> By_Type{};
  QMdiSubWindow* frmTxNumeric = nullptr;
};

Result_Windows Create_Result_Windows(QMdiArea* area);
