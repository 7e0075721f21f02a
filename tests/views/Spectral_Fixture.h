#pragma once
// A spectral profiles window over the in-process simulated instrument (not yet
// connected), with fresh process-wide records and the default masks: an 802.11g
// OFDM signal, so the OFDM 20 MHz mask is in force on a +-35 MHz axis.

#include "config/Globals.h"
#include "config/Settings_Sync.h"
#include "config/TestSetupForm.h"
#include "link/Link_State.h"
#include "tests/support/Sim_Link_Fixture.h"
#include "views/Spectral_Profiles.h"

#include <QApplication>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

class Spectral_Fixture : public ::testing::Test {
 protected:
  Spectral_Fixture() {
    Test_Config = Test_Configuration{};
    App = App_State{};
    Panel_Hooks = Panel_Hook_Table{};
    Sync_Hooks = Sync_Hook_Table{};
    Use_Standard("G", 1, "54");
    Spectral_Masks::Setup_Spectrum_Masks();
    view = std::make_unique<Spectral_Profiles>();
    view->resize(900, 420);
    view->show();
    QApplication::processEvents();
  }
  ~Spectral_Fixture() override {
    view.reset();
    Panel_Hooks = Panel_Hook_Table{};
    Sync_Hooks = Sync_Hook_Table{};
    Test_Config = Test_Configuration{};
    App = App_State{};
  }

  static void Use_Standard(const char* code, int index, const char* rate, const char* ppdu = "20MHZ") {
    Test_Config.WLAN_Std_Code = code;
    Test_Config.Std_Index = index;
    Test_Config.Data_Rate = rate;
    Test_Config.N_PPDU_Format = std::string(code) == "N" ? "HTMF" : "NONHT";
    Test_Config.N_PPDU_Type = ppdu;
  }

  // An OFDM-like spectrum of `n` points: a flat top at `top` dB within +-9 MHz of
  // the centre, skirts falling 1.5 dB per MHz, a floor at `top` - 60.
  static std::vector<float> Spectrum(int n, float top = -10.0f) {
    std::vector<float> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const double f = -35.0 + 70.0 * i / (n - 1);
      const double skirt = std::max(0.0, std::fabs(f) - 9.0) * 1.5;
      values[static_cast<std::size_t>(i)] =
          static_cast<float>(std::max(top - skirt, top - 60.0) + 0.2 * std::sin(i * 0.9));
    }
    return values;
  }

  std::string Cell(QTableWidget* grid, int row, int column) const {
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

  Sim_Link sim;
  QTemporaryDir dir;
  std::unique_ptr<Spectral_Profiles> view;
};
