#pragma once
// "Rx Advanced Settings": whether receiver tests use the instrument's internal
// reference radio or an external one. Made each time it opens.

#include <QDialog>

#include <array>

class QPushButton;
class QRadioButton;

class frmRxAdvanced : public QDialog {
  Q_OBJECT

 public:
  explicit frmRxAdvanced(QWidget* parent = nullptr);

  // 0 internal, 1 external.
  void optRefRadio_Click(int index);
  void cmdOK_Click();

  std::array<QRadioButton*, 2> optRefRadio{};
  QPushButton* cmdOK;

 private:
  // Shows the radio in force: 1 internal, anything else external.
  void Show_Radio(int ref_radio);

  bool loading_ = false;
};
