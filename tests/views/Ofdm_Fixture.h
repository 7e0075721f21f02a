#pragma once
// The EVM and flatness windows over fresh process-wide records and the in-process
// simulated instrument (for what the windows send). Result arrays are filled by
// hand, or read from the instrument as the transmitter cycle reads them.

#include "config/Globals.h"
#include "config/Graph_Requests.h"
#include "link/Link_State.h"
#include "link/Trace_Tables.h"
#include "tests/support/Sim_Link_Fixture.h"
#include "views/EVM_Views.h"
#include "views/Flatness.h"
#include "views/Ofdm_Layout.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <type_traits>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

class Ofdm_Fixture : public ::testing::Test {
 protected:
  Ofdm_Fixture() { Reset_Records(); }
  ~Ofdm_Fixture() override { Reset_Records(); }

  static void Reset_Records() {
    Test_Config = Test_Configuration{};
    App = App_State{};
    App.Decimal_Separator = ".";
    Ofdm_Traces = Ofdm_Trace_Tables{};
    Ofdm_Views = Ofdm_View_State{};
    ::Run = Run_Control{};
  }

  // The configuration of an 802.11n frame of `signal_type` (0 non-HT 20 MHz, 1 HT
  // 20 MHz, 2 HT 40 MHz), or of 802.11g for -1.
  static void Use_Signal_Type(int signal_type) {
    Test_Config.Std_Index = signal_type < 0 ? 1 : 3;
    Test_Config.WLAN_Std_Code = signal_type < 0 ? "G" : "N";
    Test_Config.N_PPDU_Format = signal_type > 0 ? "HTMF" : "NONHT";
    Test_Config.N_PPDU_Type = signal_type == 2 ? "40MHZ" : "20MHZ";
  }

  // Every array of `fft` + 1 elements: a mean of `mean`, the bar 1 above and below.
  static void Fill_Chan(int fft, float mean = 3.0f) {
    auto& t = Ofdm_Traces;
    t.EVM_Chan_Mean.assign(static_cast<std::size_t>(fft) + 1, mean);
    t.EVM_Chan_High.assign(static_cast<std::size_t>(fft) + 1, mean + 1.0f);
    t.EVM_Chan_Low.assign(static_cast<std::size_t>(fft) + 1, mean - 1.0f);
    t.EVM_Chan_Mean[0] = t.EVM_Chan_High[0] = t.EVM_Chan_Low[0] = 0.0f;  // unused
  }
  static void Fill_Time(int count) {
    auto& t = Ofdm_Traces;
    t.EVM_Symbol_Count = count;
    t.EVM_Time_Mean.assign(static_cast<std::size_t>(count) + 1, 0.0f);
    t.EVM_Time_High.assign(static_cast<std::size_t>(count) + 1, 0.0f);
    t.EVM_Time_Low.assign(static_cast<std::size_t>(count) + 1, 0.0f);
    for (int s = 1; s <= count; ++s) {
      const auto i = static_cast<std::size_t>(s);
      t.EVM_Time_Mean[i] = 2.0f + 0.25f * static_cast<float>(s % 7);
      t.EVM_Time_High[i] = t.EVM_Time_Mean[i] + 1.5f;
      t.EVM_Time_Low[i] = t.EVM_Time_Mean[i] - 1.0f;
    }
  }
  // Flat to within half a dB: every point passes the default limits.
  static void Fill_Flatness(int fft) {
    auto& t = Ofdm_Traces;
    t.Flatness_Mean.assign(static_cast<std::size_t>(fft) + 1, 0.0f);
    t.Flatness_High.assign(static_cast<std::size_t>(fft) + 1, 0.5f);
    t.Flatness_Low.assign(static_cast<std::size_t>(fft) + 1, -0.5f);
    t.Flatness_Mean[0] = t.Flatness_High[0] = t.Flatness_Low[0] = 0.0f;  // unused
  }

  template <typename View>
  std::unique_ptr<View> Open(int width = 900, int height = 360) {
    auto view = std::make_unique<View>();
    // The flatness window's limit requests are carried out as the program does.
    if constexpr (std::is_same_v<View, frmFlatness>) {
      QObject::connect(view.get(), &frmFlatness::Limits_Edited, &Graph_Requests::Set_Flatness_Limits);
      QObject::connect(view.get(), &frmFlatness::Limits_Loaded, &Graph_Requests::Take_Flatness_Limits);
    }
    view->resize(width, height);
    view->show();
    QApplication::processEvents();
    return view;
  }

  std::string File_Path(const char* name) { return (folder.path() + "/" + name).toStdString(); }
  std::string Write_File(const char* name, const std::string& text) {
    const std::string path = File_Path(name);
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
    return path;
  }

  // A mouse event at user coordinates (x, y) of `view`'s graph.
  static void Mouse(Ofdm_View& view, QEvent::Type type, double x, double y, Qt::MouseButton button = Qt::NoButton) {
    const QPointF at = view.Graph()->To_Widget(x, y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, view.Graph()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(view.Graph(), &event);
  }

  // Marks by their x (array index or symbol).
  static const Stat_Mark* Mark_At(const Ofdm_Plot& plot, double x) {
    for (const Stat_Mark& mark : plot.Marks)
      if (mark.X == x) return &mark;
    return nullptr;
  }

  static std::vector<std::string> Texts(const std::vector<User_Label>& labels) {
    std::vector<std::string> texts;
    for (const User_Label& label : labels) texts.push_back(label.Text);
    return texts;
  }

  Sim_Link sim;
  QTemporaryDir folder;
};
