#pragma once
// The configuration panel's "System Utilities" page: the inner tab control SSTab3
// with the remote connection tab ("KR2270C Remote") and the instrument utilities
// (communicator and system settings), plus the two dialogs they open. The panel
// hosts it through Create_System_Utilities_Page and keeps lblRemoteStatus itself;
// the page writes that label through the settings display (Show_Remote_Status).
// What connecting sets off in other windows, the remote tab (Remote) raises as
// signals.

#include "link/Library_Checks.h"

#include <QWidget>

class QTabWidget;
class Remote_Tab;
class System_Utilities_Tab;
class frmLANConfig;
class frmRemoteAdvanced;

class System_Utilities_Page : public QWidget {
  Q_OBJECT

 public:
  explicit System_Utilities_Page(QWidget* parent = nullptr);

  // The start-up detection of the panel's load: finds the remote libraries and
  // offers the interfaces they allow. Returns the plan (its Remote_Status is the
  // start text of lblRemoteStatus).
  Remote_Option_Plan Detect_Remote_Interfaces();
  // Enables and selects the options and lamps of `plan` (also used by tests).
  void Apply_Remote_Option_Plan(const Remote_Option_Plan& plan);

  // The controls that work only with a live instrument, here and in the LAN dialog.
  void Enable_Live_Controls(bool enabled);

  QTabWidget* SSTab3;
  Remote_Tab* Remote;
  System_Utilities_Tab* Utilities;
  frmLANConfig* LAN_Config;
  frmRemoteAdvanced* Remote_Advanced;
};

// The page for SSTab4's "System Utilities" tab, with its dialogs.
System_Utilities_Page* Create_System_Utilities_Page(QWidget* parent);
