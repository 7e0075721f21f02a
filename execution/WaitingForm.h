#pragma once
// The small modeless window of the DUT-connection wait: what is being waited
// for, the attempts so far, and an Abort button.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class WaitingForm : public QDialog {
  Q_OBJECT

 public:
  explicit WaitingForm(QWidget* parent = nullptr);

  QLabel* InfoLabel;
  QProgressBar* CheckProgress;
  QPushButton* AbortButton;
};
