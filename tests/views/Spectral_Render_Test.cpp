// The spectral window as a bench engineer sees it: spectra read from the simulated
// instrument with their masks, at common window sizes. Tables stay inside the
// window and clear of each other and of the graph, whose y title stays whole; trace
// and mask are on the graph. With QUORVEL_PICTURE_DIR set the renders are saved
// there as PNG for a look.

#include "Emission_Mask_Fixture.h"

#include "config/KR2270CSettings.h"
#include "link/GPIB_utils.h"

#include <QFontMetrics>
#include <QTabWidget>

#include <chrono>

namespace {

struct Render_Case {
  const char* name;
  int width, height;
};

class Spectral_Render : public Emission_Mask_Fixture, public ::testing::WithParamInterface<Render_Case> {
 protected:
  Spectral_Render() {
    sim.Connect(Link_Path::Gpib488);
    Test_Config.Window_Shown[6] = true;
    view->resize(GetParam().width, GetParam().height);
    QApplication::processEvents();
  }

  void Read(int graph) {
    using namespace std::chrono_literals;
    std::vector<float> values;
    int count = 0;
    ASSERT_EQ(GPIB_utils::Read_Binary_Profile(graph == 1 ? "SPECTRUM1" : "SPECTRUM2", "MEAN", values, count, 20s),
              Query_Result::Ok);
    view->Load_GPIB_Data(graph, values, count);
    view->Update_Graph(graph);
  }

  void Check_And_Save(const char* what, int graph) {
    const QRect page = view->Marker_Table(graph)->parentWidget()->rect();
    const QRect marker = view->Marker_Table(graph)->geometry();
    QTableWidget* results = view->MS_Res(graph)->isHidden() ? view->CSupVal(graph) : view->MS_Res(graph);
    EXPECT_TRUE(page.contains(marker)) << what;
    EXPECT_TRUE(page.contains(results->geometry())) << what;
    EXPECT_FALSE(marker.intersects(results->geometry())) << what;
    const Gate_Graph& area = *view->Graph(graph);
    EXPECT_FALSE(area.geometry().intersects(marker)) << what;
    EXPECT_FALSE(area.geometry().intersects(results->geometry())) << what;
    // The y title, written up the graph's side, has the height to show whole.
    const Graph_Axes& axes = area.Axes();
    EXPECT_LE(QFontMetrics(axes.Title_Font.value_or(axes.Label_Font)).horizontalAdvance(axes.Y_Title), area.height())
        << what;
    const QImage image = view->grab().toImage();
    EXPECT_GT(Pixels_Of(image, QColor(255, 0, 0)), 100) << what;  // the spectrum
    if (Test_Config.Spectral_Meas_Type == 0) { EXPECT_GT(Pixels_Of(image, QColor(128, 0, 128)), 100) << what; }  // its mask
    Save_Picture(image, QString("spectral_%1_%2").arg(what, GetParam().name));
  }
};

TEST_P(Spectral_Render, SpectraUnderTheirMasksFitTheWindow) {
  view->Spectral_Results[0].Mask_Result = "PASS";
  view->Spectral_Results[0].Segment_Power = {"-41.2", "-35.0", "-28.1", "-21.3", "-21.0", "-28.4", "-34.8", "0.4"};
  view->Spectral_Results[0].Segment_Freq = {"-31.2", "-24.0", "-15.5", "-10.1", "10.2", "15.9", "24.1", "31.0"};
  Read(1);
  Check_And_Save("ofdm_gate1", 1);

  view->Show_Graph(0);
  Test_Config.Spectral_Meas_Type = 1;
  view->Spectral_Results[1].PSD = "-3.46";
  Read(0);
  Check_And_Save("psd_gate2", 0);

  Test_Config.Spectral_Meas_Type = 0;
  Test_Config.WLAN_Std_Code = "B";
  Test_Config.Std_Index = 0;
  Test_Config.Data_Rate = "11";
  KR2270CSettings::Set_WLAN_Std("B");
  KR2270CSettings::Set_Data_Rate("11");
  view->Show_Graph(1);
  Read(1);
  Check_And_Save("dsss_gate1", 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Spectral_Render,
                         ::testing::Values(Render_Case{"third_of_1080p", 1500, 330},
                                           Render_Case{"half_of_1080p", 1500, 500},
                                           Render_Case{"small", 760, 280},
                                           Render_Case{"third_of_768", 810, 195},
                                           Render_Case{"third_of_720", 730, 180}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
