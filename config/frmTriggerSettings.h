#pragma once
// "Trigger Settings": source, edge and RF level of the measurement trigger. Made
// once with the panel and only hidden: the trigger read-back writes its boxes while
// it is closed, and the trigger command takes source, level and edge from them.

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

class frmTriggerSettings : public QDialog {
  Q_OBJECT

 public:
  explicit frmTriggerSettings(QWidget* parent = nullptr);

  // Level box and edge list enabled for the source shown.
  void Setup_TrigSource_Dialog();
  // Enter in the level box: while no test runs the level is judged and, valid,
  // the trigger sent (connected) and read back; while a test runs it is only held
  // back. False when the level was refused.
  bool TrigThresh_Enter();
  // The held-back edits sequence's confirm: judges and sends whatever a test does.
  bool Confirm_Trigger();

  void TrigSource_Click();
  void Trigedge_Click();
  void cmdOK_Click();
  // Closing by the title bar's X, or Esc, is Cancel: the boxes and the pending mark
  // go back to what they were when the dialog opened or last sent the trigger.
  void reject() override;

  QComboBox* TrigSource;
  QComboBox* Trigedge;
  QLineEdit* TrigThresh;
  QPushButton* cmdOK;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct Shown_State {
    int Source = 0;
    int Edge = 0;
    QString Level;
    bool Pending = false;
  };
  void Remember_Shown_State();
  Shown_State opened_;
};

// The level check: "" when `text` is a valid level, else the message.
std::string Trigger_Level_Refusal(const std::string& text, const std::string& separator);
