/*
 * Supports the loader window tests. The constructor points native user-scope settings at the
 * private store, so no test reads or writes real user settings. New_Window builds a fresh window
 * and records each End_Program code in ended_with; Open also loads arguments and points it at the
 * scratch folder. Make_File writes a repeatable byte pattern there.
 */
#include "tests/loader/Loader_Fixture.h"

#include <QFile>
#include <QLabel>
#include <QSettings>

Loader_Test::Loader_Test() {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
}

Loader_Test::~Loader_Test() {
  // The connected lambda pushes into ended_with, which would otherwise be destroyed before window;
  // resetting first keeps it alive if the window signals while closing.
  window.reset();
}

KR2270C_Bootload& Loader_Test::New_Window() {
  window = std::make_unique<KR2270C_Bootload>();
  QObject::connect(window.get(), &KR2270C_Bootload::End_Program, [this](int code) { ended_with.push_back(code); });
  return *window;
}

std::string Loader_Test::Make_File(const std::string& name, std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  unsigned state = seed;
  for (char& byte : bytes) {
    // A linear congruential step: seed 1 gives state 1103527590, and its bits from 16 up give
    // 16838, whose low byte 198 becomes the first byte; the same seed always repeats the same
    // file.
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 16);
  }
  QFile file(folder.filePath(QString::fromStdString(name)));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  return bytes;
}

KR2270C_Bootload& Loader_Test::Open(const std::vector<std::string>& arguments) {
  New_Window().Load(arguments);
  window->Set_Folder(folder.path());
  return *window;
}

std::string Loader_Test::Text(const char* name) {
  auto* label = window->findChild<QLabel*>(name);
  return label ? label->text().toStdString() : "(no " + std::string(name) + ")";
}
