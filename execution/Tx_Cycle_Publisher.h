#pragma once
// Where the transmitter cycle publishes its results. The result windows sit above
// the cycle: the main window connects each window it makes to these signals, with
// the window as the receiver, so a window that goes stops hearing of the cycle and
// a hidden window keeps up with it. The cycle runs on the user-interface thread,
// so every window has taken a result when Publish returns.

#include "execution/Tx_Cycle_Result.h"

#include <QObject>

class Tx_Cycle_Publisher : public QObject {
  Q_OBJECT

 public:
  void Publish(const Tx_Cycle_Result& result) { emit Published(result); }
  void Start_Cycle() { emit Cycle_Starting(); }
  void Finish_Cycle() { emit Cycle_Finished(); }

 signals:
  // Before the measurement query: a zoom asked for during the last cycle applies.
  void Cycle_Starting();
  void Published(const Tx_Cycle_Result& result);
  // After the traces: the markers a zoom moved are placed.
  void Cycle_Finished();
};

// The one publisher of the process.
Tx_Cycle_Publisher& Tx_Publisher();
