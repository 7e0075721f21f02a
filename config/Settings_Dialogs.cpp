/*
 * Builds the path loss, trigger and Tx characteristics dialogs once, as children of the panel, and
 * keeps them in QPointer fields, so every method checks the pointer first and does nothing once Qt
 * has destroyed that dialog. The Tx and Rx advanced dialogs are instead stack objects made on each
 * call and gone when the call returns. Each "Path Loss Settings..." button is wired here to
 * prepare the kept path loss dialog and run it modally.
 */
#include "config/Settings_Dialogs.h"

#include "config/TestSetupForm.h"
#include "config/frmPathLoss.h"
#include "config/frmRxAdvanced.h"
#include "config/frmTriggerSettings.h"
#include "config/frmTxAdvanced.h"
#include "config/frmTxCharacteristics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

Settings_Dialogs::Settings_Dialogs(TestSetupForm& panel)
    : QObject(&panel),
      panel_(panel),
      path_loss_(new frmPathLoss(&panel)),
      trigger_(new frmTriggerSettings(&panel)),
      tx_characteristics_(new frmTxCharacteristics(&panel)) {
  for (QPushButton* button : panel.cmdPathLoss)
    connect(button, &QPushButton::clicked, this, [this] {
      // The panel's lists, which include the path loss dialog's channels, are refilled before the
      // dialog rebuilds its table and moves to the current channel, so the dialog opens on
      // up-to-date data.
      if (!path_loss_) return;
      panel_.Fill_Channel_And_Window_Lists(false);
      path_loss_->Update_List();
      path_loss_->Update_Dialog_To_Channel();
      path_loss_->exec();
    });
}

void Settings_Dialogs::Open_Tx_Advanced() {
  frmTxAdvanced dialog(&panel_);
  // Connected before Prepare, so any measurement-type change the dialog reports from Prepare on
  // reaches the panel; the connection ends with the dialog.
  connect(&dialog, &frmTxAdvanced::PP_Meas_Type_Changed, &panel_, &TestSetupForm::Update_PP_Requested);
  dialog.Prepare();
  dialog.exec();
}

void Settings_Dialogs::Open_Rx_Advanced() {
  frmRxAdvanced dialog(&panel_);
  dialog.exec();
}

bool Settings_Dialogs::Choose_Internal_Ref_Radio() {
  // A fresh dialog that is never shown: its check state is whatever it sets up on construction,
  // and the click and OK handlers are called directly.
  frmRxAdvanced dialog(&panel_);
  if (dialog.optRefRadio[0]->isChecked()) return false;
  dialog.optRefRadio[0]->setChecked(true);
  dialog.optRefRadio_Click(0);
  dialog.cmdOK_Click();
  return true;
}

void Settings_Dialogs::Open_Trigger_Settings() {
  if (trigger_) trigger_->exec();
}

void Settings_Dialogs::Open_Tx_Characteristics() {
  if (!tx_characteristics_) return;
  tx_characteristics_->Prepare();
  tx_characteristics_->exec();
}

void Settings_Dialogs::Update_Path_Loss_List() {
  if (path_loss_) path_loss_->Update_List();
}

void Settings_Dialogs::Set_Path_Loss_Channels(const std::vector<std::string>& channels) {
  if (path_loss_) path_loss_->Set_Channels(channels);
}

void Settings_Dialogs::Light_Path_Loss_Lamps() {
  if (path_loss_) ::Light_Path_Loss_Lamps(&panel_, path_loss_->chkPathLossEnable->isChecked());
}

void Settings_Dialogs::Setup_TrigSource_Dialog() {
  if (trigger_) trigger_->Setup_TrigSource_Dialog();
}

std::optional<bool> Settings_Dialogs::Confirm_Edit(bool Test_Configuration::*flag) {
  // Only the trigger dialog's pending flag is handled; any other member pointer, or a destroyed
  // trigger dialog, yields nullopt.
  if (flag == &Test_Configuration::Pending_Trigger && trigger_) return trigger_->Confirm_Trigger();
  return std::nullopt;
}

std::string Settings_Dialogs::Tx_Frame_Type() const {
  // Closed, the dialog holds no edit of its own: the record's frame type is the one.
  if (tx_characteristics_ && tx_characteristics_->isVisible())
    return tx_characteristics_->cmbFrameType->currentText().toStdString();
  return Test_Config.Frame_Type;
}
