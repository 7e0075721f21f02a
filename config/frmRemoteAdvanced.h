#pragma once
// "Remote Advanced Settings and Information": the GPIB inter-call delay, what the
// start-up detection found out about each remote library, and which remote
// interfaces are available. Closing only hides it, so the delay setting lasts for
// the program run.

#include "link/Library_Checks.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmRemoteAdvanced : public QDialog {
  Q_OBJECT

 public:
  explicit frmRemoteAdvanced(QWidget* parent = nullptr);

  // The company and version lines of Remote_Libraries.
  void Show_Library_Lines();
  // Lamps 0 "GPIB (488.2)", 1 "GPIB (VISA)", 2 "LAN (VISA)".
  void Set_Lamps(const Remote_Option_Plan& plan);
  bool Lamp_On(int index) const { return lamps_on_[static_cast<std::size_t>(index)]; }

  void chkGPIBDelay_Click();
  void txtGPIBDelay_Change();

  QCheckBox* chkGPIBDelay;
  QLineEdit* txtGPIBDelay;
  // Company and version lines: 0 GPIB 488.2, 1 VISA runtime, 2 VISA-COM.
  std::array<QLabel*, 3> lblCompany{};
  std::array<QLabel*, 3> lblVersion{};
  std::array<QLabel*, 3> shpLamp{};
  QPushButton* cmdOK;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* Build_Timing();
  QWidget* Build_Library_Information();
  QWidget* Build_Lamps();

  std::array<bool, 3> lamps_on_{};
};
