#pragma once
// Keeps every cycle's results in the results log while it is switched on: each
// transmitter cycle that reached its end and each receiver result row of a
// running test becomes one record. Both the File menu's log and the scripted runs
// use it; they hear of each record and of a log that could not be written.

#include "execution/Result_Record.h"
#include "execution/Results_Log.h"

#include <QObject>

#include <string>

class Rx_Result_Feed;

class Results_Recorder : public QObject {
  Q_OBJECT

 public:
  // `receiver_results` is the main window's feed the receiver tests publish on.
  explicit Results_Recorder(Rx_Result_Feed& receiver_results, QObject* parent = nullptr);

  // Opens the log and starts recording; "" on success, else why not. Without a
  // path the records are only counted and told (a scripted run without a file).
  std::string Start(const std::string& path);
  void Stop();
  bool Recording() const { return recording_; }
  const std::string& Path() const { return log_.Path(); }

  // Since Start: the records written and whether any of them failed a verdict.
  int Records() const { return records_; }
  bool Any_Failed() const { return any_failed_; }

 signals:
  void Recorded(const Result_Record& record);
  // Writing failed and the log is off; `message` says why.
  void Log_Failed(const std::string& message);

 private:
  void Keep(const Result_Record& record);
  void Tx_Cycle_Finished();
  void Rx_Row(const Rx_Result_Row& row);

  Results_Log log_;
  bool recording_ = false;
  int records_ = 0;
  bool any_failed_ = false;
};
