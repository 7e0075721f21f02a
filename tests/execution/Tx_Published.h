#pragma once
// Every result the transmitter cycle publishes while the recorder lives, and what
// the windows would make of them: the last text of each warning label, the graph
// updates and redraws in order, the samples asked for.

#include "execution/Tx_Cycle_Publisher.h"

#include <QObject>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class Tx_Published {
 public:
  Tx_Published() {
    connection_ = QObject::connect(&Tx_Publisher(), &Tx_Cycle_Publisher::Published,
                                   [this](const Tx_Cycle_Result& result) { results.push_back(result); });
  }
  ~Tx_Published() { QObject::disconnect(connection_); }
  Tx_Published(const Tx_Published&) = delete;
  Tx_Published& operator=(const Tx_Published&) = delete;

  // The label's text after the last warning for it; "" when there was none.
  std::string Warning(Window_Type window, int label) const {
    std::string text;
    for (const Tx_Cycle_Result& result : results)
      result.For_Warnings(window, [&](int shown, const std::string& said) {
        if (shown == label) text = said;
      });
    return text;
  }
  bool Any_Warning() const {
    return std::any_of(results.begin(), results.end(), [](const Tx_Cycle_Result& r) { return !r.Warnings.empty(); });
  }

  using Update_Of = std::optional<Tx_Graph_Update> Tx_Cycle_Result::*;
  // The updates of one graph (&Tx_Cycle_Result::Power_Profile, ::Spectral or ::CCDF), in order.
  std::vector<Tx_Graph_Update> Updates(Update_Of graph) const {
    std::vector<Tx_Graph_Update> updates;
    for (const Tx_Cycle_Result& result : results)
      if (const auto& update = result.*graph) updates.push_back(*update);
    return updates;
  }
  // Those that brought a trace for trace or graph `index`.
  int Updates_With_Trace(Update_Of graph, int index) const {
    const auto updates = Updates(graph);
    return static_cast<int>(std::count_if(updates.begin(), updates.end(), [index](const Tx_Graph_Update& u) {
      return u.Index == index && u.Trace && u.Trace->Count > 0;
    }));
  }

  int Redraws(Window_Type window) const {
    return static_cast<int>(
        std::count_if(results.begin(), results.end(), [window](const Tx_Cycle_Result& r) { return r.Redraws(window); }));
  }
  std::vector<Window_Type> Redrawn() const {
    std::vector<Window_Type> all;
    for (const Tx_Cycle_Result& result : results) all.insert(all.end(), result.Redrawn.begin(), result.Redrawn.end());
    return all;
  }
  std::vector<Window_Type> Samples() const {
    std::vector<Window_Type> all;
    for (const Tx_Cycle_Result& result : results) all.insert(all.end(), result.Samples.begin(), result.Samples.end());
    return all;
  }

  std::vector<Tx_Cycle_Result> results;

 private:
  QMetaObject::Connection connection_;
};
