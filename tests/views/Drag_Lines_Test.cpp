/*
 * Drag_Lines keeps vertical lines by x position, each with a Drag_State, and turns mouse moves,
 * downs and ups into hovering and dragging. Add creates a line as Hidden; only after Mark_Drawn
 * does it react to the mouse. A move close to a shown line makes it Hover, Mouse_Down takes the
 * hovering line, and later moves drag it within 0 and width minus 10 twips unless a veto callback
 * refuses. Mouse_Up ends the drag.
 */
#include "tests/support/Case_Name.h"
#include "views/Drag_Lines.h"
#include "views/Twips.h"

#include <gtest/gtest.h>

namespace {

constexpr double Width = 500.0;

// Indexes follow the order of xs (0, 1, ...), and each line is marked drawn so it can take the
// mouse.
Drag_Lines Shown_Lines(std::initializer_list<double> xs) {
  Drag_Lines lines;
  for (double x : xs) lines.Mark_Drawn(lines.Add(x));
  return lines;
}

struct Clamp_Case {
  double pointer;
  double expected;
};

class Clamp_Test : public ::testing::TestWithParam<Clamp_Case> {};

// A dragged line follows the pointer and stops at 0 or at width - 10 twips.
TEST_P(Clamp_Test, DraggedLineStopsAtTheEdges) {
  Drag_Lines lines;
  const int a = lines.Add(100.0);
  lines.Mark_Drawn(a);
  // The first move puts the line in Hover, so that Mouse_Down has a line to take.
  lines.Mouse_Move(100.0, Width);
  ASSERT_TRUE(lines.Mouse_Down());
  const auto result = lines.Mouse_Move(GetParam().pointer, Width);
  EXPECT_DOUBLE_EQ(lines[a].X, GetParam().expected);
  EXPECT_TRUE(result.Sizing_Cursor);
}

// A pointer exactly at Width leaves the line at Width. Any pointer beyond Width, even by 0.5, puts
// it at Width minus 10 twips.
INSTANTIATE_TEST_SUITE_P(Edges, Clamp_Test,
                         ::testing::Values(Clamp_Case{250.0, 250.0}, Clamp_Case{-40.0, 0.0}, Clamp_Case{0.0, 0.0},
                                           Clamp_Case{Width, Width}, Clamp_Case{Width + 0.5, Width - Twips::To_Px(10)},
                                           Clamp_Case{Width + 900.0, Width - Twips::To_Px(10)}),
    [](const auto& info) { return Case_Name("pointer_at", info.param.pointer); });

TEST(Drag_Lines_Test, HoverNeedsThePointerStrictlyInsideFiftyTwips) {
  Drag_Lines lines;
  const int a = lines.Add(0.0);
  lines.Mark_Drawn(a);
  const double zone = Twips::To_Px(50);
  // At 0.99 of 50 twips the line hovers; at exactly 50 twips it goes back to Idle.
  EXPECT_TRUE(lines.Mouse_Move(zone * 0.99, Width).Sizing_Cursor);
  EXPECT_EQ(lines[a].State, Drag_State::Hover);
  EXPECT_FALSE(lines.Mouse_Move(zone, Width).Sizing_Cursor);
  EXPECT_EQ(lines[a].State, Drag_State::Idle);
}

TEST(Drag_Lines_Test, HiddenLinesIgnoreTheMouse) {
  Drag_Lines lines;
  const int a = lines.Add(100.0);
  EXPECT_FALSE(lines.Mouse_Move(100.0, Width).Sizing_Cursor);
  EXPECT_FALSE(lines.Mouse_Down());
  EXPECT_EQ(lines[a].State, Drag_State::Hidden);
}

TEST(Drag_Lines_Test, OnlyTheFirstLineInPriorityOrderHovers) {
  Drag_Lines lines = Shown_Lines({101.0, 100.0});
  const int a = 0, b = 1;
  lines.Mouse_Move(100.0, Width);
  EXPECT_EQ(lines[a].State, Drag_State::Hover);
  EXPECT_EQ(lines[b].State, Drag_State::Idle);
  lines.Mouse_Down();
  const auto moved = lines.Mouse_Move(150.0, Width);
  EXPECT_EQ(moved.Dragged, std::vector<int>{a});
  EXPECT_EQ(lines[b].X, 100.0);
  EXPECT_TRUE(lines.Mouse_Up());
  EXPECT_EQ(lines[a].State, Drag_State::Idle);
  // With no drag in progress, Mouse_Up returns false.
  EXPECT_FALSE(lines.Mouse_Up());
}

TEST(Drag_Lines_Test, AVetoedMoveLeavesTheLineWhereItWas) {
  Drag_Lines lines = Shown_Lines({100.0, 200.0});
  const int start = 0, stop = 1;
  lines.Mouse_Move(100.0, Width);
  lines.Mouse_Down();
  // The veto refuses only moves of the start line past the stop line. A refused move leaves
  // Dragged empty and X unchanged.
  const auto not_past_stop = [&](int index, double x) { return index != start || x <= lines[stop].X; };
  EXPECT_TRUE(lines.Mouse_Move(250.0, Width, not_past_stop).Dragged.empty());
  EXPECT_EQ(lines[start].X, 100.0);
  EXPECT_EQ(lines.Mouse_Move(180.0, Width, not_past_stop).Dragged, std::vector<int>{start});
  EXPECT_EQ(lines[start].X, 180.0);
}

}  // namespace
