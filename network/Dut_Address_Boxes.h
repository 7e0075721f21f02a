#pragma once
// The DUT's MAC address boxes (receiver tab, index 0; signal generator tab, index 1)
// and the unicast/broadcast choice of both tabs. The two boxes always show the same
// text; what is confirmed goes to the instrument and the instrument's value is
// shown.

#include <QObject>

#include <array>

class QLineEdit;
class QRadioButton;
class QWidget;

class Dut_Address_Boxes : public QObject {
  Q_OBJECT

 public:
  // Wires the boxes and options the panel has by name (txtMACAddress_0/1,
  // optRxType_0/1, optRxTypeSG_0/1).
  explicit Dut_Address_Boxes(QWidget* panel);

  // Enter, or leaving the box.
  void Confirm(int index);
  // A click on a packet-type option: `broadcast` when it is the second one.
  void Packet_Type_Click(bool broadcast);
  // The boxes' texts and enabled state for the packet type and test mode in force.
  void Show_Addresses();

  std::array<QLineEdit*, 2> txtMACAddress{};
  std::array<QRadioButton*, 2> optRxType{};
  std::array<QRadioButton*, 2> optRxTypeSG{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* panel_;
  bool confirming_ = false;
};

// Builds the "Packet Type" frames of the receiver and signal generator tabs (those
// the panel has none of yet) and wires the address boxes and packet-type options.
Dut_Address_Boxes* Install_Dut_Address_Boxes(QWidget* panel);
