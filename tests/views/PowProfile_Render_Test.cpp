// The power profile as a bench engineer sees it: live data from the simulated
// instrument, a max-min band and a zoomed window, at common window sizes. The
// tables must stay inside the window and clear of each other. With
// QUORVEL_PICTURE_DIR set the renders are saved there as PNG for a look.

#include "PowProfile_Fixture.h"

#include <QDir>
#include <QImage>

namespace {

struct Render_Case {
  const char* name;
  int width, height;
};

class PowProfile_Render : public PowProfile_Fixture, public ::testing::WithParamInterface<Render_Case> {
 protected:
  PowProfile_Render() {
    Connect_With_Cycle();
    view->resize(GetParam().width, GetParam().height);
    QApplication::processEvents();
  }

  void Check_And_Save(const char* what) {
    const QRect power = view->Power_Table()->geometry();
    const QRect marker = view->Marker_Table()->geometry();
    EXPECT_TRUE(view->rect().contains(power)) << what;
    EXPECT_TRUE(view->rect().contains(marker)) << what;
    EXPECT_FALSE(power.intersects(marker)) << what;
    EXPECT_LE(view->Graph()->geometry().bottom(), power.top()) << what;
    const QImage image = view->grab().toImage();
    EXPECT_FALSE(image.isNull());
    const QByteArray folder = qgetenv("QUORVEL_PICTURE_DIR");
    if (folder.isEmpty()) return;
    QDir().mkpath(QString::fromUtf8(folder));
    const QString name = QString("%1/pp_%2_%3.png").arg(QString::fromUtf8(folder), what, GetParam().name);
    EXPECT_TRUE(image.save(name));
  }
};

TEST_P(PowProfile_Render, LiveMaxMinAndZoomedProfilesFitTheWindow) {
  Read_Profile_From_Instrument();
  view->Gate_Results[0] = {"12.31", "9.87", "12.31", "-40.20", "1.52", "1.87"};
  view->Update_PP();
  Check_And_Save("live");

  Test_Config.PP_Max_Min = true;
  Read_Profile_From_Instrument();
  Check_And_Save("maxmin");

  Test_Config.PP_Max_Min = false;
  view->Update_Cursor1_From_Time(0.08f);
  view->Update_Cursor2_From_Time(0.14f);
  view->Zoom(1);
  view->Update_Cursor1_From_Time(Test_Config.Profile_Start + 0.01f);
  view->Update_Cursor2_From_Time(Test_Config.Profile_Start + 0.04f);
  Check_And_Save("zoomed");
}

INSTANTIATE_TEST_SUITE_P(Sizes, PowProfile_Render,
                         ::testing::Values(Render_Case{"third_of_1080p", 1500, 300},
                                           Render_Case{"half_of_1080p", 1500, 450},
                                           Render_Case{"small", 760, 260}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
