/*
 * Puts a PER graph into each receiver plot window and keeps it in step with the receiver result
 * feed. Put_Graph swaps the graph in for the window's widget and ties it to label changes. The
 * search view then follows search clears and new points, and the history view follows history
 * changes. Both views enable their cursors when a run finishes. A history loaded into the graph is
 * written back into the receiver state.
 */
#include "execution/PER_Plot_Windows.h"

#include "execution/Rx_Internal.h"
#include "execution/Rx_Result_Feed.h"
#include "config/Globals.h"
#include "execution/Rx_Tests.h"
#include "views/PER_Graph.h"

#include <QMdiSubWindow>

#include <algorithm>

namespace {

using namespace KR2270CTests::Rx_Detail;

void Show_Labels(PER_Graph* graph, const Rx_Plot_Labels& labels) {
  graph->Set_Meas_Type(labels.Per);
  graph->Set_Broadcast_Note(QString::fromStdString(labels.Note), labels.Note_Shown);
}

PER_Graph* Put_Graph(QMdiSubWindow* window, PER_Graph::Kind kind, Rx_Result_Feed& results) {
  auto* graph = new PER_Graph(kind);
  graph->setAutoFillBackground(true);
  QPalette palette = graph->palette();
  palette.setColor(QPalette::Window, Qt::white);
  graph->setPalette(palette);
  QWidget* old = window->widget();
  window->setWidget(graph);
  // The window's earlier widget is deleted only after the graph has taken its place.
  delete old;
  Show_Labels(graph, Plot_Labels());
  // The graph is the context object, so this connection ends when the graph is destroyed.
  QObject::connect(&results, &Rx_Result_Feed::Labels_Changed, graph,
                   [graph](const Rx_Plot_Labels& labels) { Show_Labels(graph, labels); });
  return graph;
}

void Show_History(QMdiSubWindow* window, PER_Graph* graph, const Rx_History& history) {
  // The note covers the area while the results cannot be read back; the run's
  // passes wait for its end under it.
  if (history.Mid_Run && graph->Broadcast_Note_Shown()) return;
  // An empty history still redraws, with the given capacity and first number.
  graph->Set_History(history.Values, history.Capacity, history.First_Number());
  if (!history.Values.empty()) {
    graph->Set_Power_Level(Test_Config.PER_Fixed_Level);
    return;
  }
  if (history.Mid_Run) return;
  // A run starts: its cursors stand still until it ends, and the caption no
  // longer names a file loaded before.
  window->setWindowTitle(QString::fromStdString(Rx_State.Rx_Meas_Type + " Fixed Level"));
  graph->Disable_Cursors();
  graph->Draw_Cursors();
}

// A loaded history is the history now, as if it had just been measured.
void Take_Loaded_History(const std::vector<float>& values, int capacity) {
  Rx_Test_State& s = Rx_State;
  // Never more values than the storage holds: with a storage of 100, a file of 500 values keeps
  // its first 100.
  const auto count = static_cast<std::int16_t>(std::min<std::size_t>(values.size(), Rx_Test_State::History_Storage));
  s.PER_Time_Buffer.fill(0.0f);
  // Values start at index 1, and slot 0 stays 0 from the fill.
  std::copy_n(values.begin(), count, s.PER_Time_Buffer.begin() + 1);
  // The capacity is taken as loaded, even when it differs from the number of values kept.
  s.PER_Time_Buffer_Size = static_cast<std::int16_t>(capacity);
  s.PER_Time_Count = count;
  // The count and the measurement number both equal the number of values kept.
  s.PER_Meas_Number = count;
}

}  // namespace

void Install_PER_Plot_View(QMdiSubWindow* window, Rx_Result_Feed& results) {
  PER_Graph* graph = Put_Graph(window, PER_Graph::Kind::Search, results);
  window->setWindowTitle(QString::fromStdString(Rx_State.Rx_Meas_Type + " Sensitivity Search"));
  const auto clear = [graph](const Rx_Search_Axis& axis) {
    graph->Set_Search_Range(axis.Start, axis.Stop, axis.Threshold);
    graph->Clear_Points();
  };
  clear(Search_Axis());
  // A cleared search renames the window, resets the range and points, and freezes the cursors
  // until Run_Finished enables them again.
  QObject::connect(&results, &Rx_Result_Feed::Search_Cleared, graph, [window, graph, clear](const Rx_Search_Axis& axis) {
    window->setWindowTitle(QString::fromStdString(Rx_State.Rx_Meas_Type + " Sensitivity Search"));
    clear(axis);
    graph->Disable_Cursors();
    graph->Draw_Cursors();
  });
  QObject::connect(&results, &Rx_Result_Feed::Search_Point, graph, &PER_Graph::Add_Point);
  QObject::connect(&results, &Rx_Result_Feed::Run_Finished, graph, &PER_Graph::Enable_Cursors);
}

void Install_PER_vsTimePlot_View(QMdiSubWindow* window, Rx_Result_Feed& results) {
  PER_Graph* graph = Put_Graph(window, PER_Graph::Kind::History, results);
  window->setWindowTitle(QString::fromStdString(Rx_State.Rx_Meas_Type + " Fixed Level"));
  // Starts empty, sized to the current buffer and numbered from 1.
  graph->Set_History({}, Rx_State.PER_Time_Buffer_Size, 1);
  QObject::connect(&results, &Rx_Result_Feed::History_Changed, graph,
                   [window, graph](const Rx_History& history) { Show_History(window, graph, history); });
  QObject::connect(&results, &Rx_Result_Feed::Run_Finished, graph, &PER_Graph::Enable_Cursors);
  // There is no context object, so this connection lasts as long as the graph.
  QObject::connect(graph, &PER_Graph::History_Loaded, &Take_Loaded_History);
}
