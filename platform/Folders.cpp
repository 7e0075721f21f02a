#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace platform {

std::string Program_Folder() {
  const QString chosen = qEnvironmentVariable("QUORVEL_PROGRAM_DIR");
  if (!chosen.isEmpty()) return QDir::cleanPath(chosen).toStdString();
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath().toStdString();
  return QDir::currentPath().toStdString();
}

std::string User_Data_Folder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (!data.isEmpty() && QDir().mkpath(data)) return QDir::cleanPath(data).toStdString();
  return QDir::cleanPath(QDir::tempPath()).toStdString();
}

}  // namespace platform
