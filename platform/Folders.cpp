#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace platform {

std::string Program_Folder() {
  const QString chosen = qEnvironmentVariable("QUORVEL_PROGRAM_DIR");
  if (!chosen.isEmpty()) return QDir::cleanPath(chosen).toStdString();
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath().toStdString();
  return QDir::currentPath().toStdString();
}

std::string Shipped_File(const std::string& name) {
  const QString program = QString::fromStdString(Program_Folder());
  const QString beside = program + "/" + QString::fromStdString(name);
  if (QFileInfo::exists(beside)) return beside.toStdString();
  const QString installed = QDir::cleanPath(program + "/../share/quorvel/" + QString::fromStdString(name));
  return (QFileInfo::exists(installed) ? installed : beside).toStdString();
}

std::string User_Data_Folder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (!data.isEmpty() && QDir().mkpath(data)) return QDir::cleanPath(data).toStdString();
  // The shared temporary folder itself would let other users plant links under our
  // fixed file names: a folder of our own there (owner only), made once per run and
  // kept for what was written to it.
  static const QString fallback = [] {
    QTemporaryDir dir(QDir::tempPath() + "/quorvel-XXXXXX");
    dir.setAutoRemove(false);
    return dir.isValid() ? QDir::cleanPath(dir.path()) : QString();
  }();
  return fallback.toStdString();
}

}  // namespace platform
