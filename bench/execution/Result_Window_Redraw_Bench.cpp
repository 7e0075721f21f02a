// The redraw a new measurement brings to each transmitter result window, filled by a
// real cycle against the in-process simulated instrument: every graph of the window
// draws its data pass again over its kept background and the window system paints
// the window. Against filling the window's area with one colour in the same loop.

#include "bench/support/Bench_Timing.h"
#include "bench/support/Live_Tx_Window.h"
#include "link/Trace_Tables.h"
#include "views/Graph_Widget.h"

#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QPainter>

#include <cstdio>
#include <string>

namespace {

constexpr int Rounds = 31;
// The most symbols the instrument analyses: the constellation then holds its most
// points, 32,000 (500 symbols of 64 carriers).
constexpr int Most_Symbols = 500;
constexpr int Most_Constellation_Points = 32000;

struct Window_Row {
  const char* name;
  Window_Type type;
  double goal;
};

// The constellation plots every point the cycle brought, as many as the instrument
// sends, and the tolerance rings, so its goal is looser.
constexpr std::array<Window_Row, 7> Windows{{
    {"power profile", Window_Type::Power_Profile, 10.0},
    {"spectral", Window_Type::Spectral, 10.0},
    {"CCDF", Window_Type::CCDF, 10.0},
    {"EVM per symbol", Window_Type::EVM_Time, 10.0},
    {"EVM per carrier", Window_Type::EVM_Chan, 10.0},
    {"flatness", Window_Type::Flatness, 10.0},
    {"IQ constellation with rings", Window_Type::IQ_Constellation, 20.0},
}};

}  // namespace

int main(int argc, char* argv[]) {
  bench::Use_Offscreen_Desktop();
  QApplication app(argc, argv);
  bench::Pin_To_Cpu(0);

  Sim_Link sim;
  MainForm form(QStringList{});
  bench::Start_Live_Tx(form, sim);
  TestSetupForm& panel = *form.Panel();

  for (const Window_Row& row : Windows) {
    const std::string name = std::string("redraw of the ") + row.name + " window";
    // The window alone in the first slot, with two others the cycle also fills.
    const Window_Type others[] = {Window_Type::Power_Profile, Window_Type::Spectral, Window_Type::CCDF};
    std::array<Window_Type, 3> slot_types{row.type};
    for (int slot = 1, next = 0; slot < 3; ++next)
      if (others[next] != row.type) slot_types[static_cast<std::size_t>(slot++)] = others[next];
    if (!bench::Show_In_Slots(panel, slot_types)) {
      bench::Report_Unmeasured(name, "the window is not offered for this signal");
      continue;
    }
    if (row.type == Window_Type::IQ_Constellation) KR2270CSettings::Set_EVM_Symbols(Most_Symbols);
    bench::Run_Once(panel);
    sim.Clear_Wire();
    QMdiSubWindow* window = form.Existing_Result_Window(Number_Of(row.type));
    const QList<Graph_Widget*> graphs = window ? window->findChildren<Graph_Widget*>() : QList<Graph_Widget*>{};
    if (graphs.isEmpty() || !window->isVisible()) {
      bench::Report_Unmeasured(name, "the window did not show a graph");
      continue;
    }
    if (row.type == Window_Type::IQ_Constellation) {
      std::printf("constellation: %d points\n", IQ_Constellation.IQ_Point_Count);
      if (IQ_Constellation.IQ_Point_Count < Most_Constellation_Points) {
        bench::Report_Unmeasured(name, "the cycle brought fewer points than the most the instrument sends");
        continue;
      }
    }

    const auto redraw = [&] {
      for (Graph_Widget* graph : graphs) graph->Data_Changed();
      QApplication::processEvents();
    };
    QImage image(window->size() * window->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(window->devicePixelRatioF());
    const auto fill = [&] {
      QPainter painter(&image);
      painter.fillRect(QRect(QPoint(0, 0), window->size()), Qt::white);
    };
    std::printf("%s: %d x %d\n", row.name, window->width(), window->height());
    bench::Report_Goal(name, bench::Compare(redraw, fill, Rounds), "one-colour fill of the same area", row.goal);
  }
  return 0;
}
