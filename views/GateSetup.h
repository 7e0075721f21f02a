#pragma once
// The gate setup dialog ("Gate Setup"): start and width of both gates in ms as the
// user sees them, relative to the trigger. OK checks both gates and requests them
// as offsets from the capture origin.

#include <QDialog>

#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

struct Gate_Entry {
  double Start = 0.0;  // ms, relative to the trigger
  double Width = 0.0;  // ms
};

// A gate the instrument can capture: it ends by 6 ms, starts no earlier than the
// pre-trigger, and has no negative width.
bool Gate_Entry_Valid(const Gate_Entry& gate, double pretrigger);

class GateSetup : public QDialog {
  Q_OBJECT

 public:
  explicit GateSetup(QWidget* parent = nullptr);

  // OK: the dialog closes only when both gates pass.
  void cmdOK_Click();

 signals:
  // Once per gate on OK: its edges as offsets (ms) from the capture origin.
  void Gate_Requested(int gate, float start, float stop);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<Gate_Entry> Read_Gate(QLineEdit* start, QLineEdit* width) const;

  QLineEdit* G1_Delay_ = nullptr;
  QLineEdit* G1_Width_ = nullptr;
  QLineEdit* G2_Delay_ = nullptr;
  QLineEdit* G2_Width_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
};
