// The EVM windows: the signal type that picks the sub-carrier layout, the axis and
// colours of each layout, the scale menus, short or missing data, and plot files.

#include "Ofdm_Fixture.h"

#include "views/Graph_Menus.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace {

struct Sig_Type_Case {
  const char* name;
  int std_index;
  const char* format;
  const char* type;
  std::int16_t previous, expected;
};

class Sig_Type : public ::testing::TestWithParam<Sig_Type_Case> {};

// The cases show how the type is chosen. Std_Index 1 gives 0 whatever the frame. With Std_Index 3,
// HT frames give 1 for 20MHZ and 40MHZU, and 2 for 40MHZ and 40MHZD. NONHT gives 2 for 40MHZD and
// 0 for 20MHZ. NONHT with 40MHZ keeps the previous type.
TEST_P(Sig_Type, FollowsTheFrameFormatAndBandwidth) {
  const Sig_Type_Case& c = GetParam();
  Test_Configuration config;
  config.Std_Index = c.std_index;
  config.N_PPDU_Format = c.format;
  config.N_PPDU_Type = c.type;
  EXPECT_EQ(Sig_Type_For(config, c.previous), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Sig_Type,
                         ::testing::Values(Sig_Type_Case{"Legacy", 1, "HTMF", "40MHZ", 2, 0},
                                           Sig_Type_Case{"Ht20", 3, "HTMF", "20MHZ", 0, 1},
                                           Sig_Type_Case{"Ht20InUpperHalf", 3, "HTGF", "40MHZU", 0, 1},
                                           Sig_Type_Case{"Ht40", 3, "HTMF", "40MHZ", 0, 2},
                                           Sig_Type_Case{"Ht40Duplicate", 3, "HTMF", "40MHZD", 0, 2},
                                           Sig_Type_Case{"NonHtDuplicate", 3, "NONHT", "40MHZD", 0, 2},
                                           Sig_Type_Case{"NonHt40KeepsType", 3, "NONHT", "40MHZ", 2, 2},
                                           Sig_Type_Case{"NonHt40KeepsLegacy", 3, "NONHT", "40MHZ", 0, 0},
                                           Sig_Type_Case{"NonHt20", 3, "NONHT", "20MHZ", 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Layout_Case {
  const char* name;
  int signal_type;
  std::vector<std::string> x_labels;
  std::vector<int> pilot_sub_carriers;
  int fft;
  int marks;
};

class EVM_Chan_Layout : public Ofdm_Fixture, public ::testing::WithParamInterface<Layout_Case> {};

// The mark counts leave out sub-carrier 0. Legacy20 has 52 marks, for -26 to 26. Ht20 has 56, for
// -28 to 28. Ht40 has 114, which is three fewer than the 117 from -58 to 58.
TEST_P(EVM_Chan_Layout, LabelsTheEdgesAndPilotsAndDrawsPilotsGreen) {
  const Layout_Case& c = GetParam();
  Use_Signal_Type(c.signal_type);
  Fill_Chan(c.fft);
  auto view = Open<frmEVMMeasChan>();
  view->redraw_graph();
  const Ofdm_Plot& plot = view->Graph()->Plot();
  EXPECT_EQ(Texts(plot.X_Labels), c.x_labels);
  ASSERT_EQ(plot.Marks.size(), static_cast<std::size_t>(c.marks));
  std::vector<int> green;
  for (const Stat_Mark& mark : plot.Marks) {
    // Pilots have green bars and all other sub-carriers blue bars. Every circle is red, and its
    // radius is 0.2 for a 128-point FFT and 0.1 otherwise.
    if (mark.Bar_Colour == QColor(0, 255, 0))
      green.push_back(Sub_Carrier_Of(static_cast<int>(mark.X), c.fft));
    else
      EXPECT_EQ(mark.Bar_Colour, QColor(0, 0, 255));
    EXPECT_EQ(mark.Circle_Colour, QColor(255, 0, 0));
    EXPECT_DOUBLE_EQ(mark.Radius, c.fft == 128 ? 0.2 : 0.1);
  }
  EXPECT_EQ(green, c.pilot_sub_carriers);
  // The null sub-carriers in the middle are left out, and the curve breaks there.
  EXPECT_EQ(Mark_At(plot, Array_Index(0, c.fft)), nullptr);
  EXPECT_EQ(plot.Curves.size(), 2u);
  // Each label stands under its sub-carrier's bar.
  const QRect area = view->Graph()->Plot_Area();
  // The leftmost label lands one X unit (area width / X_Width) in from the plot's left edge.
  const double first_x = User_To_Px_X(plot.Frame, plot.X_Labels.front().At, area.width());
  EXPECT_NEAR(first_x, area.width() / plot.Frame.X_Width, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EVM_Chan_Layout,
    ::testing::Values(
        Layout_Case{"Legacy20", 0, {"-26", "-21", "-7", "7", "21", "26"}, {-21, -7, 7, 21}, 64, 52},
        Layout_Case{"Ht20", 1, {"-28", "-21", "-7", "7", "21", "28"}, {-21, -7, 7, 21}, 64, 56},
        Layout_Case{
            "Ht40", 2, {"-58", "-53", "-25", "-11", "11", "25", "53", "58"}, {-53, -25, -11, 11, 25, 53}, 128, 114}),
    [](const auto& info) { return std::string(info.param.name); });

// The chart starts at 20%. Triggering the same entry in both windows sets both scales. Each axis
// then has 11 labels and 11 grid lines from the chosen top down to 0.0%, and only that entry is
// checked.
TEST_F(Ofdm_Fixture, ScaleEntriesSetTheTopOfTheAxisAndCheckOnlyThemselves) {
  Fill_Chan(64);
  Fill_Time(40);
  auto chan = Open<frmEVMMeasChan>();
  auto time = Open<EVMMeasurements>();
  EXPECT_EQ(chan->Graph()->Plot().Y_Labels.front().Text, "20.0%");  // the start-up scale
  struct Entry {
    const char* text;
    float scale;
    const char* top;
  };
  for (const Entry& entry :
       {Entry{"5% Scale", 5, "5.0%"}, Entry{"50% Scale", 50, "50.0%"}, Entry{"10% Scale", 10, "10.0%"}}) {
    SCOPED_TRACE(entry.text);
    Menu_Action(chan->Menu(), entry.text)->trigger();
    Menu_Action(time->Menu(), entry.text)->trigger();
    EXPECT_EQ(chan->EVM_Chan_Scale, entry.scale);
    EXPECT_EQ(time->EVM_Time_Scale, entry.scale);
    for (Ofdm_View* view : {static_cast<Ofdm_View*>(chan.get()), static_cast<Ofdm_View*>(time.get())}) {
      const Ofdm_Plot& plot = view->Graph()->Plot();
      ASSERT_EQ(plot.Y_Labels.size(), 11u);
      EXPECT_EQ(plot.Y_Labels.front().Text, entry.top);
      EXPECT_EQ(plot.Y_Labels.back().Text, "0.0%");
      EXPECT_EQ(plot.Grid_Y.size(), 11u);
      int checked = 0;
      for (const char* other : {"5% Scale", "10% Scale", "20% Scale", "50% Scale"})
        checked += Menu_Action(view->Menu(), other)->isChecked() ? 1 : 0;
      EXPECT_EQ(checked, 1);
      EXPECT_TRUE(Menu_Action(view->Menu(), entry.text)->isChecked());
    }
  }
}

TEST_F(Ofdm_Fixture, ShortOrBrokenArraysDrawWhatTheyHold) {
  // A read that failed left the high array short and a NaN in the mean.
  Fill_Chan(64);
  Ofdm_Traces.EVM_Chan_High.resize(20);
  Ofdm_Traces.EVM_Chan_Mean[10] = std::numeric_limits<float>::quiet_NaN();
  auto chan = Open<frmEVMMeasChan>();
  chan->redraw_graph();
  const Ofdm_Plot& plot = chan->Graph()->Plot();
  // Only 20 high values remain, so the mark at 40 gets NaN as its high value. A non-null grab
  // shows that painting still went through.
  EXPECT_TRUE(std::isnan(Mark_At(plot, 40)->High));
  EXPECT_FALSE(chan->grab().isNull());

  // A symbol count beyond the arrays, and none at all.
  Fill_Time(5);
  // Only 5 symbols were filled, yet a count of 9 draws 9 marks. A count of 0 draws none and the
  // label reads "0 Symbols".
  Ofdm_Traces.EVM_Symbol_Count = 9;
  auto time = Open<EVMMeasurements>();
  time->redraw_graph();
  EXPECT_EQ(time->Graph()->Plot().Marks.size(), 9u);
  EXPECT_FALSE(time->grab().isNull());
  Ofdm_Traces.EVM_Symbol_Count = 0;
  time->redraw_graph();
  EXPECT_TRUE(time->Graph()->Plot().Marks.empty());
  EXPECT_EQ(time->Symbol_Count_Label()->text().toStdString(), "0 Symbols");
}

TEST_F(Ofdm_Fixture, EvmPlotFilesLoadBackWhatWasSaved) {
  Use_Signal_Type(2);
  Fill_Chan(128, 4.25f);
  Ofdm_Traces.EVM_Chan_Mean[7] = 12.5f;
  Fill_Time(37);
  auto chan = Open<frmEVMMeasChan>();
  auto time = Open<EVMMeasurements>();
  ASSERT_TRUE(chan->Save_Plot_File(File_Path("chan.csv")));
  ASSERT_TRUE(time->Save_Plot_File(File_Path("time.csv")));
  const Ofdm_Trace_Tables saved = Ofdm_Traces;
  // Clearing the tables shows that the reload, not leftover data, supplies the values that are
  // compared.
  Ofdm_Traces = Ofdm_Trace_Tables{};
  EXPECT_EQ(chan->Load_CSV(File_Path("chan.csv")), 0);
  EXPECT_EQ(time->Load_CSV(File_Path("time.csv")), 0);
  EXPECT_EQ(Ofdm_Traces.EVM_Chan_Mean, saved.EVM_Chan_Mean);
  EXPECT_EQ(Ofdm_Traces.EVM_Chan_Low, saved.EVM_Chan_Low);
  EXPECT_EQ(Ofdm_Traces.EVM_Symbol_Count, 37);
  EXPECT_EQ(Ofdm_Traces.EVM_Time_High, saved.EVM_Time_High);
  EXPECT_TRUE(sim.Message_Texts().empty());

  QFile file(QString::fromStdString(File_Path("time.csv")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The symbol file starts with EVMTIME, then the count line, then one line of three values per
  // symbol.
  EXPECT_TRUE(file.readAll().startsWith("EVMTIME,\r\n37,\r\n2.25,3.75,1.25,\r\n"));
}

TEST_F(Ofdm_Fixture, SymbolFilesReadTheirCountLineAndStopWhereTheyEnd) {
  auto time = Open<EVMMeasurements>();
  time->Load_Plot_File(Write_File("three.csv", "EVMTIME,\r\n3,\r\n1.5,2.5,0.5,\r\n2,3,1,\r\n2.5,3.5,1.5,\r\n"));
  EXPECT_EQ(Ofdm_Traces.EVM_Symbol_Count, 3);
  EXPECT_EQ(time->Symbol_Count_Label()->text().toStdString(), "3 Symbols");
  EXPECT_EQ(time->Graph()->Plot().Marks.size(), 3u);
  // The file holds three symbols. Index 3 holds the mean of the third symbol line, 2.5, so the
  // first symbol is stored at index 1.
  EXPECT_FLOAT_EQ(Ofdm_Traces.EVM_Time_Mean[3], 2.5f);

  // Cut short: the symbols it holds are shown, not old ones after them.
  time->Load_Plot_File(Write_File("short.csv", "EVMTIME,\r\n5,\r\n1,2,0,\r\n4,5,3,\r\n"));
  // The header claims 5 symbols but only 2 lines follow, so the count becomes 2.
  EXPECT_EQ(Ofdm_Traces.EVM_Symbol_Count, 2);
  EXPECT_EQ(time->Symbol_Count_Label()->text().toStdString(), "2 Symbols");
}

struct Refusal_Case {
  const char* name;
  int window;  // 0 sub-carrier, 1 symbol, 2 flatness
  const char* first_line;
  const char* message;
};

class Plot_File_Refusal : public Ofdm_Fixture, public ::testing::WithParamInterface<Refusal_Case> {};

// A file of the wrong kind, including one with an empty first line, gives one Warning titled "Load
// CSV File" and leaves all three tables as they were.
TEST_P(Plot_File_Refusal, NamesTheWindowAndKeepsTheData) {
  const Refusal_Case& c = GetParam();
  Fill_Chan(64);
  Fill_Time(4);
  Fill_Flatness(64);
  const Ofdm_Trace_Tables before = Ofdm_Traces;
  const std::string path = Write_File("foreign.csv", std::string(c.first_line) + "\r\n1,2,3,\r\n");
  std::unique_ptr<Ofdm_View> view;
  if (c.window == 0) view = Open<frmEVMMeasChan>();
  if (c.window == 1) view = Open<EVMMeasurements>();
  if (c.window == 2) view = Open<frmFlatness>();
  view->Load_Plot_File(path);
  ASSERT_EQ(sim.ui->messages.size(), 1u);
  EXPECT_EQ(sim.ui->messages[0].text, c.message);
  EXPECT_EQ(sim.ui->messages[0].title, "Load CSV File");
  EXPECT_EQ(sim.ui->messages[0].icon, Msg_Icon::Warning);
  EXPECT_EQ(Ofdm_Traces.EVM_Chan_Mean, before.EVM_Chan_Mean);
  EXPECT_EQ(Ofdm_Traces.EVM_Symbol_Count, before.EVM_Symbol_Count);
  EXPECT_EQ(Ofdm_Traces.Flatness_Mean, before.Flatness_Mean);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Plot_File_Refusal,
    ::testing::Values(
        Refusal_Case{"PowerIntoSubCarrier", 0, "POWER_PROFILE_DATA,", "This is not an EVM vs Sub-Carrier data file"},
        Refusal_Case{"SymbolIntoSubCarrier", 0, "EVMTIME,", "This is not an EVM vs Sub-Carrier data file"},
        Refusal_Case{"ConstellationIntoSymbol", 1, "IQ_CONSTELLATION_DATA,", "This is not an EVM vs Symbol data file"},
        Refusal_Case{"SubCarrierIntoFlatness", 2, "EVMCHAN,", "This is not a Spectral Flatness Results data file"},
        Refusal_Case{"EmptyIntoFlatness", 2, "", "This is not a Spectral Flatness Results data file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ofdm_Fixture, ABadLineKeepsWhatWasReadBeforeIt) {
  Fill_Chan(64, 9.0f);
  auto chan = Open<frmEVMMeasChan>();
  // A first line that only contains EVMCHAN is accepted, and its first data line lands at index 1.
  // The "x" on the next line makes the load return -1 without a message. Index 2 keeps its old
  // 9.0, so the bad line is not taken in part.
  EXPECT_EQ(chan->Load_CSV(Write_File("bad.csv", "xx EVMCHAN, yy\r\n1,2,0.5,\r\n1.5,2.5,x,\r\n")), -1);
  EXPECT_FLOAT_EQ(Ofdm_Traces.EVM_Chan_Mean[1], 1.0f);
  EXPECT_FLOAT_EQ(Ofdm_Traces.EVM_Chan_Mean[2], 9.0f);  // the bad line is not half taken
  EXPECT_FLOAT_EQ(Ofdm_Traces.EVM_Chan_Mean[3], 9.0f);
  EXPECT_TRUE(sim.Message_Texts().empty());
}

}  // namespace
