/*
 * Adds a checkable Results Log entry to the main window's File menu and ties its check mark to
 * whether the Results_Recorder is recording. Checking the entry asks for a file and starts the
 * recorder; unchecking it stops the recorder. A write failure reported by the recorder unchecks
 * the entry and warns the user.
 */
#include "execution/Results_Log_Menu.h"

#include "execution/MainForm.h"
#include "link/File_Dialog_Paths.h"
#include "link/Ui_Services.h"

#include <QAction>
#include <QMenu>

namespace {

void Warn(const std::string& problem) { Ui().Message_Box(problem, "Results Log", Msg_Buttons::Ok, Msg_Icon::Warning); }

}  // namespace

// The recorder listens to the form's receiver feed, and the form, as QObject parent, owns this
// object.
Results_Log_Menu::Results_Log_Menu(MainForm& form)
    : QObject(&form), recorder_(form.Rx_Results()), action_(new QAction("Results &Log...", &form)) {
  setObjectName("Results_Log_Menu");
  action_->setObjectName("MenuFileResultsLog");
  action_->setCheckable(true);
  // Without a menu named "MenuFile", the action is created but placed in no menu.
  if (auto* file = form.findChild<QMenu*>("MenuFile")) {
    file->insertAction(form.MenuFileExit, action_);
    file->insertSeparator(form.MenuFileExit);
  }
  connect(action_, &QAction::triggered, this, &Results_Log_Menu::MenuFileResultsLog_Click);
  connect(&recorder_, &Results_Recorder::Log_Failed, this, [this](const std::string& message) {
    action_->setChecked(false);
    Warn(message);
  });
}

std::string Results_Log_Menu::Start(const std::string& path) {
  const std::string problem = recorder_.Start(path);
  // An empty path starts counting without a file, and the entry then stays unchecked.
  action_->setChecked(recorder_.Recording() && !path.empty());
  return problem;
}

// Lines are added to a log chosen again, so a long campaign can be kept in one file.
void Results_Log_Menu::MenuFileResultsLog_Click(bool checked) {
  if (!checked) {
    recorder_.Stop();
    return;
  }
  const std::string path = File_Dialog_Paths::Ask_Save_Path("Results log", File_Kind::Results_Tables,
                                                            "CSV file (*.csv);;JSON Lines file (*.jsonl)");
  // A cancelled dialog returns an empty path, so nothing starts and the check mark below falls
  // back to the recorder's state.
  const std::string problem = path.empty() ? "" : Start(path);
  if (!problem.empty()) Warn(problem);
  action_->setChecked(recorder_.Recording());
}
