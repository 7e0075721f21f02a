#pragma once
// A two-gate window (spectral or CCDF) over the in-process simulated instrument,
// not yet connected, with fresh process-wide records on an 802.11g OFDM signal,
// and what its tests share: grid cells, plot files in a folder of their own, and
// renders counted by colour and saved to QUORVEL_PICTURE_DIR when it is set.

#include "config/Globals.h"
#include "link/Link_State.h"
#include "tests/support/Sim_Link_Fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

template <typename View>
class Two_Gate_Fixture : public ::testing::Test {
 protected:
  Two_Gate_Fixture() {
    Fresh_Records();
    Test_Config.WLAN_Std_Code = "G";
    Test_Config.Std_Index = 1;
    Test_Config.Data_Rate = "54";
  }
  ~Two_Gate_Fixture() override {
    view.reset();
    Fresh_Records();
  }
  static void Fresh_Records() {
    Test_Config = Test_Configuration{};
    App = App_State{};
    ::Run = Run_Control{};
  }

  void Open() {
    view = std::make_unique<View>();
    view->resize(900, 420);
    view->show();
    QApplication::processEvents();
  }

  static std::string Cell(QTableWidget* grid, int row, int column) {
    return grid->item(row, column)->text().toStdString();
  }
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
  void Write(const char* name, const std::string& text) const {
    QFile file(QString::fromStdString(Path(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
  }
  static std::string Read(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
  }

  static int Pixels_Of(const QImage& image, const QColor& colour) {
    int found = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) found += image.pixelColor(x, y) == colour;
    return found;
  }
  static void Save_Picture(const QImage& image, const QString& name) {
    const QByteArray folder = qgetenv("QUORVEL_PICTURE_DIR");
    if (folder.isEmpty()) return;
    QDir().mkpath(QString::fromUtf8(folder));
    EXPECT_TRUE(image.save(QString::fromUtf8(folder) + "/" + name + ".png"));
  }

  Sim_Link sim;
  QTemporaryDir dir;
  std::unique_ptr<View> view;
};
