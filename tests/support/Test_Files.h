#pragma once
// Small files a test writes for the program to read, and files the program wrote,
// read back whole.

#include <QFile>
#include <QString>

#include <string>

#include <gtest/gtest.h>

inline std::string Write_Test_File(const QString& path, const std::string& text) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(text.data(), static_cast<qint64>(text.size()));
  return path.toStdString();
}

inline std::string Read_Test_File(const std::string& path) {
  QFile file(QString::fromStdString(path));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  return file.readAll().toStdString();
}
