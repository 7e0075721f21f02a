// The redraw of the power profile at 1920 x 1080 that each measurement cycle causes
// (3400-point max-min band, both gates, both markers, the tables: new results, then
// the paint the window system asks for) against filling the same area with one colour
// in the same run: a redraw on every cycle must stay cheap next to the cheapest thing
// a window can paint.

#include "bench/support/Bench_Timing.h"
#include "config/Globals.h"
#include "simulator/model/Signal_Model.h"
#include "views/PowProfile.h"
#include "views/PowProfile_Graph.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr double Goal = 10.0;
constexpr QSize Screen{1920, 1080};

struct Paint_Counter : QObject {
  explicit Paint_Counter(QObject* watched) { watched->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    count += event->type() == QEvent::Paint;
    return false;
  }
  int count = 0;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);

  // Opened without an instrument, the window takes the default capture window
  // (-0.1 .. 0.4 ms) and spreads both gates over it.
  App.Operating_Mode = 2;
  Test_Config.PP_Max_Min = true;
  PowProfile view;
  view.resize(Screen);
  view.show();
  QApplication::processEvents();
  const auto setup = Signal_Model::Setup_For_Standard('G');
  const auto high = Signal_Model::Power_Profile(setup, Signal_Model::Statistic::High);
  const auto low = Signal_Model::Power_Profile(setup, Signal_Model::Statistic::Low);
  view.PP_Load_GPIB_Data(0, high, static_cast<int>(high.size()));
  view.PP_Load_GPIB_Data(1, low, static_cast<int>(low.size()));
  view.Update_PP();
  if (!view.Max_Min_Shown() || view.Traces[0].Point_Count != 3400) {
    std::printf("the max-min profile did not load\n");
    return 1;
  }

  QImage image(view.size() * view.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(view.devicePixelRatioF());
  const auto redraw = [&] {
    view.Update_PP();
    QApplication::processEvents();
  };
  // A redraw that paints nothing would measure nothing.
  Paint_Counter graph_paints(view.Graph());
  redraw();
  if (graph_paints.count == 0) {
    bench::Report_Unmeasured("Power profile redraw, 3400-point max-min band at 1920x1080", "the graph was not painted");
    return 1;
  }
  const auto fill = [&] {
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(0, 0), view.size()), Qt::white);
  };
  bench::Report_Goal("Power profile redraw, 3400-point max-min band at 1920x1080", bench::Compare(redraw, fill, 31),
                     "one-colour fill of the same area", Goal);
  return 0;
}
