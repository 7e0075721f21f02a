#include "execution/MainForm.h"
#include "link/Command_Log.h"
#include "link/Qt_Ui_Services.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quorvel");
  QApplication::setOrganizationName("Tessaly");
  Install_Ui_Services(std::make_unique<Qt_Ui_Services>());
  // From the start, so the command log holds the failures that come before it is opened.
  Command_Log::Capture();

  // The command-line words ("RFLEVEL", "ncw", the engineering word) steer start-up.
  QStringList words = QApplication::arguments();
  words.removeFirst();
  Main_Window_Services services;
  services.Watch = platform::Make_Network_Adapter_Changes();
  MainForm main_form(words, std::move(services));
  main_form.Load();
  return app.exec();
}
