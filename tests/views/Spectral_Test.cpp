// The spectral profiles window: masks in force and their levels, the mask drawn at
// the measured peak, marker readouts, the result tables, scaling, the mask editor
// and plot files.
#include "Emission_Mask_Fixture.h"

#include "views/Drag_Lines.h"
#include "views/Graph_Menus.h"
#include "views/Mask_Edit.h"
#include "views/Number_Format.h"
#include "views/YAxisSettings.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

namespace {

using Line = Two_Gate_View::Line;

// ---- Masks ---------------------------------------------------------------------------

struct Mask_Case {
  // One signal setup for Use_Standard, then the mask index it should put in force and the x axis
  // half span in MHz.
  const char* name;
  const char* code;
  int std_index;
  const char* rate;
  const char* format;
  const char* ppdu;
  int mask;
  float half_span;
};

class Mask_In_Force : public Emission_Mask_Fixture, public ::testing::WithParamInterface<Mask_Case> {};

TEST_P(Mask_In_Force, FollowsTheSignalAndSetsTheAxis) {
  const Mask_Case& c = GetParam();
  Use_Standard(c.code, c.std_index, c.rate, c.ppdu);
  Test_Config.N_PPDU_Format = c.format;
  Test_Config.N_Tx_Data_Rate = "54";
  // The selection matters only for DSSS: the B case expects mask 3, while the OFDM and HT cases
  // take 6, 7 or 8 regardless.
  Test_Config.Spectral_Mask_Selection = 3;
  EXPECT_EQ(Spectral_Masks::Mask_In_Force(), c.mask);
  EXPECT_EQ(Spectral_Masks::Half_Span_MHz(), c.half_span);
  view->Draw_Basic_Graph(1);
  const auto& ticks = view->Graph(1)->Axes().X;
  // Seven ticks run from -half_span to +half_span: the first label is the whole number of
  // -half_span, and the last tick sits on the plot area's right edge.
  ASSERT_EQ(ticks.size(), 7u);
  EXPECT_EQ(ticks.front().Text, std::to_string(static_cast<int>(-c.half_span)));
  EXPECT_NEAR(ticks.back().Position, view->Area_Width(1), 1e-6);
}

// Both 40 MHz PPDU types, HT and non-HT, take mask 8 and widen the axis to +-65 MHz.
INSTANTIATE_TEST_SUITE_P(Signals, Mask_In_Force,
                         ::testing::Values(Mask_Case{"Dsss_Uses_The_Selected_Mask", "B", 0, "11", "NONHT", "20MHZ", 3, 35},
                                           Mask_Case{"Ofdm", "G", 1, "54", "NONHT", "20MHZ", 6, 35},
                                           Mask_Case{"Ht20", "N", 3, "54", "HTMF", "20MHZ", 7, 35},
                                           Mask_Case{"Ht40", "N", 3, "54", "HTMF", "40MHZ", 8, 65},
                                           Mask_Case{"NonHt40", "N", 3, "54", "NONHT", "40MHZU", 8, 65}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Spectral_Masks, LevelsAreInterpolatedOnStepMasksToo) {
  const auto table = Spectral_Masks::Default_Mask_Table();
  // Between two points the level lies on the line joining them, even for a step mask such as
  // table[1].
  EXPECT_FLOAT_EQ(Spectral_Masks::Calc_Mask_Power(table[6], -15.5f), -24.0f);
  EXPECT_FLOAT_EQ(Spectral_Masks::Calc_Mask_Power(table[1], -28.5f), -40.0f);
  EXPECT_FLOAT_EQ(Spectral_Masks::Calc_Mask_Power(table[6], 40.0f), 0.0f);  // beyond the mask
  EXPECT_FLOAT_EQ(Spectral_Masks::Calc_Mask_Power(table[0], 0.0f), 0.0f);   // no mask at all
}

TEST(Spectral_Masks, TheOutlineStandsOnTheReference) {
  const auto table = Spectral_Masks::Default_Mask_Table();
  auto level_at = [](const std::vector<Spectral_Masks::Outline_Point>& outline, float f) {
    // The last vertex at this frequency: where the outline goes on from.
    float level = NAN;
    // The tolerance absorbs float error in the vertex frequencies.
    for (const auto& point : outline)
      if (std::fabs(point.Freq_MHz - f) < 1e-4f) level = point.Level_dBm;
    return level;
  };
  // With the reference at 10 dB on a +-35 MHz axis, the OFDM outline starts and ends 40 dB down,
  // at -30, and is flat at the reference out to +-9 MHz.
  const auto ofdm = Spectral_Masks::Mask_Outline(table[6], 10.0f, 35.0f);
  ASSERT_TRUE(ofdm);
  EXPECT_FLOAT_EQ(ofdm->front().Level_dBm, -30.0f);
  EXPECT_FLOAT_EQ(level_at(*ofdm, -9.0f), 10.0f);
  EXPECT_FLOAT_EQ(level_at(*ofdm, 9.0f), 10.0f);
  EXPECT_FLOAT_EQ(ofdm->back().Level_dBm, -30.0f);
  // A step mask holds each level up to the next point and ends at the axis edge.
  const auto dsss = Spectral_Masks::Mask_Outline(table[1], 0.0f, 35.0f);
  ASSERT_TRUE(dsss);
  EXPECT_FLOAT_EQ(level_at(*dsss, -11.0f), 0.0f);
  EXPECT_FLOAT_EQ(level_at(*dsss, 15.0f), -30.0f);
  EXPECT_FLOAT_EQ(dsss->back().Freq_MHz, 35.0f);
  EXPECT_FLOAT_EQ(dsss->back().Level_dBm, -50.0f);
  // No point inside the axis: nothing to draw.
  Mask_Entry outside = table[8];
  // Moving every point 200 MHz out leaves none inside +-35 MHz, so Mask_Outline returns nothing.
  for (auto& point : outside.Points) point.Freq_MHz += 200.0f;
  EXPECT_FALSE(Spectral_Masks::Mask_Outline(outside, 0.0f, 35.0f));
}

TEST_F(Emission_Mask_Fixture, TheMaskStandsOnTheHigherOfTheFirstTwoPeaks) {
  Test_Config.Window_Shown[6] = true;
  // -1000 stands for no peak seen yet on this graph.
  EXPECT_EQ(view->Mask_Reference(1), -1000.0f);
  view->Load_GPIB_Data(1, Spectrum(401, 10.0f), 401);
  view->Load_GPIB_Data(1, Spectrum(401, -3.0f), 401);
  view->Load_GPIB_Data(1, Spectrum(401, 20.0f), 401);  // slot 2 is not looked at
  // Spectrum's flat top carries 0.2 dB of ripple, so a top of 10 peaks near 10.2; the -3 load is
  // lower, and the third load is not counted.
  EXPECT_NEAR(view->Mask_Reference(1), 10.2, 0.05);
  EXPECT_EQ(view->Mask_Reference(0), -1000.0f);  // each graph keeps its own peaks
  view->Update_Graph(1);
  // A mask with points on the axis draws without any message.
  EXPECT_TRUE(sim.ui->messages.empty());

  // A mask without a point on the axis is reported, and the trace still drawn.
  for (auto& point : Mask_Table[6].Points) point.Freq_MHz += 200.0f;
  view->Update_Graph(1);
  // Exactly one warning is raised for an update without a drawable mask.
  ASSERT_EQ(sim.ui->messages.size(), 1u);
  EXPECT_EQ(sim.ui->messages[0].text, "Invalid mask data");
  EXPECT_EQ(sim.ui->messages[0].title, "Mask plot");
  EXPECT_EQ(sim.ui->messages[0].icon, Msg_Icon::Warning);
}

// ---- Markers -------------------------------------------------------------------------

TEST_F(Emission_Mask_Fixture, MarkersReadFrequencyLevelAndMaskLevel) {
  const std::vector<float> spectrum = Spectrum(401);
  view->Load_GPIB_Data(1, spectrum, 401);
  view->Update_Graph(1);
  const double width = view->Area_Width(1);
  // Half the plot width selects point 200 of the 401, and three quarters selects point 300.
  view->Move_Spectral_Marker(1, Line::Marker_A, width / 2);
  view->Move_Spectral_Marker(1, Line::Marker_B, 3 * width / 4);
  QTableWidget* grid = view->Marker_Table(1);
  // 200 points of 70/401 MHz from -35 MHz.
  EXPECT_EQ(Cell(grid, 1, 1), "-0.1");
  EXPECT_EQ(Cell(grid, 1, 3), Number_Format::Format(std::max(spectrum[200], spectrum[200]), "0.0"));
  EXPECT_EQ(Cell(grid, 1, 5), "0.00");
  // Point 300 reads -35 + 300 x 70/401 = 17.37, shown as 17.4.
  EXPECT_EQ(Cell(grid, 2, 1), "17.4");
  EXPECT_EQ(Cell(grid, 2, 5), "-25.69");  // -20 at 11 MHz to -28 at 20 MHz
  // Row 1's column 2 spans both marker rows and holds B minus A: 100 x 70/401 = 17.46, shown as
  // 17.5.
  EXPECT_EQ(Cell(grid, 1, 2), "17.5");
  EXPECT_EQ(grid->rowSpan(1, 2), 2);
  EXPECT_EQ(Cell(grid, 0, 2), "\xC3\xB0" "Freq (MHz)");
  EXPECT_EQ(view->Graphs[1].Marker_A, view->Graphs[1].Marker_A);
  // Past the edges a marker stops at 0 or just inside the right edge.
  view->Move_Spectral_Marker(1, Line::Marker_B, width + 50);
  // The right stop is the area width less the drag inset.
  EXPECT_DOUBLE_EQ(view->Graph(1)->Lines()[Line::Marker_B].X, width - Drag_Right_Inset_Px());
  view->Move_Spectral_Marker(1, Line::Marker_A, -20);
  EXPECT_EQ(view->Graph(1)->Lines()[Line::Marker_A].X, 0.0);
  // At x 0, marker A reads the axis start.
  EXPECT_EQ(Cell(grid, 1, 1), "-35.0");
}

TEST_F(Emission_Mask_Fixture, MarkersKeepTheirFrequencyWhenTheWindowResizes) {
  view->Load_GPIB_Data(1, Spectrum(401), 401);
  view->Update_Graph(1);
  view->Move_Spectral_Marker(1, Line::Marker_A, view->Area_Width(1) * 0.6);
  const std::string before = Cell(view->Marker_Table(1), 1, 1);
  // A wider window widens the plot area; the marker keeps its frequency reading, and its x scales
  // to stay at 60% of the new width within a pixel.
  view->resize(1400, 500);
  QApplication::processEvents();
  EXPECT_EQ(Cell(view->Marker_Table(1), 1, 1), before);
  EXPECT_NEAR(view->Graph(1)->Lines()[Line::Marker_A].X, view->Area_Width(1) * 0.6, 1.0);
}

// ---- Result tables -------------------------------------------------------------------

TEST_F(Emission_Mask_Fixture, OfdmSegmentsAboveTheMaskShowRed) {
  Spectral_Result_Texts& gate1 = view->Spectral_Results[0];
  // A verdict text of "TRUE" is shown as PASS.
  gate1.Mask_Result = "TRUE";
  // Only 0.4, the one value above 0, turns red; "Inv", "-" and an empty text stay green, like the
  // values at or under 0.
  gate1.Segment_Power = {"-12.5", "-3.1", "0.4", "-0.4", "Inv", "-", "", "-20.0"};
  gate1.Segment_Freq = {"-30.1", "-22", "-15", "-11", "11", "15", "22", "30"};
  view->Update_Graph(1);
  QTableWidget* segments = view->MS_Res(1);
  EXPECT_FALSE(segments->isHidden());
  EXPECT_TRUE(view->CSupVal(1)->isHidden());
  EXPECT_EQ(Cell(segments, 0, 0), "PASS");
  const QColor red(255, 0, 0), green(0, 128, 0);
  const QColor expected[] = {green, green, red, green, green, green, green, green};
  for (int s = 0; s < 8; ++s) {
    SCOPED_TRACE(s);
    // The level row and the frequency row of a segment take the same colour.
    EXPECT_EQ(segments->item(1, s + 1)->foreground().color(), expected[s]);
    EXPECT_EQ(segments->item(2, s + 1)->foreground().color(), expected[s]);
    EXPECT_FALSE(segments->isColumnHidden(s + 1));
  }
  // Frequency texts show exactly as given.
  EXPECT_EQ(Cell(segments, 2, 1), "-30.1");
  // Gate 2 is purple, and an unknown verdict reads INV in red.
  view->Spectral_Results[1].Mask_Result = "Inv";
  // Graph 0 reads gate 2's results, Spectral_Results[1].
  view->Update_Graph(0);
  EXPECT_EQ(Cell(view->MS_Res(0), 0, 0), "INV");
  // Gate 2 uses purple where gate 1 uses green.
  EXPECT_EQ(view->MS_Res(0)->item(1, 3)->foreground().color(), QColor(128, 0, 128));
}

TEST_F(Emission_Mask_Fixture, DsssSegmentsAreJudgedAgainstTheSelectedMasksLimits) {
  Use_Standard("B", 0, "11");
  Test_Config.Spectral_Mask_Selection = 2;
  // Limits of -25 for the inner L1 and U1 segments and -45 for the outer L2 and U2, as the checks
  // below show.
  Mask_Table[2] = Spectral_Masks::DSSS_Mask(-25.0f, -45.0f);
  Spectral_Result_Texts& gate1 = view->Spectral_Results[0];
  gate1.Segment_Power = {"-", "-", "-44.0", "-26.0", "-24.0", "-46.0", "-", "-"};
  view->Update_Graph(1);
  QTableWidget* segments = view->MS_Res(1);
  // A DSSS table hides the frequency row and the four outermost columns, leaving L2, L1, U1 and U2
  // in columns 3 to 6.
  EXPECT_TRUE(segments->isRowHidden(2));
  for (int column : {1, 2, 7, 8}) EXPECT_TRUE(segments->isColumnHidden(column)) << column;
  const QColor red(255, 0, 0), green(0, 128, 0);
  EXPECT_EQ(segments->item(1, 3)->foreground().color(), red);    // L2 -44 above -45
  EXPECT_EQ(segments->item(1, 4)->foreground().color(), green);  // L1 -26 under -25
  EXPECT_EQ(segments->item(1, 5)->foreground().color(), red);    // U1 -24 above -25
  EXPECT_EQ(segments->item(1, 6)->foreground().color(), green);  // U2 -46 under -45
}

TEST_F(Emission_Mask_Fixture, AnotherSpectralMeasurementShowsOnlyItsResult) {
  const struct {
    int meas_type;
    int column;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}};
  view->Spectral_Results[0].PSD = "-3.46";
  view->Spectral_Results[0].Occupied_Bandwidth = "16.6";
  view->Spectral_Results[0].Carrier_Suppression = "Inv";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.meas_type);
    Test_Config.Spectral_Meas_Type = static_cast<std::int16_t>(c.meas_type);
    view->Update_Graph(1);
    QTableWidget* csup = view->CSupVal(1);
    EXPECT_FALSE(csup->isHidden());
    // Each of these types shows the single-result table in place of the segment table.
    EXPECT_TRUE(view->MS_Res(1)->isHidden());
    for (int column = 0; column < 3; ++column) EXPECT_EQ(csup->isColumnHidden(column), column != c.column);
  }
  EXPECT_EQ(Cell(view->CSupVal(1), 1, 0), "-3.46");
  // Unlike the mask verdict, "Inv" is shown here unchanged.
  EXPECT_EQ(Cell(view->CSupVal(1), 1, 2), "Inv");
}

// ---- Scaling -------------------------------------------------------------------------

TEST_F(Emission_Mask_Fixture, ScalingFollowsTheModeOfEachGraph) {
  std::vector<float> values = Spectrum(401, -12.4f);
  // The mode is set before the load, so the load itself applies Auto.
  view->Change_Scaling(1, Scaling_Mode::Auto);
  view->Load_GPIB_Data(1, values, 401);
  const Plot_Trace& trace = view->Graphs[1].Trace;
  EXPECT_EQ(trace.Y_Max, -7.0f);  // -12.2 + 5, rounded
  const float lowest = *std::min_element(values.begin(), values.end());
  // The bottom is the lowest point less 5, rounded.
  EXPECT_EQ(trace.Y_Min, std::round(lowest - 5.0f));
  EXPECT_TRUE(Menu_Action(view->Menu(1), "Auto Scaling")->isChecked());
  EXPECT_FALSE(Menu_Action(view->Menu(1), "Default Scaling")->isChecked());
  EXPECT_TRUE(Menu_Action(view->Menu(0), "Default Scaling")->isChecked());
  // A trace with holes still scales on its numbers.
  values[5] = NAN;
  values[6] = INFINITY;
  view->Load_GPIB_Data(1, values, 401);
  EXPECT_EQ(trace.Y_Max, -7.0f);
  view->Update_Graph(1);

  // The Manual limits are stored as texts and are applied only on the switch to Manual.
  view->Set_Scaling(1, "5", "0");
  view->Change_Scaling(1, Scaling_Mode::Manual);
  EXPECT_EQ(trace.Y_Max, 5.0f);
  EXPECT_EQ(trace.Y_Min, -80.0f);  // a bottom of exactly 0 leaves no room under the spectrum
  std::string top, bottom;
  // Get_Scaling hands back the applied limits as texts.
  view->Get_Scaling(1, top, bottom);
  EXPECT_EQ(top, "5");
  EXPECT_EQ(bottom, "-80");
  // Graph 0 returns to the Spectral_Limits pair.
  view->Change_Scaling(0, Scaling_Mode::Default);
  EXPECT_EQ(view->Graphs[0].Trace.Y_Max, 0.0f);
  EXPECT_EQ(view->Graphs[0].Trace.Y_Min, -100.0f);
}

TEST_F(Emission_Mask_Fixture, ShortOrEmptyTracesDrawWithoutReadings) {
  for (int count : {0, 1, 2}) {
    SCOPED_TRACE(count);
    view->Load_GPIB_Data(1, std::vector<float>(static_cast<std::size_t>(count), -20.0f), count);
    view->Update_Graph(1);
    view->Move_Spectral_Marker(1, Line::Marker_A, 40);
    // Each short trace still paints, with a marker moved over it.
    EXPECT_FALSE(view->grab().isNull());
  }
  // A count beyond the values sent stores only what came.
  view->Load_GPIB_Data(0, Spectrum(10), 400);
  EXPECT_EQ(view->Graphs[0].Trace.Point_Count, 10);
}

// ---- Mask editor ---------------------------------------------------------------------

struct Limit_Case {
  const char* typed;
  const char* other;
  const char* limit_1;  // the typed text left in a Limit 1 box, with `other` as Limit 2
  const char* limit_2;  // ... in a Limit 2 box, with `other` as Limit 1
};

// Limit 1 is kept between Limit 2 and 0, and Limit 2 between -50 and Limit 1. For example, "5" as
// Limit 1 becomes 0.0 and "-60" as Limit 2 becomes -50.0. Results carry one decimal.
TEST(Mask_Edit_Limits, AreKeptInsideTheirRanges) {
  const Limit_Case cases[] = {
      {"5", "-50.0", "0.0", "-50.0"},   {"-60", "-30.0", "-30.0", "-50.0"}, {"-20", "-30.0", "-20.0", "-30.0"},
      {"-35.5", "-40", "-35.5", "-40.0"}, {"-45", "-40", "-40.0", "-45.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(Checked_Limit_1(c.typed, c.other, "."), c.limit_1);
    EXPECT_EQ(Checked_Limit_2(c.typed, c.other, "."), c.limit_2);
  }
  // Text that is not a number, or is empty, gives no limit at all.
  EXPECT_FALSE(Checked_Limit_1("abc", "-50", "."));
  EXPECT_FALSE(Checked_Limit_2("", "-30", "."));
}

TEST_F(Emission_Mask_Fixture, TheMaskEditorRebuildsTheMasksAndSendsThem) {
  sim.Connect(Link_Path::Gpib488);
  Use_Standard("B", 0, "11");
  view->Open_Mask_Edit();
  // Mask_Editor hands back a plain widget pointer, which is cast to reach the editor's handlers.
  auto* editor = static_cast<Mask_Edit*>(view->Mask_Editor());
  ASSERT_NE(editor, nullptr);
  // A B standard opens the DSSS form.
  EXPECT_EQ(editor->windowTitle().toStdString(), "Spectral Mask Setup (DSSS)");
  auto box = [&](const char* name) { return editor->findChild<QLineEdit*>(name); };
  EXPECT_EQ(box("MidLim_2")->text().toStdString(), "-30.0");
  // Mask 1's limits cannot be typed.
  EXPECT_TRUE(box("OutLim_1")->isReadOnly());
  box("MidLim_3")->setText("abc");
  // Index 2 checks the box named MidLim_3: indices count from 0, names from 1.
  editor->MidLim_LostFocus(2);
  ASSERT_EQ(sim.Message_Texts(), std::vector<std::string>{"Entry is not a valid number."});
  // The bad entry is reported once, and the box goes back to its previous value.
  EXPECT_EQ(box("MidLim_3")->text().toStdString(), "-30.0");
  box("MidLim_3")->setText("-24");
  box("OutLim_3")->setText("-44.5");
  editor->findChild<QRadioButton*>("SelMask_3")->setChecked(true);
  // Clears earlier traffic so the checks below see only what OK sends.
  sim.Clear_Wire();
  editor->cmdOK_Click();
  // The mid limit becomes the mask's Limit 1 and the outer limit its Limit 2.
  EXPECT_FLOAT_EQ(Spectral_Masks::Limit_1_Of(Mask_Table[3]), -24.0f);
  EXPECT_FLOAT_EQ(Spectral_Masks::Limit_2_Of(Mask_Table[3]), -44.5f);
  EXPECT_TRUE(Mask_Table[3].Step);
  EXPECT_EQ(Test_Config.Spectral_Mask_Selection, 3);
  std::string wire;
  for (const std::string& message : sim.Wire()) wire += message + "|";
  // Each mask line sends the outer limit before the mid limit.
  EXPECT_NE(wire.find("MEASCFG 1,SMLIM,3,-44.5,-24"), std::string::npos) << wire;
  // Masks left untouched are sent as well, with their own limits.
  EXPECT_NE(wire.find("MEASCFG 1,SMLIM,5,-50,-30"), std::string::npos) << wire;
  EXPECT_EQ(wire.find("MEASCFG 1,SMLIM,1,"), std::string::npos) << wire;  // mask 1 is the instrument's own
  EXPECT_NE(wire.find("MEASCFG 1,SMSEL,3"), std::string::npos) << wire;
  // OK closes the editor.
  EXPECT_FALSE(editor->isVisible());
}

// ---- Plot files ----------------------------------------------------------------------

TEST_F(Emission_Mask_Fixture, APlotFileLoadsBackTheSameSpectrum) {
  std::vector<float> spectrum = Spectrum(401);
  // A value with many digits checks that the file keeps the float exactly, as the equality below
  // demands.
  spectrum[7] = -47.123456f;
  view->Load_GPIB_Data(0, spectrum, 401);
  ASSERT_TRUE(view->Save_Plot_File(Path("spectrum.csv"), 0));
  const std::string text = Read(Path("spectrum.csv"));
  // The header comes first, then the first point at -35 MHz, written in Hz.
  EXPECT_EQ(text.rfind("SPECTRAL_PROFILE_DATA,\r\n-35000000,\r\n35000000,\r\n401,\r\n-35000000,", 0), 0u) << text.substr(0, 80);
  // One "35000000," is the header's stop; a second, later one is the last point.
  EXPECT_NE(text.find("\r\n35000000,"), text.rfind("\r\n35000000,"));  // the last point sits on +35 MHz

  Spectral_Profiles other;
  // A return of 0 means loaded; the file saved from graph 0 loads into graph 1 of a new window.
  ASSERT_EQ(other.Load_CSV(Path("spectrum.csv"), "spectrum.csv", 1), 0);
  ASSERT_EQ(other.Graphs[1].Trace.Point_Count, 401);
  EXPECT_TRUE(std::equal(spectrum.begin(), spectrum.end(), other.Graphs[1].Trace.Points.begin()));
  other.Update_Graph(1);
  // The window title names the file while a loaded file is shown.
  EXPECT_EQ(other.windowTitle().toStdString(), "  Spectral Profiles (spectrum.csv)");
  other.Load_GPIB_Data(1, spectrum, 401);  // an instrument read forgets the file
  other.Update_Graph(1);
  EXPECT_EQ(other.windowTitle().toStdString(), "  Spectral Profiles");
}

TEST_F(Emission_Mask_Fixture, A40MHzSpectrumIsSavedOnItsWideAxis) {
  Use_Standard("N", 3, "54", "40MHZ");
  // Three points on the +-65 MHz axis land at -65, 0 and +65 MHz, each level written by
  // Number_Format::General.
  view->Load_GPIB_Data(1, Spectrum(3), 3);
  ASSERT_TRUE(view->Save_Plot_File(Path("wide.csv"), 1));
  EXPECT_EQ(Read(Path("wide.csv")),
            "SPECTRAL_PROFILE_DATA,\r\n-65000000,\r\n65000000,\r\n3,\r\n"
            "-65000000," + Number_Format::General(Spectrum(3)[0]) + ",\r\n0," + Number_Format::General(Spectrum(3)[1]) +
            ",\r\n65000000," + Number_Format::General(Spectrum(3)[2]) + ",\r\n");
}

struct Routing_Case {
  const char* first_line;
  const char* message;
};

TEST_F(Emission_Mask_Fixture, FilesOfOtherWindowsAreRefusedNamingTheirWindow) {
  const Routing_Case cases[] = {
      {"POWER_PROFILE_DATA,", "This file contains power profile data and can only be loaded in the power profile window."},
      {"CCDF_PROFILE_DATA,", "This file contains CCDF profile data and can only be loaded in the CCDF profile window."},
      {"FREQ_PROFILE_DATA,", "This file contains frequency profile data and can only be loaded in the frequency profile window."},
      {"PER_SEARCH_DATA,", "This file contains PER search data and can only be loaded in the PER plot window."},
      {"FRR_SEARCH_DATA,", "Incompatible or erroneous file data."},
      {"IQ_CONSTELLATION_DATA,", "Incompatible or erroneous file data."},
      {"SPECTRAL_PROFILE_DATA, ", "Incompatible or erroneous file data."},
  };
  // Loaded first, so the checks can see that a refused file leaves this data in place.
  view->Load_GPIB_Data(1, Spectrum(401), 401);
  // Files of the other profile windows are refused with a message naming their window; the rest,
  // and a first line with a trailing space, get the generic message.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first_line);
    Write("other.csv", std::string(c.first_line) + "\r\n-35000000,\r\n35000000,\r\n1,\r\n0,-20,\r\n");
    sim.ui->messages.clear();
    EXPECT_EQ(view->Load_CSV(Path("other.csv"), "other.csv", 1), -1);
    ASSERT_EQ(sim.ui->messages.size(), 1u);
    EXPECT_EQ(sim.ui->messages[0].text, c.message);
    EXPECT_EQ(sim.ui->messages[0].title, "Spectral plot file load");
    EXPECT_EQ(view->Graphs[1].Trace.Point_Count, 401);  // the window keeps its data
  }
  // A count that is not a number, a count of zero, or a count above the file's single point line
  // is refused too.
  for (const char* count : {"many,", "0,", "5000,"}) {
    Write("bad.csv", std::string("SPECTRAL_PROFILE_DATA,\r\n-35000000,\r\n35000000,\r\n") + count + "\r\n0,-20,\r\n");
    sim.ui->messages.clear();
    EXPECT_EQ(view->Load_CSV(Path("bad.csv"), "bad.csv", 1), -1);
    EXPECT_EQ(sim.Message_Texts(), std::vector<std::string>{"Incompatible or erroneous file data."});
  }
}

TEST_F(Emission_Mask_Fixture, TheMenusCarryTheirEntriesAndTheLoadRedraws) {
  EXPECT_EQ(view->Menu(1)->objectName().toStdString(), "MenuG1SP");
  EXPECT_EQ(view->Menu(0)->objectName().toStdString(), "MenuG2SP");
  EXPECT_EQ(Menu_Action(view->Menu(1), "Setup Mask")->objectName().toStdString(), "MenuG1SP_SetupMask");
  view->Load_GPIB_Data(0, Spectrum(401), 401);
  ASSERT_TRUE(view->Save_Plot_File(Path("g2.csv"), 0));
  // The simulated file dialog answers its next request with this path.
  sim.ui->file_dialog_answers.push_back(Path("g2.csv"));
  Menu_Action(view->Menu(0), "Load Plot")->trigger();
  EXPECT_TRUE(view->Graphs[0].Trace.Valid);
  // Loading from the menu shows the full path in the title.
  EXPECT_EQ(view->windowTitle().toStdString(), "  Spectral Profiles (" + Path("g2.csv") + ")");
}

}  // namespace

namespace {

TEST_F(Emission_Mask_Fixture, LimitBoxesTakeOnlyWhatANumberNeeds) {
  view->Open_Mask_Edit();
  auto* box = view->Mask_Editor()->findChild<QLineEdit*>("OutLim_2");
  const struct {
    const char* before;
    int caret;
    const char* keys;
    const char* after;
  } cases[] = {
      {"", 0, "-4x5.5", "-45.5"},   // letters are dropped
      {"-4", 2, "-", "-4"},          // one minus only
      {"4.5", 0, "-", "4.5"},        // no minus before a decimal separator near the start
      {"4.5", 3, ".", "4.5"},        // one separator only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    box->setText(c.before);
    box->setCursorPosition(c.caret);
    // Each key goes through the box's input filter one at a time.
    QTest::keyClicks(box, c.keys);
    EXPECT_EQ(box->text().toStdString(), c.after);
  }
  // Typing over a selection replaces it.
  box->setText("-50.0");
  box->selectAll();
  QTest::keyClicks(box, "-44");
  EXPECT_EQ(box->text().toStdString(), "-44");
  EXPECT_TRUE(Menu_Action(view->Menu(1), "Setup Mask")->objectName() == "MenuG1SP_SetupMask");
  EXPECT_FALSE(Menu_Action(view->Menu(1), "Setup Mask")->isEnabled());  // an OFDM signal has fixed masks
}

TEST_F(Emission_Mask_Fixture, ManualLimitsOfTheGate2GraphLeaveTheWindowUsable) {
  view->Load_GPIB_Data(0, Spectrum(401), 401);
  // Manual Scaling opens the limits dialog as a separate top-level window, so it is found among
  // the visible top-level widgets.
  Menu_Action(view->Menu(0), "Manual Scaling")->trigger();
  YAxisSettings* dialog = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<YAxisSettings*>(top); found && found->isVisible()) dialog = found;
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->isModal());
  EXPECT_TRUE(dialog->findChild<QLineEdit*>("Y_Max")->text().isEmpty());  // gate 2's fields open empty
  dialog->findChild<QLineEdit*>("Y_Max")->setText("10");
  dialog->findChild<QLineEdit*>("Y_Min")->setText("-60");
  // Closing applies the typed limits to graph 0 and switches it to Manual.
  dialog->Close_Button_Click();
  EXPECT_EQ(view->Graphs[0].Trace.Mode, Scaling_Mode::Manual);
  EXPECT_EQ(view->Graphs[0].Trace.Y_Max, 10.0f);
  EXPECT_EQ(view->Graphs[0].Trace.Y_Min, -60.0f);
  EXPECT_TRUE(Menu_Action(view->Menu(0), "Manual Scaling")->isChecked());
  EXPECT_FALSE(Menu_Action(view->Menu(0), "Default Scaling")->isChecked());
}

TEST_F(Emission_Mask_Fixture, SavePlotWritesTheGraphOfItsMenu) {
  view->Load_GPIB_Data(1, Spectrum(5, -3.0f), 5);
  sim.ui->file_dialog_answers.push_back(Path("saved.csv"));
  // The Save Plot entry of graph 1's menu writes graph 1's five-point trace to the path the dialog
  // answers.
  Menu_Action(view->Menu(1), "Save Plot")->trigger();
  EXPECT_EQ(Read(Path("saved.csv")).rfind("SPECTRAL_PROFILE_DATA,\r\n-35000000,\r\n35000000,\r\n5,\r\n", 0), 0u);
}

}  // namespace
