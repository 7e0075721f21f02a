#include "execution/MainForm.h"
#include "link/Qt_Ui_Services.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quorvel");
  QApplication::setOrganizationName("Tessaly");
  Install_Ui_Services(std::make_unique<Qt_Ui_Services>());

  MainForm main_form;
  main_form.show();
  return app.exec();
}
