#pragma once
// A two-gate result window (spectral or CCDF) in the main window, on an 802.11g
// OFDM signal with gate 1 from 0.1 to 0.3 ms, shown beside the power profile, for
// runs against the simulated instrument.

#include "tests/execution/Tx_Fixture.h"

#include "config/KR2270CSettings.h"

#include <QMdiSubWindow>


template <typename View>
class Gate_View_Test : public Tx_Live_Test {
 protected:
  void Open(int window_type) {
    Test_Config.WLAN_Std_Code = "G";
    Test_Config.Std_Index = 1;
    Test_Config.Data_Rate = "54";
    KR2270CSettings::Set_WLAN_Std("G");
    KR2270CSettings::Set_Data_Rate("54");
    Panel().Fill_Channel_And_Window_Lists(true);
    Test_Config.Gate1_Start = 0.1f;
    Test_Config.Gate1_Stop = 0.3f;
    Show_Windows({0, window_type, -1});
    QMdiSubWindow* window = form->Result_Window(window_type);
    ASSERT_NE(window, nullptr);
    view = window->findChild<View*>();
    ASSERT_NE(view, nullptr);
    view->Show_Graph(1);
  }

  // The result window at a third of a maximised 1080p main window, saved to
  // QUORVEL_PICTURE_DIR when it is set.
  void Save_Picture(int window_type, const QString& name) {
    const QByteArray folder = qgetenv("QUORVEL_PICTURE_DIR");
    if (folder.isEmpty()) return;
    QMdiSubWindow* window = form->Result_Window(window_type);
    window->resize(1500, 340);
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QString::fromUtf8(folder) + "/" + name + ".png"));
  }

  View* view = nullptr;
};
