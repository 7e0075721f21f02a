/*
 * Unit checks of trace scaling in its Default, Auto and Manual modes, the edges of the Auto rule,
 * the trace's point capacity, tick placement and labels, and the pixel-to-value map of an axis.
 * Trace_With sets up a trace in a chosen mode for the scaling cases. Expect_Ticks compares a tick
 * list, row by row, with expected positions and texts.
 */
#include "views/Axis_Ticks.h"
#include "views/Plot_Trace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The Y limits stay at whatever Plot_Trace starts with; only the points and the mode are set.
Plot_Trace Trace_With(std::vector<float> points, Scaling_Mode mode) {
  Plot_Trace trace;
  trace.Store(points);
  trace.Mode = mode;
  return trace;
}

// A default-scaled power profile switched to Auto, then a second burst arriving.
TEST(Scaling_Test, AutoKeepsTheAxisWhileDataStayWithinFiveOfIt) {
  Plot_Trace trace = Trace_With({-47.2f, -20.0f, -3.9f}, Scaling_Mode::Default);
  Apply_Scaling(trace, Power_Profile_Limits, Rounded_Extent(trace.Data()));
  EXPECT_EQ(trace.Y_Max, 20.0f);
  EXPECT_EQ(trace.Y_Min, -60.0f);

  trace.Mode = Scaling_Mode::Auto;
  Apply_Scaling(trace, Power_Profile_Limits, Rounded_Extent(trace.Data()));
  EXPECT_EQ(trace.Y_Max, 1.0f);    // max -3.9 rounds to -4, plus 5
  EXPECT_EQ(trace.Y_Min, -52.0f);  // min -47.2 rounds to -47, minus 5

  const std::vector<float> next = {-46.0f, -30.0f, -2.0f};
  trace.Store(next);
  Apply_Scaling(trace, Power_Profile_Limits, Rounded_Extent(trace.Data()));
  EXPECT_EQ(trace.Y_Max, 1.0f);    // -2 < 1 <= 3: stays
  EXPECT_EQ(trace.Y_Min, -51.0f);  // -52 lies more than 5 below -46
}

// Manual ignores the data extent, even with points far outside the stored limits; the switch to
// Default restores the Spectral_Limits pair.
TEST(Scaling_Test, ManualKeepsStoredLimitsAndDefaultRestoresThePair) {
  Plot_Trace trace = Trace_With({-80.0f, 10.0f}, Scaling_Mode::Manual);
  trace.Y_Max = 7.0f;
  trace.Y_Min = -9.0f;
  Apply_Scaling(trace, Spectral_Limits, Rounded_Extent(trace.Data()));
  EXPECT_EQ(trace.Y_Max, 7.0f);
  EXPECT_EQ(trace.Y_Min, -9.0f);
  trace.Mode = Scaling_Mode::Default;
  Apply_Scaling(trace, Spectral_Limits, Rounded_Extent(trace.Data()));
  EXPECT_EQ(trace.Y_Max, 0.0f);
  EXPECT_EQ(trace.Y_Min, -100.0f);
}

TEST(Scaling_Test, EdgesOfTheAutoRule) {
  EXPECT_EQ(Auto_Top(5.0f, 0.0f), 5.0f);     // exactly max + 5 stays
  EXPECT_EQ(Auto_Top(0.0f, 0.0f), 5.0f);     // touching the data moves it
  EXPECT_EQ(Auto_Bottom(-5.0f, 0.0f), -5.0f);
  EXPECT_EQ(Auto_Bottom(0.0f, 0.0f), -5.0f);
  EXPECT_EQ(Rounded_Extent(std::vector<float>{2.5f, -0.5f}).Max, 2.0f);  // halves to even
  EXPECT_EQ(Rounded_Extent(std::vector<float>{2.5f, -1.5f}).Min, -2.0f);
  // An empty list yields 0 for its extent.
  EXPECT_EQ(Rounded_Extent({}).Max, 0.0f);
}

TEST(Plot_Trace_Test, StoreCutsAtCapacity) {
  std::vector<float> many(Plot_Trace::Capacity + 10, 1.0f);
  Plot_Trace trace;
  trace.Store(many);
  EXPECT_EQ(trace.Point_Count, static_cast<int>(Plot_Trace::Capacity));
  trace.Point_Count = 99999;  // a corrupt count never reads past the array
  // Data() bounds its span by Capacity, whatever Point_Count says.
  EXPECT_EQ(trace.Data().size(), Plot_Trace::Capacity);
}

struct Tick_Row {
  double position;
  const char* text;
};

// The size check stops the test before the loop could index past either list; each failure is
// labelled with its row.
void Expect_Ticks(const std::vector<Axis_Tick>& ticks, const std::vector<Tick_Row>& rows) {
  ASSERT_EQ(ticks.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_DOUBLE_EQ(ticks[i].Position, rows[i].position) << i;
    EXPECT_EQ(ticks[i].Text, rows[i].text) << i;
  }
}

// 80 dB over 10 divisions gives 8 dB per 30 px, with the top value at position 0.
TEST(Tick_Test, PowerProfileYAxisTenDivisions) {
  Expect_Ticks(Y_Ticks(20, -60, 10, 300, 1, "."),
               {{0, "20"}, {30, "12"}, {60, "4"}, {90, "-4"}, {120, "-12"}, {150, "-20"}, {180, "-28"},
                {210, "-36"}, {240, "-44"}, {270, "-52"}, {300, "-60"}});
}

TEST(Tick_Test, FractionalYLabelsRoundToOneDecimal) {
  // 53 dB over 4 divisions steps 13.25 dB per 25 px; labels round to one decimal and use the
  // separator given.
  Expect_Ticks(Y_Ticks(1, -52, 4, 100, 1, ","), {{0, "1"}, {25, "-12,2"}, {50, "-25,5"}, {75, "-38,8"}, {100, "-52"}});
}

TEST(Tick_Test, XAxisLabelsUseTheDisplayPattern) {
  // 0.5 ms over 10 divisions steps 0.05 per 50 px, and zero prints as a plain "0".
  Expect_Ticks(X_Ticks(-0.1, 0.4, 10, 500, "#0.0#;;0", "."),
               {{0, "-0.1"}, {50, "-0.05"}, {100, "0"}, {150, "0.05"}, {200, "0.1"}, {250, "0.15"}, {300, "0.2"},
                {350, "0.25"}, {400, "0.3"}, {450, "0.35"}, {500, "0.4"}});
}

TEST(Tick_Test, SmallAreasFallBackToFewerDivisions) {
  EXPECT_EQ(Y_Divisions(240, 20, 10, 4), 10);  // 12 labels fit exactly
  // One pixel less falls back to the count given as the last argument.
  EXPECT_EQ(Y_Divisions(239, 20, 10, 4), 4);
  EXPECT_TRUE(Linear_Ticks(0, 1, 0, 100, [](double) { return std::string(); }).empty());
}

TEST(Tick_Test, AxisMapRoundTrips) {
  // 0.15 lies halfway along -0.1 to 0.4, so it maps to 250 of 500 px and back again.
  const Axis_Map map{-0.1, 0.4, 500};
  EXPECT_DOUBLE_EQ(map.To_Px(0.15), 250);
  EXPECT_DOUBLE_EQ(map.To_Value(250), 0.15);
  EXPECT_EQ((Axis_Map{1, 1, 500}.To_Px(1)), 0);  // an empty span never divides by zero
}

}  // namespace
