#pragma once
// Draggable vertical lines (markers and gate edges): the hover/drag state machine of
// the mouse, with positions in device-independent pixels across the plot area.
// No widget here: Graph_Widget feeds it mouse events and repaints what it reports.

#include <cstdint>
#include <vector>

enum class Drag_State : std::int32_t { Hidden = 0, Idle = 2, Hover = 3, Dragging = 4 };

struct Drag_Line {
  double X = 0.0;  // px from the plot area's left edge
  Drag_State State = Drag_State::Hidden;
};

// The pointer must lie strictly within this distance of a line to grab it.
double Drag_Hot_Zone_Px();
// A dragged line stops at 0 on the left and this far inside the right edge.
double Drag_Right_Inset_Px();
// x clamped into [0, width - inset]: where a dragged line may go.
double Clamp_Drag_X(double x, double area_width);

// Lines kept in priority order: on a tie the earlier line wins the hover.
class Drag_Lines {
 public:
  // Adds a line (Hidden until first drawn) and returns its index.
  int Add(double x = 0.0);
  int Count() const { return static_cast<int>(lines_.size()); }
  const Drag_Line& operator[](int index) const { return lines_.at(static_cast<std::size_t>(index)); }

  // Places a line without touching its state (a view moving it from a time).
  void Set_X(int index, double x);
  // The first draw: Hidden becomes Idle; other states stay.
  void Mark_Drawn(int index);

  struct Move_Result {
    std::vector<int> Dragged;  // lines that moved, with their new clamped X already stored
    bool Sizing_Cursor = false;  // some line is Hover or Dragging
  };
  // Pointer moved to x over an area `area_width` wide. A view may veto a move
  // (a gate edge crossing its partner) through `accept`, which sees the clamped x.
  template <typename Accept>
  Move_Result Mouse_Move(double x, double area_width, Accept&& accept);
  Move_Result Mouse_Move(double x, double area_width) {
    return Mouse_Move(x, area_width, [](int, double) { return true; });
  }
  // Any button: Hover lines start dragging. Release: dragging lines go Idle.
  // Both return whether some line changed state.
  bool Mouse_Down();
  bool Mouse_Up();

 private:
  bool Change_All(Drag_State from, Drag_State to);
  std::vector<Drag_Line> lines_;
};

template <typename Accept>
Drag_Lines::Move_Result Drag_Lines::Mouse_Move(double x, double area_width, Accept&& accept) {
  Move_Result result;
  const double zone = Drag_Hot_Zone_Px();
  for (int i = 0; i < Count(); ++i) {
    Drag_Line& line = lines_[static_cast<std::size_t>(i)];
    if (line.State == Drag_State::Dragging) {
      const double clamped = Clamp_Drag_X(x, area_width);
      if (clamped != line.X && accept(i, clamped)) {
        line.X = clamped;
        result.Dragged.push_back(i);
      }
    } else if (line.State == Drag_State::Idle || line.State == Drag_State::Hover) {
      const double distance = x > line.X ? x - line.X : line.X - x;
      line.State = distance < zone ? Drag_State::Hover : Drag_State::Idle;
    }
  }
  bool hover_seen = false;
  for (Drag_Line& line : lines_) {
    if (line.State == Drag_State::Hover) {
      if (hover_seen) line.State = Drag_State::Idle;
      hover_seen = true;
    }
    if (line.State == Drag_State::Hover || line.State == Drag_State::Dragging) result.Sizing_Cursor = true;
  }
  return result;
}
