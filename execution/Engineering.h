#pragma once
// The hidden engineering panel: drives a radio object of its own by hand and shows
// the radio's files, its state and the errors of the buttons pressed.

#include "execution/clsPW3391AInterface.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

class Engineering : public QWidget {
 public:
  // The panel's radio uses the library at Radio_Library_Path().
  explicit Engineering(QWidget* parent = nullptr);
  // The panel's radio uses `api` (not owned).
  Engineering(const Radio_Api& api, QWidget* parent);

  QCheckBox* Aot;
  QLabel* RelLabel;
  QTabWidget* tabMain;
  QGroupBox* frameActions;
  QGroupBox* frameStatus;
  QPushButton* cmdConnect;
  QPushButton* cmdConfigure;
  QPushButton* cmdStartTx;
  QPushButton* cmdStopTx;
  QPushButton* cmdDisconnect;
  QPushButton* cmdClearErrorMessages;
  QToolButton* cmdRefreshState;
  QLabel* lblDLLVersion;
  QLabel* lblBCDVersion;
  QLabel* lblConnectState;
  QPlainTextEdit* txtErrMessages;

  void Aot_Click();
  void tabMain_Click(int page);
  void cmdConnect_Click();
  void cmdConfigure_Click();
  void cmdStartTx_Click();
  void cmdStopTx_Click();
  void cmdDisconnect_Click();
  void cmdClearErrorMessages_Click();
  void cmdRefreshState_Click();

 private:
  void Build();
  void Connect_Handlers();
  void Refresh_Versions();
  void Refresh_State();
  // The action's outcome: a failure goes to the error box; the state is shown anew.
  void Report(const char* action, bool succeeded);

  clsPW3391AInterface radio_;
};
