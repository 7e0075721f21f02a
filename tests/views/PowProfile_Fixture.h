#pragma once
// A power profile window over the in-process simulated instrument, with fresh
// process-wide records: the capture window -0.1 .. 0.4 ms and gates at a tenth,
// four, six and nine tenths of it, as a simulated start would give.

#include "config/Globals.h"
#include "config/Graph_Requests.h"
#include "config/TestSetupForm.h"
#include "link/GPIB_utils.h"
#include "link/Link_State.h"
#include "tests/support/Sim_Link_Fixture.h"
#include "views/PowProfile.h"
#include "views/PowProfile_Graph.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

class PowProfile_Fixture : public ::testing::Test {
 protected:
  PowProfile_Fixture() {
    Test_Config = Test_Configuration{};
    App = App_State{};
    Zooming::Zoom = Zooming::Zoom_State{};
    ::Run = Run_Control{};
    // Opened in simulation mode, the window takes the panel's default capture
    // window and spreads the gates over it; the tests then run live.
    App.Operating_Mode = 2;
    view = std::make_unique<PowProfile>();
    App.Operating_Mode = 1;
    // The view's requests are carried out as the program does.
    QObject::connect(view.get(), &PowProfile::Gate_Requested, &Graph_Requests::Set_Gate);
    QObject::connect(view.get(), &PowProfile::Capture_Requested, &Graph_Requests::Capture_Power_Profile);
    view->resize(900, 420);
    view->show();
    QApplication::processEvents();
  }
  ~PowProfile_Fixture() override {
    view.reset();
    Test_Config = Test_Configuration{};
    App = App_State{};
  }

  // A burst of `n` points: noise, a flat top at `top` dBm, noise again.
  static std::vector<float> Burst(int n, float top = -8.0f, float floor = -52.0f) {
    std::vector<float> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const bool on = i > n / 5 && i < 3 * n / 4;
      values[static_cast<std::size_t>(i)] =
          on ? top + 0.37f * static_cast<float>(std::sin(i * 0.7)) : floor + static_cast<float>(std::sin(i * 1.3));
    }
    return values;
  }

  // One transmitter cycle's hand-over as the cycle makes it: the instrument's
  // profile (both traces in max-min display), then a redraw after each.
  void Read_Profile_From_Instrument() {
    using namespace std::chrono_literals;
    view->Reset_Plot_Data();
    const bool band = Test_Config.PP_Max_Min;
    const char* kinds[] = {band ? "HIGH" : "MEAN", "LOW"};
    for (int trace = 0; trace < (band ? 2 : 1); ++trace) {
      std::vector<float> values;
      int count = 0;
      ASSERT_EQ(GPIB_utils::Read_Binary_Profile("POWER", kinds[trace], values, count, 20s), Query_Result::Ok);
      view->PP_Load_GPIB_Data(trace, values, count);
      view->Update_PP();
    }
  }

  // Connected over GPIB; a zoom runs one cycle as the transmitter test would.
  void Connect_With_Cycle() {
    sim.Connect(Link_Path::Gpib488);
    QObject::connect(view.get(), &PowProfile::Run_Once_Requested, view.get(), [this] {
      view->Apply_Zoom_Request();
      Read_Profile_From_Instrument();
      view->Place_Markers_After_Zoom();
    });
  }

  void Mouse(QEvent::Type type, double area_x, Qt::MouseButton button = Qt::NoButton) {
    PowProfile_Graph* graph = view->Graph();
    const QPointF at(graph->Plot_Area().left() + area_x, graph->Plot_Area().center().y());
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, graph->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(graph, &event);
  }

  // Grabs line `line` where it stands and lets it go at `to`.
  void Drag(int line, double to) {
    const double from = view->Graph()->Lines()[line].X;
    Mouse(QEvent::MouseMove, from);
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton);
  }

  std::string Cell(QTableWidget* grid, int row, int column) { return grid->item(row, column)->text().toStdString(); }

  Sim_Link sim;
  std::unique_ptr<PowProfile> view;
};
