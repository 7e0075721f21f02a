#pragma once
// File > Results Log: the results log of the main window, switched on with a file
// chosen by the user and off again, so a long continuous run keeps every result,
// not only the last. Scripted runs reach the same log through it.

#include "execution/Results_Recorder.h"

#include <QObject>

class MainForm;
class QAction;

class Results_Log_Menu : public QObject {
  Q_OBJECT

 public:
  // Adds the entry to the main window's File menu, above Exit; owned by `form`.
  explicit Results_Log_Menu(MainForm& form);

  Results_Recorder& Recorder() { return recorder_; }
  QAction* MenuFileResultsLog() const { return action_; }
  // Opens `path` as the log (as the menu does after its dialog); "" or why not.
  std::string Start(const std::string& path);

  // The entry chosen: asks for the file and switches the log on, or off again.
  void MenuFileResultsLog_Click(bool checked);

 private:
  Results_Recorder recorder_;
  QAction* action_;
};
