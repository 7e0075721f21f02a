/*
 * Opens the desktop's file dialogs in a folder remembered per File_Kind, and adds a file type's
 * extension to a chosen name that lacks one. Ask_Open_Path and Ask_Save_Path both go through
 * Ask_And_Remember: Start_Folder picks the starting folder, Ui() shows the dialog, and
 * Remember_Folder records the chosen file's folder unless the dialog was cancelled. The only state
 * is the per-user QSettings store, with one key per kind from Settings_Key. Filter_Extension and
 * With_Extension work on the dialog's name-filter text alone and touch no stored state.
 */
#include "link/File_Dialog_Paths.h"

#include "link/Ui_Services.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace File_Dialog_Paths {

namespace {

// The store's keys are a file format of their own: renaming one forgets a folder.
QString Settings_Key(File_Kind kind) {
  switch (kind) {
    case File_Kind::Settings: return "File_Dialogs/Settings";
    case File_Kind::Plots: return "File_Dialogs/Plots";
    case File_Kind::Results_Tables: return "File_Dialogs/Results_Tables";
    case File_Kind::Diagnostic_Logs: return "File_Dialogs/Diagnostic_Logs";
  }
  // Reached only for a value outside the four enumerators, which then share one remembered folder.
  return "File_Dialogs/Other";
}

// Asks with `ask`, then remembers where the chosen file is.
template <typename Ask>
std::string Ask_And_Remember(File_Kind kind, Ask ask) {
  const std::string path = ask(Start_Folder(kind).toStdString());
  // An empty path means the dialog was cancelled, so the folder remembered before is kept.
  if (!path.empty()) Remember_Folder(kind, QString::fromStdString(path));
  return path;
}

}  // namespace

std::string Ask_Open_Path(const std::string& title, File_Kind kind, const std::string& filter) {
  return Ask_And_Remember(kind, [&](const std::string& folder) { return Ui().Open_File_Dialog(title, folder, filter); });
}

std::string Ask_Save_Path(const std::string& title, File_Kind kind, const std::string& filter) {
  return Ask_And_Remember(kind, [&](const std::string& folder) { return Ui().Save_File_Dialog(title, folder, filter); });
}

QString Filter_Extension(const QString& name_filter) {
  // The patterns are the text in the last brackets; without brackets the whole text.
  static const QRegularExpression bracketed(R"(\(([^()]*)\)\s*$)");
  const QRegularExpressionMatch match = bracketed.match(name_filter);
  const QString patterns = match.hasMatch() ? match.captured(1) : name_filter;
  const QString first = patterns.split(QRegularExpression(R"([\s;]+)"), Qt::SkipEmptyParts).value(0);
  static const QRegularExpression plain_extension(R"(^\*\.([A-Za-z0-9_]+)$)");
  const QRegularExpressionMatch extension = plain_extension.match(first);
  return extension.hasMatch() ? extension.captured(1) : QString();
}

QString With_Extension(const QString& path, const QString& name_filter) {
  const QString extension = Filter_Extension(name_filter);
  const QString name = QFileInfo(path).fileName();
  // "out/report" with "CSV file (*.csv)" becomes "out/report.csv", while "out/report.v2" is
  // returned unchanged. A path ending in a separator has an empty file name and is also returned
  // unchanged.
  if (extension.isEmpty() || name.isEmpty() || name.contains('.')) return path;
  return path + '.' + extension;
}

QString Start_Folder(File_Kind kind) {
  const QString remembered = QSettings().value(Settings_Key(kind)).toString();
  // A remembered folder that was deleted or renamed since falls through to the documents folder.
  if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) return remembered;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

void Remember_Folder(File_Kind kind, const QString& chosen_file) {
  // Stores the folder holding the file rather than the file itself; a relative path is resolved
  // against the current directory.
  QSettings().setValue(Settings_Key(kind), QFileInfo(chosen_file).absolutePath());
}

}  // namespace File_Dialog_Paths
