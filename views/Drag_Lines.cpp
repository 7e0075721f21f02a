/*
 * Implements the parts of the drag-line state machine that sit outside the mouse-move template.
 * The hot zone and the right inset are converted from twips to pixels, and dragged positions are
 * clamped to the plot area. Lines can be added and placed, and the button transitions turn Hover
 * into Dragging and Dragging back into Idle.
 */
#include "views/Drag_Lines.h"

#include "views/Twips.h"

double Drag_Hot_Zone_Px() { return Twips::To_Px(50.0); }
double Drag_Right_Inset_Px() { return Twips::To_Px(10.0); }

double Clamp_Drag_X(double x, double area_width) {
  if (x < 0.0) return 0.0;
  if (x > area_width) return area_width - Drag_Right_Inset_Px();
  return x;
}

int Drag_Lines::Add(double x) {
  lines_.push_back({x, Drag_State::Hidden});
  return Count() - 1;
}

void Drag_Lines::Set_X(int index, double x) { lines_.at(static_cast<std::size_t>(index)).X = x; }

void Drag_Lines::Mark_Drawn(int index) {
  Drag_Line& line = lines_.at(static_cast<std::size_t>(index));
  // A redraw never demotes a line that the pointer is hovering over or dragging.
  if (line.State == Drag_State::Hidden) line.State = Drag_State::Idle;
}

bool Drag_Lines::Change_All(Drag_State from, Drag_State to) {
  bool changed = false;
  for (Drag_Line& line : lines_) {
    if (line.State == from) {
      line.State = to;
      changed = true;
    }
  }
  return changed;
}

bool Drag_Lines::Mouse_Down() { return Change_All(Drag_State::Hover, Drag_State::Dragging); }

bool Drag_Lines::Mouse_Up() { return Change_All(Drag_State::Dragging, Drag_State::Idle); }
