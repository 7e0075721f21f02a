#include "execution/PER_Plot_Windows.h"

#include "config/Globals.h"
#include "config/Settings_Display.h"
#include "execution/Rx_Tests.h"
#include "views/PER_Graph.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace {

// The receiver results cannot be read from the instrument with broadcast packets
// or in direct mode.
bool Note_Wanted() { return !Shown_Settings().Rx_Unicast_Chosen() || Test_Config.Test_Mode == "DIRECT"; }

PER_Graph* Put_Graph(QMdiSubWindow* window, PER_Graph::Kind kind) {
  auto* graph = new PER_Graph(kind);
  graph->setAutoFillBackground(true);
  QPalette palette = graph->palette();
  palette.setColor(QPalette::Window, Qt::white);
  graph->setPalette(palette);
  QWidget* old = window->widget();
  window->setWidget(graph);
  delete old;
  graph->Set_Meas_Type(Rx_State.Rx_Is_PER);
  return graph;
}

void Follow_Meas_Type(PER_Graph* graph) {
  graph->Set_Meas_Type(Rx_State.Rx_Is_PER);
  graph->Set_Broadcast_Note(QString::fromStdString(KR2270CTests::Rx_Broadcast_Note()), Note_Wanted());
}

std::vector<float> History() {
  const Rx_Test_State& s = Rx_State;
  return {s.PER_Time_Buffer.begin() + 1, s.PER_Time_Buffer.begin() + 1 + std::max<int>(0, s.PER_Time_Count)};
}

}  // namespace

void Install_PER_Plot_View(QMdiSubWindow* window) {
  QPointer<PER_Graph> graph = Put_Graph(window, PER_Graph::Kind::Search);
  window->setWindowTitle(QString::fromStdString(Rx_State.Rx_Meas_Type + " Sensitivity Search"));
  auto setup = [graph] {
    if (!graph) return;
    graph->Set_Search_Range(Test_Config.PER_Search_Start, Test_Config.PER_Search_Stop,
                            Test_Config.PER_Search_Threshold);
    graph->Clear_Points();
    Follow_Meas_Type(graph);
  };
  setup();
  auto previous_setup = Rx_View_Hooks.Setup_PER_Plot;
  Rx_View_Hooks.Setup_PER_Plot = [previous_setup, setup] {
    previous_setup();
    setup();
  };
  Rx_View_Hooks.PER_Plot_Val = [graph](float level, float value) {
    if (graph) graph->Add_Point(level, value);
  };
}

void Install_PER_vsTimePlot_View(QMdiSubWindow* window) {
  QPointer<PER_Graph> graph = Put_Graph(window, PER_Graph::Kind::History);
  window->setWindowTitle(QString::fromStdString(Rx_State.Rx_Meas_Type + " Fixed Level"));
  auto setup = [graph] {
    if (!graph) return;
    graph->Set_History({}, Rx_State.PER_Time_Buffer_Size);
    Follow_Meas_Type(graph);
  };
  setup();
  auto previous_setup = Rx_View_Hooks.Setup_PER_vsTimePlot;
  Rx_View_Hooks.Setup_PER_vsTimePlot = [previous_setup, setup] {
    previous_setup();
    setup();
  };
  const auto redraw = [graph] {
    if (graph) graph->Set_History(History(), Rx_State.PER_Time_Buffer_Size);
  };
  Rx_View_Hooks.PER_vsTime_Redraw = redraw;
  // The single run's only result is drawn when the run ends.
  Rx_View_Hooks.PER_vsTime_Enable_Cursors = redraw;
  Rx_View_Hooks.PER_vsTime_Broadcast_Note_Shown = [graph] { return graph && graph->Broadcast_Note_Shown(); };
}
