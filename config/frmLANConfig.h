#pragma once
// "LAN DHCP Mode Configuration": whether the instrument takes its LAN address from
// DHCP or uses a manual address and mask. The new mode takes effect only after the
// instrument is power-cycled, which the dialog says when it sends a change.

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

class frmLANConfig : public QDialog {
  Q_OBJECT

 public:
  explicit frmLANConfig(QWidget* parent = nullptr);

  // Fills the dialog from the instrument's LAN fields each time it is shown.
  void Activate();
  // The mode options and address boxes work only with a live instrument.
  void Set_Live(bool live);

  void optIPMode_Click(int Index);
  void cmdOK_Click();

  std::array<QRadioButton*, 2> optIPMode{};
  QLineEdit* txtIPAddress;
  QLineEdit* txtSubnetMask;
  QPushButton* cmdOK;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Box_Edited(QLineEdit* box, bool subnet_mask);
  void Enable_Address_Boxes();

  bool changed_ = false;
  bool live_ = false;
  bool activating_ = false;
};
