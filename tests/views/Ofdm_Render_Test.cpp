// The EVM and flatness windows as a bench engineer sees them: traces read from the
// simulated instrument the way the transmitter cycle reads them, for a legacy
// 20 MHz and an HT 40 MHz signal, at common window sizes. Labels must stay inside
// the window and clear of each other. With QUORVEL_PICTURE_DIR set the renders are
// saved there as PNG for a look.

#include "Ofdm_Fixture.h"

#include "config/KR2270CSettings.h"
#include "link/GPIB_utils.h"
#include "link/Trace_Tables.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>

namespace {

struct Render_Case {
  const char* name;
  int width, height;
  bool ht40;
};

class Ofdm_Render : public Ofdm_Fixture, public ::testing::WithParamInterface<Render_Case> {
 protected:
  Ofdm_Render() {
    sim.Connect(Link_Path::Gpib488);
    Register_Ofdm_Channel_Layout();
    const bool ht40 = GetParam().ht40;
    Use_Signal_Type(ht40 ? 2 : -1);
    KR2270CSettings::Set_WLAN_Std(Test_Config.WLAN_Std_Code);
    if (ht40) {
      KR2270CSettings::Set_N_PPDU_Format("HTMF");
      KR2270CSettings::Set_N_PPDU_Type("40MHZ");
    } else {
      KR2270CSettings::Set_Data_Rate("54");
    }
    using namespace std::chrono_literals;
    // Flatness first: its read does not ask for the signal type by itself.
    GPIB_utils::Read_Flatness_Profiles(20s);
    GPIB_utils::Read_EVM_Channel_Profiles(20s);
    GPIB_utils::Read_EVM_Time_Profiles(20s);
  }
  ~Ofdm_Render() override { Use_Ofdm_Channel_Layout(nullptr); }

  // Tick labels must not run into each other or out of the window.
  static void Check_Labels(Ofdm_View& view) {
    const Ofdm_Graph& graph = *view.Graph();
    const QFontMetrics metrics(graph.Axes().Label_Font);
    double last_right = -1e9;
    for (const Axis_Tick& tick : graph.Axes().X) {
      const double width = metrics.horizontalAdvance(QString::fromStdString(tick.Text));
      const double left = graph.Plot_Area().left() + tick.Position - width / 2;
      EXPECT_GT(left, last_right) << tick.Text;
      EXPECT_GE(left, 0.0) << tick.Text;
      EXPECT_LE(left + width, graph.width()) << tick.Text;
      last_right = left + width;
    }
    const int label_bottom = graph.Plot_Area().bottom() + metrics.height() + 5;
    EXPECT_LE(label_bottom, graph.height());
    double last_bottom = -1e9;
    for (const Axis_Tick& tick : graph.Axes().Y) {
      const double top = graph.Plot_Area().top() + tick.Position - metrics.height() / 2.0;
      EXPECT_GE(top, 0.0) << tick.Text;
      EXPECT_GT(top, last_bottom - 1) << tick.Text;
      last_bottom = top + metrics.height();
    }
  }

  void Check_And_Save(Ofdm_View& view, const char* what) {
    Check_Labels(view);
    const QImage image = view.grab().toImage();
    EXPECT_FALSE(image.isNull());
    const QByteArray folder = qgetenv("QUORVEL_PICTURE_DIR");
    if (folder.isEmpty()) return;
    QDir().mkpath(QString::fromUtf8(folder));
    const QString name = QString("%1/%2_%3.png").arg(QString::fromUtf8(folder), what, GetParam().name);
    EXPECT_TRUE(image.save(name));
  }
};

TEST_P(Ofdm_Render, InstrumentTracesFitTheWindow) {
  const int width = GetParam().width, height = GetParam().height;
  auto chan = Open<frmEVMMeasChan>(width, height);
  chan->Set_Warning("Signal under range.");
  chan->redraw_graph();
  EXPECT_GT(chan->Graph()->Plot().Marks.size(), 50u);
  Check_And_Save(*chan, "evm_chan");

  auto time = Open<EVMMeasurements>(width, height);
  time->redraw_graph();
  EXPECT_GT(Ofdm_Traces.EVM_Symbol_Count, 0);
  const QRect count_label = time->Symbol_Count_Label()->geometry();
  EXPECT_TRUE(time->rect().contains(count_label));
  EXPECT_GT(count_label.top(), time->Graph()->Plot_Area().bottom());
  Check_And_Save(*time, "evm_time");

  // The reads took as many points as the signal's layout has, the flatness read too.
  const std::size_t points = GetParam().ht40 ? 129 : 65;
  EXPECT_EQ(Ofdm_Traces.EVM_Chan_Mean.size(), points);
  EXPECT_EQ(Ofdm_Traces.Flatness_Mean.size(), points);
  EXPECT_EQ(Ofdm_Traces.Flatness_Low.size(), points);

  // Tighter limits than the instrument's show failing sub-carriers too.
  Test_Config.Flatness_Limits = {0.4f, -1.0f, -0.3f};
  auto flatness = Open<frmFlatness>(width, height);
  flatness->Show_Verdict({"FAIL", "#FF0000", true});
  flatness->redraw_graph();
  const QRect verdict = flatness->Verdict_Label()->geometry();
  EXPECT_TRUE(flatness->Graph()->Plot_Area().contains(verdict));
  Check_And_Save(*flatness, "flatness");
}

INSTANTIATE_TEST_SUITE_P(Sizes, Ofdm_Render,
                         ::testing::Values(Render_Case{"third_of_1080p", 1500, 300, false},
                                           Render_Case{"half_of_1080p_ht40", 1500, 450, true},
                                           Render_Case{"small", 760, 260, false},
                                           Render_Case{"small_ht40", 760, 260, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
