// Every test executable runs inside a QApplication on the offscreen platform, so
// widget tests build real windows without a display, and finds the shipped files
// where the program finds them: in the build's program folder.
#include "tests/support/Simulator_Process.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    QDir().mkpath("/tmp/quorvel-test-runtime");
    QFile::setPermissions("/tmp/quorvel-test-runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", "/tmp/quorvel-test-runtime");
  }
  // CTest runs test processes side by side; files the program writes to the user's
  // data folder (the numeric results page) must not be shared between them.
  const QString data_home = QDir::tempPath() + "/quorvel-test-data-" + QString::number(QCoreApplication::applicationPid());
  QDir().mkpath(data_home);
  qputenv("XDG_DATA_HOME", data_home.toUtf8());
  // Nor the per-user settings store (the file dialogs' folders, the loader's folder):
  // a test must not change what the next one, or the user, finds there.
  const QString config_home = data_home + "/config";
  QDir().mkpath(config_home);
  qputenv("XDG_CONFIG_HOME", config_home.toUtf8());
  if (qEnvironmentVariableIsEmpty("QUORVEL_PROGRAM_DIR")) qputenv("QUORVEL_PROGRAM_DIR", Program_Dir().c_str());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  QDir(data_home).removeRecursively();
  return result;
}
