// Cursors A and B of the receiver plots and the readout table under the graph.

#include "views/PER_Graph.h"

#include "config/Globals.h"
#include "views/Number_Format.h"
#include "views/PER_Cursors.h"
#include "views/Readout_Grid.h"

#include <QTableWidget>

#include <cmath>

namespace {

// Widths passed to Readout_Grid::Fit for the readout table's five columns, first to last.
constexpr int Marker_Columns[] = {250, 800, 900, 1000, 1200};
const QColor Readout_Colour(0, 0, 255);

// Formats with the given pattern and the application's decimal separator, so readouts use the same
// separator as the rest of the display.
QString Shown(double value, const char* pattern) {
  return QString::fromStdString(Number_Format::Format(value, pattern, App.Decimal_Separator));
}

}  // namespace

// The lines are added A then B, so their indices match Cursor_A and Cursor_B. They start fixed and
// only become draggable in Enable_Cursors. In the 3 × 5 table, row 0 holds the headers and rows 1
// and 2 hold A and B.
void PER_Graph::Build_Cursors() {
  for (const char* letter : {"A", "B"}) Add_Line({Marker_Colour, Qt::DotLine, letter, {}});
  marker_table_ = Readout_Grid::Make("MarkerVal", 3, 5, this);
  Readout_Grid::Set_Text(marker_table_, 1, 0, "A");
  Readout_Grid::Set_Text(marker_table_, 2, 0, "B");
  // One difference for both cursors.
  marker_table_->setSpan(1, 2, 2, 1);
  marker_table_->setSpan(1, 4, 2, 1);
  for (int row : {1, 2}) Readout_Grid::Set_Row_Colour(marker_table_, row, Readout_Colour);
  Set_Lines_Movable(false);
  Show_Marker_Headers();
}

// Columns 2 and 4 put the difference sign before the headers of columns 1 and 3. Set_Meas_Type
// calls this again so the value headers follow PER or FRR, and it refits and re-places the table
// because the header widths change.
void PER_Graph::Show_Marker_Headers() {
  const QString sign = Readout_Grid::Difference_Sign();
  const QString position = kind_ == Kind::Search ? "Power (dBm)" : "Meas No.";
  const QString value = per_ ? "PER (%)" : "FRR (%)";
  const QString headers[] = {"", position, sign + position, value, sign + value};
  for (int column = 0; column < 5; ++column) Readout_Grid::Set_Text(marker_table_, 0, column, headers[column]);
  Readout_Grid::Fit(marker_table_, Marker_Columns);
  Place_Marker_Table();
}

// Only the first call places A at a quarter and B at three quarters of the area width.
// cursors_placed_ then keeps later calls from moving them and lets Put_Cursors_Back run.
void PER_Graph::Draw_Cursors() {
  if (!cursors_placed_) {
    const double width = Plot_Area().width();
    cursors_placed_ = true;
    Move_Cursor(Cursor_A, width / 4.0);
    Move_Cursor(Cursor_B, 3.0 * width / 4.0);
  }
  Show_Line(Cursor_A);
  Show_Line(Cursor_B);
  Put_Cursors_Back();
}

void PER_Graph::Enable_Cursors() {
  cursors_enabled_ = true;
  Set_Lines_Movable(true);
  Refresh_Readouts();
}

void PER_Graph::Disable_Cursors() {
  cursors_enabled_ = false;
  Set_Lines_Movable(false);
  Refresh_Readouts();
}

// Stores what the cursor reads, not its pixel. The search plot keeps the level under the clamped
// x; the history plot keeps the slot at x and moves the line to that slot's own x.
// Put_Cursors_Back relies on this to re-place the cursors after a resize, a new range or a new
// capacity.
void PER_Graph::Move_Cursor(int cursor, double x) {
  const double width = Plot_Area().width();
  Cursor_Reading& reading = cursors_[cursor];
  if (kind_ == Kind::Search) {
    // Clamped to the pixel columns 0..width-1; an area less than one pixel wide pins x at 0.
    x = std::clamp(x, 0.0, std::max(0.0, width - 1.0));
    reading.Position = PER_Cursors::Search_Level_At(x, width, start_, stop_);
  } else {
    const int slot = PER_Cursors::History_Slot_At(x, width, capacity_);
    reading.Position = slot;
    x = PER_Cursors::History_X_Of(slot, width, capacity_);
  }
  Move_Line(cursor, x);
  Mark_Shared_Slot();
  Refresh_Readouts();
}

// Move_Cursor runs first, so the base class is given the clamped or snapped x the line now stands
// at, not the raw drag position.
void PER_Graph::Line_Moved(int index, double x) {
  Move_Cursor(index, x);
  Graph_Widget::Line_Moved(index, Lines()[index].X);
}

// After the area, the range or the capacity changed: each cursor goes back to the
// level or slot it read.
void PER_Graph::Put_Cursors_Back() {
  if (!cursors_placed_) return;
  const double width = Plot_Area().width();
  for (int cursor : {Cursor_A, Cursor_B}) {
    const double position = cursors_[cursor].Position;
    Move_Cursor(cursor, kind_ == Kind::Search
                            ? PER_Cursors::Search_X_Of(position, width, start_, stop_)
                            : PER_Cursors::History_X_Of(static_cast<int>(position), width, capacity_));
  }
}

// The exact comparison holds because History_X_Of gives one x per slot, so two cursors on the same
// slot get equal x.
void PER_Graph::Mark_Shared_Slot() {
  if (kind_ != Kind::History) return;
  // Both on one slot: one line, and both letters say so.
  const bool shared = Lines()[Cursor_A].X == Lines()[Cursor_B].X;
  Set_Line_Label(Cursor_A, shared ? "A&B" : "A");
  Set_Line_Label(Cursor_B, shared ? "A&B" : "B");
}

void PER_Graph::Refresh_Readouts() {
  // The table does not exist until Build_Cursors has made it.
  if (!marker_table_) return;
  const bool search = kind_ == Kind::Search;
  // While the cursors are disabled every value is cleared, which blanks positions, values and
  // differences alike.
  for (Cursor_Reading& reading : cursors_)
    reading.Value = !cursors_enabled_ ? std::nullopt
                    : search ? PER_Cursors::Search_Value_At(points_, reading.Position, start_, stop_)
                             : PER_Cursors::History_Value_At(points_, static_cast<int>(reading.Position));
  for (int cursor : {Cursor_A, Cursor_B}) {
    const Cursor_Reading& reading = cursors_[cursor];
    const int row = cursor + 1;
    QString position, value;
    if (reading.Value) {
      // History slots are shown as running measurement numbers: with first_number_ 41, slot 3
      // reads 43.
      position = search ? Shown(reading.Position, "0.00") : Shown(first_number_ + reading.Position - 1, "#");
      value = Shown(*reading.Value, "0.000");
    }
    Readout_Grid::Set_Text(marker_table_, row, 1, position);
    Readout_Grid::Set_Text(marker_table_, row, 3, value);
  }
  const Cursor_Reading& a = cursors_[Cursor_A];
  const Cursor_Reading& b = cursors_[Cursor_B];
  QString position_difference, value_difference;
  // Differences need both readings. The slot difference needs no offset, since first_number_
  // cancels. It is written to both rows because columns 2 and 4 are spanned over rows 1 and 2.
  if (a.Value && b.Value) {
    position_difference = Shown(std::fabs(b.Position - a.Position), search ? "0.00" : "0");
    value_difference = Shown(std::fabs(*b.Value - *a.Value), "0.000");
  }
  for (int row : {1, 2}) {
    Readout_Grid::Set_Text(marker_table_, row, 2, position_difference);
    Readout_Grid::Set_Text(marker_table_, row, 4, value_difference);
  }
}
