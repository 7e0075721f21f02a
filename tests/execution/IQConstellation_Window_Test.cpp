// The constellation window on the main window, behind a real transmitter cycle
// against the simulated instrument's own measurement: the points it reads, the
// numbers it decodes, and an analysis without EVM.
//
// With IQ_PNG_DIR set, the window is also written as PNG files at the sizes users
// see it (a third and a half of a full-HD main window's height, and a small one).

#include "tests/execution/Tx_Fixture.h"

#include "config/KR2270CSettings.h"
#include "config/Remote_Tab.h"
#include "config/System_Utilities_Page.h"
#include "views/IQConstellation.h"
#include "views/IQ_Graph.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <algorithm>

namespace {

class IQ_Window_On_Simulator : public Tx_Live_Test {
 protected:
  void SetUp() override {
    Tx_Live_Test::SetUp();
    sim.Instrument().Faults().reply_delay_ms = 150;
  }

  // The record and the instrument on 802.11b at 11 Mbit/s or 802.11g at 54 Mbit/s,
  // with the constellation alone in the window slots.
  IQConstellation& Measure(bool dsss, const char* dsss_rate = "11") {
    const char* standard = dsss ? "B" : "G";
    const char* rate = dsss ? dsss_rate : "54";
    Test_Config.WLAN_Std_Code = standard;
    Test_Config.Std_Index = dsss ? 0 : 1;
    Test_Config.Data_Rate = rate;
    KR2270CSettings::Set_WLAN_Std(standard);
    KR2270CSettings::Set_Data_Rate(rate);
    KR2270CSettings::Get_Data_Rate();
    Panel().Fill_Channel_And_Window_Lists(true);
    Show_Windows({5, -1, -1});
    QMdiSubWindow* window = form->Result_Window(5);
    window->show();
    Run_Once();
    auto* view = window->findChild<IQConstellation*>();
    EXPECT_NE(view, nullptr);
    return *view;
  }

  static std::string Text(const IQConstellation& view, const char* name) {
    return view.findChild<QLineEdit*>(name)->text().toStdString();
  }

  static void Save_Pictures(IQConstellation& view, const char* signal) {
    const QByteArray folder = qgetenv("IQ_PNG_DIR");
    if (folder.isEmpty()) return;
    QWidget* window = view.Capture_Window();
    const struct {
      QSize size;
      const char* name;
    } sizes[] = {{{1580, 333}, "third"}, {{1580, 500}, "half"}, {{760, 300}, "small"}};
    for (const auto& s : sizes) {
      window->resize(s.size);
      QApplication::processEvents();
      window->grab().save(QString("%1/iq_%2_%3.png").arg(QString(folder), signal, s.name));
    }
  }
};

TEST_F(IQ_Window_On_Simulator, AnOfdmMeasurementShowsItsSymbolsAndNumbers) {
  IQConstellation& view = Measure(false);
  for (const auto& m : Ui_Script().messages) ADD_FAILURE() << m.title << ": " << m.text;
  ASSERT_GT(IQ_Constellation.IQ_Point_Count, 0);
  const int symbols = IQ_Constellation.IQ_Point_Count / 64;
  EXPECT_EQ(view.Symbol_Label()->text().toStdString(), "Symbol: All (" + std::to_string(symbols) + ")");
  EXPECT_EQ(view.Symbol_Bar()->maximum(), symbols);
  const auto& dots = view.Graph1()->Points();
  EXPECT_EQ(dots.size(), static_cast<std::size_t>(symbols) * 52);  // 48 data and 4 pilot sub-carriers
  EXPECT_EQ(std::count_if(dots.begin(), dots.end(),
                          [](const IQ_Math::Dot& dot) { return dot.Colour == IQ_Math::Dot_Colour::Green; }),
            symbols * 4);
  EXPECT_EQ(view.findChild<QLabel*>("lblModType")->text().toStdString(), "64 QAM");
  EXPECT_EQ(Text(view, "txtEvmAvg_0"), Tx_Readouts.txtEvmAvg[0]);
  EXPECT_EQ(Text(view, "txtFreqOffset"), Tx_Readouts.txtFreqOffset);
  EXPECT_EQ(Text(view, "txtClockHz"), Tx_Readouts.txtClockHz);
  EXPECT_FALSE(Tx_Readouts.txtEvmAvg[0].empty() || Tx_Readouts.txtEvmAvg[0] == "Inv");
  EXPECT_EQ(view.findChild<QLabel*>("Frame8_Caption")->text().toStdString(), "Numeric Results (No Error)");
  EXPECT_EQ(view.findChild<QLabel*>("FrameClock_Title")->text().toStdString(), "Symbol Clock Error");
  Save_Pictures(view, "ofdm");
  // Connecting redraws every empty grid; the table stays for the next redraw.
  emit form->Panel()->Remote().Clear_All_Graphs_Requested();
  EXPECT_TRUE(view.Graph1()->Points().empty());
  EXPECT_EQ(view.Graph1()->Grid().Rings.size(), 66u);
  EXPECT_EQ(IQ_Constellation.IQ_Point_Count, symbols * 64);
}

TEST_F(IQ_Window_On_Simulator, ADsssMeasurementShowsItsChipsInsideTheirRings) {
  const struct {
    const char* rate;
    const char* modulation;
  } cases[] = {{"1", "BPSK"}, {"11", "QPSK"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    IQConstellation& view = Measure(true, c.rate);
    for (const auto& m : Ui_Script().messages) ADD_FAILURE() << m.title << ": " << m.text;
    ASSERT_GT(IQ_Constellation.IQ_Point_Count, 0);
    EXPECT_EQ(view.Symbol_Label()->text().toStdString(),
              "Symbol: All (" + std::to_string(IQ_Constellation.IQ_Point_Count) + ")");
    const auto& dots = view.Graph1()->Points();
    EXPECT_EQ(dots.size(), static_cast<std::size_t>(IQ_Constellation.IQ_Point_Count));
    // A few percent EVM against a 35 % limit: no chip leaves its ring.
    EXPECT_TRUE(std::none_of(dots.begin(), dots.end(),
                             [](const IQ_Math::Dot& dot) { return dot.Colour == IQ_Math::Dot_Colour::Red; }));
    EXPECT_EQ(view.findChild<QLabel*>("lblModType")->text().toStdString(), c.modulation);
    EXPECT_EQ(Text(view, "txtPhaseError"), Tx_Readouts.txtPhaseError);
    EXPECT_FALSE(Tx_Readouts.txtPhaseError.empty());
    EXPECT_EQ(view.findChild<QLabel*>("FrameClock_Title")->text().toStdString(), "Chip Clock Error");
    Save_Pictures(view, c.rate == std::string("1") ? "dsss_1" : "dsss_11");
  }
}

TEST_F(IQ_Window_On_Simulator, AnAnalysisWithoutEvmEmptiesTheGraph) {
  IQConstellation& view = Measure(false);
  ASSERT_FALSE(view.Graph1()->Points().empty());
  sim.Instrument().Faults().meas_invalid = true;
  Run_Once();
  EXPECT_EQ(IQ_Constellation.IQ_Point_Count, 0);
  EXPECT_TRUE(view.Graph1()->Points().empty());
  EXPECT_EQ(view.Symbol_Label()->text().toStdString(), "Symbol: All (0)");
  EXPECT_EQ(Text(view, "txtEvmAvg_0"), "Inv");
  EXPECT_EQ(Text(view, "txtEvmMin_1"), "Inv");
}

}  // namespace
