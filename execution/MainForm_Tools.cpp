// The Tools and Help menus: companion programs, the engineering panel, the command
// log, About.
#include "execution/MainForm.h"
#include "execution/Command_Log_Window.h"
#include "link/Connection.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "platform/Folders.h"

#include <memory>
#include <string>

namespace {

// A program shipped next to this one.
std::string Companion_Program(const char* name) {
#ifdef _WIN32
  return platform::Program_Folder() + "\\" + name + ".exe";
#else
  return platform::Program_Folder() + "/" + name;
#endif
}

}  // namespace

void MainForm::MenuToolsBootload_Click() {
  std::vector<std::string> arguments;
  if (Link.Instrument_Connected) arguments.push_back(std::to_string(Link.GPIB_Address));
  if (!Ui().Start_Program(Companion_Program("KR2270xBootloader"), arguments))
    Ui().Message_Box("The GPIB bootloader has not been installed.", "Launch bootloader", Msg_Buttons::Ok,
                     Msg_Icon::Warning);
}

void MainForm::MenuToolsDiagnostic_Click() {
  if (Is_Gpib_Bus(Link.Remote_Interface)) {
    if (!Ui().Start_Program(Companion_Program("KR2270xDiagnostics"), {}))
      Ui().Message_Box("The diagnostics tool has not been installed.", "Launch diagnostics tool", Msg_Buttons::Ok,
                       Msg_Icon::Warning);
    return;
  }
  // Over LAN the instrument serves its log itself; a browser that fails to open
  // says so on its own.
  Ui().Open_Address("http://" + Link.Host_Address + "/DiagLogFile1.txt");
}

void MainForm::MenuToolsEngineering_Click() { services_.Engineering->Show(this); }

void MainForm::MenuToolsCommandLog_Click() {
  if (!command_log_) command_log_ = new Command_Log_Window(this);
  command_log_->show();
  command_log_->raise();
  command_log_->activateWindow();
}

AboutDialog* MainForm::Make_About_Dialog() {
  auto* dialog = new AboutDialog(this);
  std::optional<std::vector<std::string>> version_info;
  if (Link.Instrument_Connected) version_info = Connection.Version_Info;
  dialog->Load(version_info, services_.Radio_Library->Info());
  return dialog;
}

void MainForm::MenuHelpAbout_Click() {
  std::unique_ptr<AboutDialog> dialog(Make_About_Dialog());
  dialog->exec();
}
