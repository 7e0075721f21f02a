/*
 * Builds the modal LAN dialog and sends its choice to the instrument. Whenever the dialog is
 * shown, it is filled from Link's LAN fields and marked as unchanged. OK with no change just
 * closes it. A change sends either DHCP mode, or, after both boxes pass their check, manual mode
 * with the address and mask; each send is followed by a read-back, then a power-cycle warning.
 * Set_Live controls whether any input can be used.
 */
#include "config/frmLANConfig.h"

#include "config/KR2270CSettings.h"
#include "config/System_Utilities_Widgets.h"
#include "link/Connection.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace System_Utilities_Widgets;

frmLANConfig::frmLANConfig(QWidget* parent) : QDialog(parent) {
  setObjectName("frmLANConfig");
  setWindowTitle("LAN DHCP Mode Configuration");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  auto* caution = Frame("frCaution", "Caution", this);
  auto* caution_layout = new QVBoxLayout(caution);
  auto* caution_text = Named<QLabel>(
      "lblCaution", caution,
      "For manual configuration, make sure that the IP address will not conflict with other devices on the network.");
  caution_text->setWordWrap(true);
  caution_layout->addWidget(caution_text);
  layout->addWidget(caution);

  auto* configuration = Frame("frConfiguration", "Configuration", this);
  auto* form = new QFormLayout(configuration);
  auto* group = new QButtonGroup(configuration);
  const std::array<const char*, 2> captions = {"Obtain an IP Address automatically with DHCP",
                                               "Use the following IP Address and Sub Net Mask:"};
  for (int i = 0; i < 2; ++i) {
    optIPMode[i] = Named<QRadioButton>(Indexed("optIPMode", i), configuration, captions[i]);
    group->addButton(optIPMode[i], i);
    form->addRow(optIPMode[i]);
  }
  txtIPAddress = Named<QLineEdit>("txtIPAddress", configuration);
  txtSubnetMask = Named<QLineEdit>("txtSubnetMask", configuration);
  // Each box is wide enough for a full dotted address plus a margin.
  const int box_width = txtIPAddress->fontMetrics().horizontalAdvance("000.000.000.000") + 16;
  for (QLineEdit* box : {txtIPAddress, txtSubnetMask}) box->setFixedWidth(box_width);
  form->addRow("IP Address:", txtIPAddress);
  form->addRow("Sub Net Mask:", txtSubnetMask);
  layout->addWidget(configuration);

  cmdOK = Add_Ok_Row(this, layout);

  // The button ids 0 and 1 given to the group are the optIPMode indexes.
  connect(group, &QButtonGroup::idClicked, this, &frmLANConfig::optIPMode_Click);
  connect(txtIPAddress, &QLineEdit::textChanged, this, [this] { Box_Edited(txtIPAddress, false); });
  connect(txtSubnetMask, &QLineEdit::textChanged, this, [this] { Box_Edited(txtSubnetMask, true); });
  connect(cmdOK, &QPushButton::clicked, this, &frmLANConfig::cmdOK_Click);
  // The inputs stay disabled until the owner calls Set_Live(true).
  Set_Live(false);
}

void frmLANConfig::Set_Live(bool live) {
  live_ = live;
  for (QRadioButton* option : optIPMode) option->setEnabled(live);
  Enable_Address_Boxes();
}

void frmLANConfig::Enable_Address_Boxes() {
  // The address boxes can be edited only when the instrument is live and the manual option is
  // chosen.
  for (QLineEdit* box : {txtIPAddress, txtSubnetMask}) box->setEnabled(live_ && optIPMode[1]->isChecked());
}

void frmLANConfig::showEvent(QShowEvent* event) {
  Activate();
  QDialog::showEvent(event);
}

void frmLANConfig::Activate() {
  // activating_ keeps the text changes made while filling the boxes from counting as user edits,
  // and changed_ is reset so each showing starts as unchanged.
  activating_ = true;
  optIPMode[Link.LAN_DHCP ? 0 : 1]->setChecked(true);
  txtIPAddress->setText(Q(Link.LAN_Manual_IP));
  txtSubnetMask->setText(Q(Link.LAN_Manual_Mask));
  Enable_Address_Boxes();
  activating_ = false;
  changed_ = false;
}

void frmLANConfig::optIPMode_Click(int) {
  Enable_Address_Boxes();
  changed_ = true;
}

void frmLANConfig::Box_Edited(QLineEdit* box, bool subnet_mask) {
  // Set_Text_Colour receives true for a box that does not hold a valid address or mask; the check
  // runs on every text change.
  Set_Text_Colour(box, !IsValid_LAN_IP_Address(S(box->text()), subnet_mask));
  if (!activating_) changed_ = true;
}

void frmLANConfig::cmdOK_Click() {
  // With nothing changed, OK closes the dialog without sending anything.
  if (!changed_) {
    accept();
    return;
  }
  if (optIPMode[0]->isChecked()) {
    KR2270CSettings::Set_LAN_Mode(true);
    KR2270CSettings::Get_LAN_Mode();
  } else {
    const std::string address = S(txtIPAddress->text());
    const std::string mask = S(txtSubnetMask->text());
    // The manual values are checked again here, because the text colour does not block OK. If
    // either is invalid, nothing is sent and the dialog stays open.
    if (!IsValid_LAN_IP_Address(address, false) || !IsValid_LAN_IP_Address(mask, true)) {
      Ui().Message_Box("The IP Address and/or Subnet Mask is invalid.\nPlease correct this before proceeding.",
                       "Connect (LAN)", Msg_Buttons::Ok, Msg_Icon::Error);
      return;
    }
    KR2270CSettings::Set_LAN_Mode(false);
    KR2270CSettings::Get_LAN_Mode();
    KR2270CSettings::Set_LAN_Address(address, mask);
    KR2270CSettings::Get_LAN_Config();
  }
  Ui().Message_Box(
      "A power-cycle operation must be performed on the KR2270C\n"
      "before the new LAN configuration settings become effective.\n\n"
      "To retain the current instrument test configuration, use the\n"
      "Save Settings utility before power-cycling the KR2270C.",
      "LAN DHCP Mode Configuration", Msg_Buttons::Ok, Msg_Icon::Warning);
  accept();
}
