// KR2270xBootloader: copies a firmware release into a KR2270C over GPIB.
#include "link/GpibPort.h"
#include "link/Qt_Ui_Services.h"
#include "loader/KR2270C_Bootload.h"
#include "platform/Library_Loader.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("KR2270xBootloader");
  QApplication::setOrganizationName("Tessaly");
  Install_Ui_Services(std::make_unique<Qt_Ui_Services>());

  // Without a usable library every call fails and says so (no board).
  Loaded_Gpib_Library library = Load_Gpib_Library();
  if (library.Compatible()) GpibPort::Use_Api(&library.api);

  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  KR2270C_Bootload window;
  QObject::connect(&window, &KR2270C_Bootload::End_Program, [](int code) { std::exit(code); });
  window.Load(arguments);
  const int result = app.exec();
  GpibPort::Use_Api(nullptr);
  return result;
}
