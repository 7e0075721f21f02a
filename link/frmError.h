#pragma once
// "Instrument Error Report": the instrument's errors with their corrective actions
// and extra information, shown modally after the instrument signalled an error.

#include <QDialog>


class QPushButton;
struct Error_Report;

class frmError : public QDialog {
 public:
  // The tabs: 0 measurement, 1 system, 2 remote control errors. Tabs without
  // content are disabled and the first one with content is selected.
  explicit frmError(const Error_Report& report, QWidget* parent = nullptr);

  void cmdOK_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QPushButton* cmdOK_;
  bool arrow_cursor_ = false;
};
