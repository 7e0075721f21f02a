#include "config/Settings_Dialogs.h"

#include "config/Config_Hooks.h"
#include "config/Settings_Sync.h"
#include "config/TestSetupForm.h"
#include "config/frmPathLoss.h"
#include "config/frmRxAdvanced.h"
#include "config/frmTriggerSettings.h"
#include "config/frmTxAdvanced.h"
#include "config/frmTxCharacteristics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>

namespace Settings_Dialogs {
namespace {

// Puts the hooks this file fills back to their defaults when the panel goes.
class Hook_Owner : public QObject {
 public:
  explicit Hook_Owner(QObject* panel) : QObject(panel) {}
  ~Hook_Owner() override {
    const Panel_Hook_Table defaults;
    Panel_Hooks.Path_Loss_Update_List = defaults.Path_Loss_Update_List;
    Panel_Hooks.Path_Loss_Channels = defaults.Path_Loss_Channels;
    Panel_Hooks.UpdatePLLED = defaults.UpdatePLLED;
    Panel_Hooks.Setup_TrigSource_Dialog = defaults.Setup_TrigSource_Dialog;
    Panel_Hooks.Open_Trigger_Settings = defaults.Open_Trigger_Settings;
    Panel_Hooks.Open_Tx_Characteristics = defaults.Open_Tx_Characteristics;
    Panel_Hooks.Open_Tx_Advanced = defaults.Open_Tx_Advanced;
    Panel_Hooks.Open_Rx_Advanced = defaults.Open_Rx_Advanced;
    Config_Hooks.Tx_Dialog_Frame_Type = Config_Hook_Table{}.Tx_Dialog_Frame_Type;
    Sync_Hooks.Confirm_Edit = previous_confirm;
  }
  std::function<bool(bool Test_Configuration::*)> previous_confirm;
};

void Install_Path_Loss(TestSetupForm& panel) {
  QPointer<frmPathLoss> dialog = new frmPathLoss(&panel);
  QPointer<TestSetupForm> host = &panel;
  Panel_Hooks.Path_Loss_Update_List = [dialog] {
    if (dialog) dialog->Update_List();
  };
  Panel_Hooks.Path_Loss_Channels = [dialog](const std::vector<std::string>& channels) {
    if (dialog) dialog->Set_Channels(channels);
  };
  Panel_Hooks.UpdatePLLED = [dialog, host] {
    if (dialog && host) Light_Path_Loss_Lamps(host, dialog->chkPathLossEnable->isChecked());
  };
  for (QPushButton* button : panel.cmdPathLoss)
    QObject::connect(button, &QPushButton::clicked, &panel, [dialog, host] {
      if (!dialog || !host) return;
      host->Fill_Channel_And_Window_Lists(false);
      dialog->Update_List();
      dialog->Update_Dialog_To_Channel();
      dialog->exec();
    });
}

void Install_Trigger(TestSetupForm& panel, Hook_Owner& owner) {
  QPointer<frmTriggerSettings> dialog = new frmTriggerSettings(&panel);
  Panel_Hooks.Setup_TrigSource_Dialog = [dialog] {
    if (dialog) dialog->Setup_TrigSource_Dialog();
  };
  Panel_Hooks.Open_Trigger_Settings = [dialog] {
    if (dialog) dialog->exec();
  };
  owner.previous_confirm = Sync_Hooks.Confirm_Edit;
  Sync_Hooks.Confirm_Edit = [dialog, previous = owner.previous_confirm](bool Test_Configuration::*flag) {
    if (flag == &Test_Configuration::Pending_Trigger && dialog) return dialog->Confirm_Trigger();
    return previous(flag);
  };
}

void Install_Tx_Characteristics(TestSetupForm& panel) {
  QPointer<frmTxCharacteristics> dialog = new frmTxCharacteristics(&panel);
  // Closed, the dialog holds no edit of its own: the record's frame type is the one.
  Config_Hooks.Tx_Dialog_Frame_Type = [dialog] {
    return dialog && dialog->isVisible() ? dialog->cmbFrameType->currentText().toStdString() : Test_Config.Frame_Type;
  };
  Panel_Hooks.Open_Tx_Characteristics = [dialog] {
    if (!dialog) return;
    dialog->Prepare();
    dialog->exec();
  };
}

void Install_Made_On_Opening(TestSetupForm& panel) {
  QPointer<TestSetupForm> host = &panel;
  Panel_Hooks.Open_Tx_Advanced = [host] {
    if (!host) return;
    frmTxAdvanced dialog(host);
    dialog.Prepare();
    dialog.exec();
  };
  Panel_Hooks.Open_Rx_Advanced = [host] {
    if (!host) return;
    frmRxAdvanced dialog(host);
    dialog.exec();
  };
}

}  // namespace

void Install(TestSetupForm& panel) {
  auto* owner = new Hook_Owner(&panel);
  Install_Path_Loss(panel);
  Install_Trigger(panel, *owner);
  Install_Tx_Characteristics(panel);
  Install_Made_On_Opening(panel);
}

}  // namespace Settings_Dialogs
