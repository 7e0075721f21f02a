// KR2270xDiagnostics: reads, saves and deletes a KR2270C's diagnostic log over GPIB.
#include "diaglog/frmDiagRead.h"
#include "link/GpibPort.h"
#include "link/Qt_Ui_Services.h"
#include "platform/Library_Loader.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("KR2270xDiagnostics");
  QApplication::setOrganizationName("Tessaly");
  Install_Ui_Services(std::make_unique<Qt_Ui_Services>());

  // Without a usable library every call fails and says so (no board).
  Loaded_Gpib_Library library = Load_Gpib_Library();
  if (library.Compatible()) GpibPort::Use_Api(&library.api);

  frmDiagRead window;
  QObject::connect(&window, &frmDiagRead::End_Program, [](int code) { std::exit(code); });
  window.Load();
  const int result = app.exec();
  GpibPort::Use_Api(nullptr);
  return result;
}
