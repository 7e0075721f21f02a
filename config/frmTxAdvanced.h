#pragma once
// "Tx Advanced Settings": how the transmitter results are analysed (power profile
// measurement, spectral measurement, OBW percentage, RF optimisation, dither, EVM
// analysis length, filtering, pilot tracking and channel estimation). Made each time
// it opens; OK sends what it holds and closes, unless a value is refused.

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmTxAdvanced : public QDialog {
  Q_OBJECT

 public:
  explicit frmTxAdvanced(QWidget* parent = nullptr);

  // Sets the controls from the record and, connected, from the instrument.
  void Prepare();

  void optPPMeasType_Click(int index);
  void chkPPMinMax_Click();
  void optSPMeasType_Click(int index);
  void optRFOpt_Click(int index);
  void optPilotTracking_Click(int index);
  void OptEVM_ChanEst_Click(int index);
  void OptEVM_Calc_Click(int index);
  void chkAutoAnalysis_Click();
  void cmbFilter_Click();
  // Enter in an analysis box (txtChips, txtChipClock, txtOFDMSymbols,
  // txtSymbolClock) or in the filter value box.
  void Analysis_Enter(QLineEdit* box);
  void txtFilterValue_Enter();
  void cmdOK_Click();

  QTabWidget* SSTab1;
  std::array<QRadioButton*, 2> optPPMeasType{};
  QCheckBox* chkPPMinMax;
  std::array<QRadioButton*, 4> optSPMeasType{};
  QLineEdit* OBW_Percentage;
  QGroupBox* frRFOpt;
  std::array<QRadioButton*, 2> optRFOpt{};
  QCheckBox* chkDitherMode;
  std::array<QRadioButton*, 2> OptEVM_Calc{};
  QLabel* lblEVM_Calc;
  QLineEdit* txtChips;
  QLineEdit* txtChipClock;
  QComboBox* cmbFilter;
  QLabel* lblFilter;
  QLineEdit* txtFilterValue;
  QLabel* lblComment;
  QLineEdit* txtOFDMSymbols;
  QLineEdit* txtSymbolClock;
  std::array<QRadioButton*, 2> optPilotTracking{};
  std::array<QRadioButton*, 2> OptEVM_ChanEst{};
  QCheckBox* chkAutoAnalysis;
  QPushButton* cmdOK;

  // Set whenever an analysis or filter box's text changes.
  bool Analysis_Edited = false;

 signals:
  // The power profile's measurement type changed: the profile is redrawn.
  void PP_Meas_Type_Changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* Build_Power_Profile_Tab();
  QWidget* Build_Spectral_Tab();
  QWidget* Build_EVM_Tab();
  // Label and value box for the filter the list shows, the value from the record.
  void Show_Filter_Value();
  // Shows the record's filter in the list, then its value box.
  void Show_Filter(const std::string& word);
  // False (after the tab, message and cursor) when the filter value is refused.
  bool Filter_Value_Accepted(bool from_ok);
  // The record's value of an analysis box, as text.
  std::string Analysis_Field_Text(QLineEdit* box) const;

  bool setting_up_ = false;
};

// The message a filter value gets: "" when `value` lies within 0.3..1.
std::string Filter_Value_Refusal(bool alpha, double value, bool from_ok);
