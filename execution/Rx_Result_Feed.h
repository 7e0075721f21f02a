#pragma once
// What the receiver tests hand to the windows that show their results. The tests
// publish values here once per measurement; the main window owns the feed and its
// receiver result windows connect to it when they are made, so the tests never
// reach into a table or a graph.

#include <QObject>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The measurement in force, as both plots title and annotate it.
struct Rx_Plot_Labels {
  bool Per = true;  // PER, else FRR
  // Shown over the plots while the instrument cannot read results back (broadcast
  // packets, or direct mode).
  std::string Note;
  bool Note_Shown = false;
};

// The axis of a sensitivity search: from `Start` at the left to `Stop` at the
// right, whichever is larger.
struct Rx_Search_Axis {
  float Start = -60.0f;
  float Stop = -100.0f;
  int Threshold = 95;
};

// The latest results of a fixed-level run, oldest first: slot 1 holds Values[0].
struct Rx_History {
  std::vector<float> Values;
  int Capacity = 100;
  // The running number of the measurement in the last filled slot.
  std::int32_t Meas_Number = 0;
  // A pass of a run that goes on: a plot whose note covers it may wait for the
  // run's end.
  bool Mid_Run = false;

  // The running number of the measurement in slot 1.
  std::int32_t First_Number() const;
};

// One row of the results table, each cell as shown.
struct Rx_Result_Row {
  static constexpr int Columns = 6;
  std::array<std::string, Columns> Cells;
  // The instrument could not level the output there: the level cell is marked.
  bool Level_Marked = false;
};

class Rx_Result_Feed : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 signals:
  // A new measurement type, and the start of every run (the note follows the
  // packet type and test mode, which may have changed in between).
  void Labels_Changed(const Rx_Plot_Labels& labels);
  // The results table starts over with the header of this measurement type.
  void Results_Cleared(const std::string& meas_type);
  void Result_Row(const Rx_Result_Row& row);
  // The search plot starts over empty on this axis.
  void Search_Cleared(const Rx_Search_Axis& axis);
  // One valid search result: level in dBm, result in percent.
  void Search_Point(float level, float value);
  // The fixed-level history after a pass, at the end of a run, or emptied for a
  // new one.
  void History_Changed(const Rx_History& history);
  // A receiver run ended: its plot's cursors may be moved again.
  void Run_Finished();
};
