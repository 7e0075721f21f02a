/*
 * Turns each finished transmitter cycle and each receiver result row into a numbered record and
 * hands it to Keep. Keep appends the record to the log when one is open, counts it, tracks
 * failures and announces it through Recorded. Start resets the count and the failure flag and
 * reopens the log; a failed write in Keep stops recording and emits Log_Failed instead.
 */
#include "execution/Results_Recorder.h"

#include "execution/Run_Controller.h"
#include "execution/Rx_Result_Feed.h"
#include "execution/Tx_Cycle_Publisher.h"

Results_Recorder::Results_Recorder(Rx_Result_Feed& receiver_results, QObject* parent) : QObject(parent) {
  connect(&Tx_Publisher(), &Tx_Cycle_Publisher::Cycle_Finished, this, &Results_Recorder::Tx_Cycle_Finished);
  connect(&receiver_results, &Rx_Result_Feed::Result_Row, this, &Results_Recorder::Rx_Row);
}

std::string Results_Recorder::Start(const std::string& path) {
  records_ = 0;
  any_failed_ = false;
  log_.Close();
  const std::string problem = path.empty() ? std::string() : log_.Open(path);
  recording_ = problem.empty();
  return problem;
}

void Results_Recorder::Stop() {
  log_.Close();
  recording_ = false;
}

void Results_Recorder::Keep(const Result_Record& record) {
  // Without an open log (Start with an empty path), the record is still counted and announced.
  const std::string problem = log_.Is_Open() ? log_.Append(record) : std::string();
  if (!problem.empty()) {
    Stop();
    emit Log_Failed(problem);
    return;
  }
  ++records_;
  any_failed_ = any_failed_ || !record.Passed();
  emit Recorded(record);
}

void Results_Recorder::Tx_Cycle_Finished() {
  // Records are numbered from 1 since Start: after two kept records, the next cycle becomes record
  // 3.
  if (Recording()) Keep(Result_Records::Tx_Record(records_ + 1));
}

// The signal generator's levelling rows share the feed; only a receiver test's rows
// are results.
void Results_Recorder::Rx_Row(const Rx_Result_Row& row) {
  // Only kind 3 (fixed level) and kind 4 (sensitivity search) are recorded here; a transmitter
  // test (kind 1) is recorded through Tx_Cycle_Finished.
  if (!Recording() || !Run_Controller::Test_Running()) return;
  const std::int32_t kind = Run_Fields.Test_Kind;
  if (kind != 3 && kind != 4) return;
  Keep(Result_Records::Rx_Record(row, kind == 3 ? "per" : "per-search", records_ + 1));
}
