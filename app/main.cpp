#include "app/Command_Line.h"
#include "app/Scripted_Run.h"
#include "app/Unattended_Ui.h"
#include "execution/MainForm.h"
#include "execution/Results_Log_Menu.h"
#include "link/Command_Log.h"
#include "link/Qt_Ui_Services.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
  const Parsed_Command_Line parsed = Parse_Command_Line(std::vector<std::string>(argv + 1, argv + argc));
  const Command_Line& line = parsed.Line;
  if (line.Help) {
    std::fputs(Command_Line_Help().c_str(), stdout);
    return 0;
  }
  if (!parsed.Error.empty()) {
    std::fprintf(stderr, "Quorvel: %s\nTry Quorvel --help.\n", parsed.Error.c_str());
    return Scripted_Run::Run_Error;
  }
  // No display needed; a platform the caller chose still wins.
  if (line.Headless && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication app(argc, argv);
  QApplication::setApplicationName("Quorvel");
  QApplication::setOrganizationName("Tessaly");
  Unattended_Ui* unattended = nullptr;
  if (line.Scripted()) {
    auto services = std::make_unique<Unattended_Ui>(std::make_unique<Qt_Ui_Services>(), stderr);
    unattended = services.get();
    Install_Ui_Services(std::move(services));
  } else {
    Install_Ui_Services(std::make_unique<Qt_Ui_Services>());
  }
  // From the start, so the command log holds the failures that come before it is opened.
  Command_Log::Capture();

  // The command-line words ("RFLEVEL", "ncw", the engineering word) steer start-up.
  QStringList words;
  for (const std::string& word : line.Words) words << QString::fromStdString(word);
  // Nobody watches a scripted run's splash screen: its shortest showing.
  if (unattended) words << "RFLEVEL";
  Main_Window_Services services;
  services.Watch = platform::Make_Network_Adapter_Changes();
  MainForm main_form(words, std::move(services));
  auto* log = new Results_Log_Menu(main_form);
  if (unattended) {
    main_form.Load(!line.Headless);
    const int status = Scripted_Run::Run(main_form, *log, line, *unattended);
    main_form.Unload();
    return status;
  }
  main_form.Load();
  Scripted_Run::Prepare(main_form, *log, line);
  return app.exec();
}
