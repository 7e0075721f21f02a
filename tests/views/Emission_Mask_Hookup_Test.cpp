// The gate spectra view behind the transmitter cycle's, the panel's and the read-back's
// hand-overs. The cycle's own table lives above the views; a table of the same
// shape stands in for it here.

#include "Emission_Mask_Fixture.h"

#include "views/Spectral_Hookup.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

#include <array>
#include <functional>

namespace {

enum class View_Name { Power_Profile, Spectral, CCDF };

struct Cycle_Hooks {
  static inline int calls = 0;
  static inline std::vector<std::string> warnings;
  std::function<int()> Spectral_Tab = [] { return 1; };
  std::function<void(int, const std::vector<float>&, int)> Spectral_Load_GPIB_Data =
      [](int, const std::vector<float>&, int) { ++calls; };
  std::function<void(int)> Spectral_Update_Graph = [](int) { ++calls; };
  std::function<void(View_Name, int, const std::string&)> Set_Warning = [](View_Name, int, const std::string& text) {
    warnings.push_back(text);
  };
};

struct Cycle_Results {
  using Per_Gate = std::array<std::string, 3>;
  Per_Gate PSD, Occupied_Bandwidth, Carrier_Suppression, Mask_Result;
  std::array<std::array<std::string, 8>, 3> Segment_Power, Segment_Freq;
};

TEST_F(Emission_Mask_Fixture, TheCycleHandsOverSpectraResultsAndWarnings) {
  Cycle_Hooks hooks;
  Cycle_Results results;
  Cycle_Hooks::calls = 0;
  Cycle_Hooks::warnings.clear();
  Install_Spectral_Hooks(*view, hooks, results, View_Name::Spectral);
  TestSetupForm panel;
  Connect_Spectral_To_Panel(*view, panel);
  Test_Config.Window_Shown[6] = true;

  view->Show_Graph(0);
  EXPECT_EQ(hooks.Spectral_Tab(), 0);
  results.Mask_Result = {"", "FALSE", "TRUE"};
  results.Segment_Power[2][3] = "-19.5";
  hooks.Spectral_Load_GPIB_Data(0, Spectrum(401), 401);
  hooks.Spectral_Update_Graph(0);
  EXPECT_TRUE(view->Graphs[0].Trace.Valid);
  EXPECT_EQ(Cell(view->MS_Res(0), 0, 0), "PASS");  // graph 0 shows gate 2
  EXPECT_EQ(Cell(view->MS_Res(0), 1, 4), "-19.5");
  EXPECT_EQ(Cell(view->MS_Res(0), 1, 1), "-");
  EXPECT_EQ(Cycle_Hooks::calls, 2);  // what was installed before still hears of each

  // Labels 0 and 2 belong to graph 0 (gate 2), 1 and 3 to graph 1 (gate 1).
  hooks.Set_Warning(View_Name::Spectral, 3, "Gate1 width too small, cannot update.");
  hooks.Set_Warning(View_Name::Spectral, 0, "Signal over range.");
  hooks.Set_Warning(View_Name::CCDF, 1, "not ours");
  EXPECT_EQ(view->Warning_Label(3)->text().toStdString(), "Gate1 width too small, cannot update.");
  EXPECT_EQ(view->Warning_Label(3)->parentWidget(), view->Graph(1));
  EXPECT_EQ(view->Warning_Label(0)->parentWidget(), view->Graph(0));
  EXPECT_TRUE(view->Warning_Label(1)->text().isEmpty());
  EXPECT_EQ(Cycle_Hooks::warnings.size(), 3u);

  // The read-back's mask set-up and mask replies reach the table; the panel's redraw both graphs.
  Test_Config.Spectral_Mask_Selection = 4;
  panel.Setup_Spectral_Masks();
  EXPECT_EQ(Test_Config.Spectral_Mask_Selection, 1);
  panel.Replace_Spectral_Mask(2, {{-35, -44}, {-22, -27}, {-11, 0}, {11, -27}, {22, -44}}, true);
  EXPECT_FLOAT_EQ(Spectral_Masks::Limit_1_Of(Mask_Table[2]), -27.0f);
  panel.Replace_Spectral_Mask(12, {}, true);  // no such mask: nothing happens

  // A view that goes hands the hooks back.
  view.reset();
  Cycle_Hooks::calls = 0;
  hooks.Spectral_Update_Graph(1);
  hooks.Set_Warning(View_Name::Spectral, 3, "");
  EXPECT_EQ(Cycle_Hooks::calls, 1);
  panel.Redraw_Spectral_Graphs();  // no view listens, none dangles
}

TEST_F(Emission_Mask_Fixture, TheMdiWindowCarriesTheViewAndClosingForgetsTheTraces) {
  QMdiArea area;
  QMdiSubWindow* window = area.addSubWindow(new QWidget);
  window->setObjectName("Spectral_Profiles");
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  area.resize(1200, 600);
  area.show();
  Spectral_Profiles* installed = Install_Spectral_Profiles(window);
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(window->windowTitle().toStdString(), "  Spectral Profiles");
  EXPECT_EQ(installed->Tabs()->tabText(0).toStdString(), "Gate2");
  EXPECT_EQ(installed->Tabs()->tabText(1).toStdString(), "Gate1");
  installed->Load_GPIB_Data(1, Spectrum(401), 401);
  installed->Load_GPIB_Data(0, Spectrum(401), 401);
  window->close();
  EXPECT_FALSE(installed->Graphs[0].Trace.Valid);
  EXPECT_FALSE(installed->Graphs[1].Trace.Valid);
  window->show();
  QApplication::processEvents();
  EXPECT_TRUE(installed->isVisible());
}

}  // namespace
