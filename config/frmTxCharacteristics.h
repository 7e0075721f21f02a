#pragma once
// "Tx Characteristics": how the DUT transmits for loopback (transmission and frame
// type, packet length, payload, preamble, loopback interval) and what payload that
// makes on air. Made once with the panel and only hidden: the packet-length read-back
// writes its box while it is closed. Values go out on OK, each only when changed.

#include <QDialog>

#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmTxCharacteristics : public QDialog {
  Q_OBJECT

 public:
  explicit frmTxCharacteristics(QWidget* parent = nullptr);

  // Sets the controls from the record (each time the dialog opens).
  void Prepare();
  // "(40 Payload Symbols)" or "(8512 Payload Chips)" for the length typed.
  void CalcBitsSymbols();
  // True when the value was valid (and, connected, sent and read back).
  bool Check_PktLength(const std::string& text);
  bool Check_PLInterval(const std::string& text);

  void cmbFrameType_Click();
  void cmbTransType_Click();
  void Loopback_Pktlength_Change();
  void cmdOK_Click();

  QComboBox* cmbTransType;
  QComboBox* cmbFrameType;
  QLineEdit* Loopback_Pktlength;
  QLabel* txtsymchip;
  QComboBox* Loopback_Payload;
  QLineEdit* txtPLInterval;
  QComboBox* Loopback_Preamble;
  QComboBox* cmb11nPreamble;
  QPushButton* cmdOK;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Clear_Change_Flags();

  bool length_changed_ = false;
  bool payload_changed_ = false;
  bool preamble_changed_ = false;
  bool n_preamble_changed_ = false;
  bool interval_changed_ = false;
  // Set while the dialog writes its own controls, which are no user changes.
  bool preparing_ = false;
};

// The payload read-out for `length` bytes with the rate and mode in force (after
// Update_Modulation_Params).
std::string Payload_Length_Text(std::int32_t length);
