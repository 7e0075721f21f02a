// The CCDF window with curves read from the simulated instrument, at common window
// sizes: tables inside the window and apart, the curve on the graph. With
// QUORVEL_PICTURE_DIR set the renders are saved there as PNG for a look.

#include "CCDF_Fixture.h"

#include "link/GPIB_utils.h"


#include <chrono>

namespace {

struct Render_Case {
  const char* name;
  int width, height;
};

class CCDF_Render : public CCDF_Fixture, public ::testing::WithParamInterface<Render_Case> {};

TEST_P(CCDF_Render, CurvesFitTheWindow) {
  using namespace std::chrono_literals;
  sim.Connect(Link_Path::Gpib488);
  Test_Config.Window_Shown[1] = true;
  view->resize(GetParam().width, GetParam().height);
  QApplication::processEvents();
  view->Power_Distribution = {"8.53", "8.61"};
  for (int graph : {0, 1}) {
    view->Show_Graph(graph);
    std::vector<float> values;
    int count = 0;
    ASSERT_EQ(GPIB_utils::Read_Binary_Profile(graph == 1 ? "CCDF1" : "CCDF2", "MEAN", values, count, 20s),
              Query_Result::Ok);
    view->Load_GPIB_Data(graph, values, count);
    view->Update_Graph(graph);
    const QRect page = view->Marker_Table(graph)->parentWidget()->rect();
    const QRect marker = view->Marker_Table(graph)->geometry();
    const QRect results = view->CSupVal(graph)->geometry();
    EXPECT_TRUE(page.contains(marker));
    EXPECT_TRUE(page.contains(results));
    EXPECT_FALSE(marker.intersects(results));
    EXPECT_LE(view->Graph(graph)->geometry().bottom(), std::min(marker.top(), results.top()));
    const QImage image = view->grab().toImage();
    EXPECT_GT(Pixels_Of(image, QColor(255, 0, 0)), 50);
    Save_Picture(image, QString("ccdf_graph%1_%2").arg(graph).arg(GetParam().name));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CCDF_Render,
                         ::testing::Values(Render_Case{"third_of_1080p", 1500, 330},
                                           Render_Case{"half_of_1080p", 1500, 500},
                                           Render_Case{"small", 760, 280}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
