#pragma once
// The graph of the receiver plots: PER or FRR in percent (100 at the top, 0 just
// above the bottom edge) against the DUT receive level of a sensitivity search,
// from its start level at the left to its stop level at the right, with the
// search threshold; or against the measurement number of a fixed-level run, one
// slot per history entry, with the numbers of the first and the latest measurement
// under the axis. Points are joined by red lines.
//
// Cursors A and B read the plot off in the table under it; the right button pops
// the plot's menu (copy, load, save, print). Split by concern: PER_Graph.cpp
// (axes and drawing), PER_Graph_Cursors.cpp (cursors and their readouts),
// PER_Graph_Files.cpp (menu, images and plot files).

#include "views/Graph_Widget.h"

#include <QPointF>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QTableWidget;

class PER_Graph : public Graph_Widget {
  Q_OBJECT

 public:
  enum class Kind { Search, History };
  PER_Graph(Kind kind, QWidget* parent = nullptr);

  // Search: the x axis from `start` (left) to `stop` (right) and the threshold line.
  void Set_Search_Range(float start, float stop, int threshold);
  void Clear_Points();
  // Search: one point (level dBm, percent).
  void Add_Point(float level, float value);
  // History: the entries oldest first in slots 1..capacity; `first_number` is the
  // running number of the measurement in slot 1.
  void Set_History(const std::vector<float>& values, int capacity, std::int32_t first_number);
  // (level or slot, percent) as stored.
  const std::vector<QPointF>& Points() const { return points_; }
  // Where a point is drawn in the plot area, px. The ends of the x axis fall on the
  // centres of the area's outermost pixels, 100 % and 0 % on the rows just inside
  // the top grid line and the bottom edge, so that a result at 0 % or 100 %, or at
  // the last slot, is drawn inside the frame and not on it.
  QPointF Point_Position(const QPointF& point) const;

  // ---- Cursors (A = 0, B = 1) ----
  enum Cursor { Cursor_A, Cursor_B };
  // Draws both cursors where they stand; they stay put and read nothing until
  // enabled (a run in progress).
  void Draw_Cursors();
  void Enable_Cursors();
  void Disable_Cursors();
  bool Cursors_Enabled() const { return cursors_enabled_; }
  // Moves a cursor to x (px across the plot area); the history plot snaps it to
  // its slot. Refreshes the readouts.
  void Move_Cursor(int cursor, double x);
  // The readout table: header, row "A", row "B"; five columns.
  QTableWidget* Marker_Table() const { return marker_table_; }

  // ---- Menu, images and plot files ----
  QMenu* Menu() const { return menu_; }
  void Copy_To_Clipboard();
  void Print_Image();
  void Save_Image();
  // "Load Plot": the open dialog, then the file. Refused while a test runs.
  void Load_Plot();
  // 0 when the file is this plot's kind (taken, or refused for the other
  // measurement type), -1 otherwise; every refusal is shown to the user.
  int Load_CSV(const std::string& path);
  bool Save_Plot_File(const std::string& path) const;
  // The level of the history shown: of the run, or of the file loaded.
  void Set_Power_Level(float level);

  void Set_Meas_Type(bool per);
  // The note shown over the area while results cannot be read from the instrument.
  void Set_Broadcast_Note(const QString& text, bool shown);
  bool Broadcast_Note_Shown() const;

 signals:
  // A history file was loaded: its entries and capacity are the history now.
  void History_Loaded(const std::vector<float>& values, int capacity);

 protected:
  void Paint_Data(QPainter& painter) override;
  void resizeEvent(QResizeEvent* event) override;
  void Line_Moved(int index, double x) override;

 private:
  void Update_Axes();
  void Place_Meas_Numbers();
  void Place_Marker_Table();
  void Build_Cursors();
  void Build_Menu();
  void Menu_Triggered(const QString& text);
  void Show_Marker_Headers();
  void Refresh_Readouts();
  void Put_Cursors_Back();
  void Mark_Shared_Slot();
  QWidget* Capture_Window();
  std::string File_Title() const;

  Kind kind_;
  float start_ = -60.0f, stop_ = -100.0f;
  int threshold_ = 95;
  int capacity_ = 100;
  bool per_ = true;
  std::vector<QPointF> points_;
  std::int32_t first_number_ = 1;
  QLabel* note_;
  QLabel* meas_no_left_ = nullptr;
  QLabel* meas_no_right_ = nullptr;
  QLabel* power_level_label_ = nullptr;
  std::optional<float> power_level_;

  struct Cursor_Reading {
    double Position = 0.0;  // level (search) or slot (history)
    std::optional<double> Value;
  };
  Cursor_Reading cursors_[2];
  bool cursors_enabled_ = false;
  bool cursors_placed_ = false;
  QTableWidget* marker_table_ = nullptr;
  QMenu* menu_ = nullptr;
};
