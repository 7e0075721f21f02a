#pragma once
// The configuration panel's dialogs: path loss, Tx advanced settings, Tx
// characteristics, Rx advanced settings and trigger settings. The path loss, Tx
// characteristics and trigger dialogs are made once with the panel and only hidden
// (the settings read-back writes their controls while they are closed); the other
// two are made each time they open. The panel owns this set and asks it for the
// dialogs' work; it also wires the "Path Loss Settings..." buttons.

#include "config/Globals.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <string>
#include <vector>

class TestSetupForm;
class frmPathLoss;
class frmTriggerSettings;
class frmTxCharacteristics;

class Settings_Dialogs : public QObject {
 public:
  explicit Settings_Dialogs(TestSetupForm& panel);

  // Modal.
  void Open_Tx_Advanced();
  void Open_Rx_Advanced();
  void Open_Trigger_Settings();
  void Open_Tx_Characteristics();
  // The Rx advanced dialog, unseen, takes "Internal" and OK as if the user chose
  // them, unless it already shows "Internal". True when it had to.
  bool Choose_Internal_Ref_Radio();

  // Path loss dialog: its table, its channel list (texts, then position 0) and the
  // indicator lamps beside the "Path Loss Settings..." buttons.
  void Update_Path_Loss_List();
  void Set_Path_Loss_Channels(const std::vector<std::string>& channels);
  void Light_Path_Loss_Lamps();
  // Trigger dialog: enable level and edge for the source it shows.
  void Setup_TrigSource_Dialog();
  // Enter in the dialog box whose pending flag this is; nothing when no dialog
  // owns that flag.
  std::optional<bool> Confirm_Edit(bool Test_Configuration::*flag);
  // The frame type the Tx Characteristics dialog shows.
  std::string Tx_Frame_Type() const;

 private:
  TestSetupForm& panel_;
  QPointer<frmPathLoss> path_loss_;
  QPointer<frmTriggerSettings> trigger_;
  QPointer<frmTxCharacteristics> tx_characteristics_;
};
