/*
 * Converts fuzz input to text or fields, writes files into a per-process temporary folder, and
 * creates one offscreen QApplication on first use.
 */
#include "fuzz/Fuzz_Support.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>

namespace Fuzz {

std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

std::vector<std::string> Split(const std::string& text, char separator) {
  // Starting with one empty part means n separators give n+1 fields, so "a,,b" yields "a", "" and
  // "b", and empty text yields one empty field.
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == separator)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

const std::string& Private_Folder() {
  // Created on the first call and removed when statics are destroyed at exit.
  static const QTemporaryDir folder;
  static const std::string path = folder.path().toStdString();
  // Checked on every call, so an invalid folder aborts instead of handing out an unusable path.
  if (!folder.isValid()) std::abort();
  return path;
}

std::string Write_File(const std::string& name, const std::string& text) {
  const std::string path = Private_Folder() + "/" + name;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  // A failed write aborts, so a target never reads a file that lacks part of its input.
  if (!file.flush()) std::abort();
  return path;
}

void Ensure_Application() {
  // Never destroyed: Qt's own clean-up at exit runs after other statics are gone.
  static QApplication* application = nullptr;
  if (application) return;
  // Set before construction, because Qt picks the platform plugin when QApplication is built.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QApplication keeps references to argc and argv for its whole lifetime.
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  application = new QApplication(argc, argv);
}

}  // namespace Fuzz
