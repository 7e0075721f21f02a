// The view behind the transmitter cycle's hand-overs and inside the main window's
// MDI window. The cycle's own table lives above the views; a table of the same
// shape stands in for it here.

#include "PowProfile_Fixture.h"

#include "views/PowProfile_Hookup.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <array>
#include <functional>

namespace {

// Its defaults count the hand-overs, as the cycle's defaults record them.
struct Cycle_Hooks {
  static inline int calls = 0;
  std::function<void()> Reset_Plot_Data = [] { ++calls; }, Apply_Zoom_Request = [] { ++calls; },
                        Place_Markers_After_Zoom = [] { ++calls; }, Update_PP = [] { ++calls; };
  std::function<void(int, const std::vector<float>&, int)> PP_Load_GPIB_Data = [](int, const std::vector<float>&,
                                                                                  int) { ++calls; };
  std::function<void(bool)> PP_Load_Fake_Data = [](bool) { ++calls; };
};

struct Cycle_Results {
  using Per_Gate = std::array<std::string, 3>;
  Per_Gate Peak_Power, Avg_Power, Max_Power, Min_Power, Rise_Time, Fall_Time;
};

TEST_F(PowProfile_Fixture, TheCycleHandsOverTracesAndResultsAndThePanelItsGates) {
  Cycle_Hooks hooks;
  Cycle_Results results;
  Cycle_Hooks::calls = 0;
  Install_PowProfile_Hooks(*view, hooks, results);
  TestSetupForm panel;
  Connect_PowProfile_To_Panel(*view, panel);
  results.Peak_Power = {"", "10.52", "Inv"};
  results.Rise_Time = {"", "1.25", ""};
  hooks.Reset_Plot_Data();
  hooks.PP_Load_GPIB_Data(0, Burst(401), 401);
  hooks.Update_PP();
  EXPECT_TRUE(view->Traces[0].Valid);
  EXPECT_EQ(Cell(view->Power_Table(), 1, 3), "10.52");
  EXPECT_EQ(Cell(view->Power_Table(), 2, 3), "Inv");
  EXPECT_EQ(Cell(view->Power_Table(), 1, 5), "1.25");
  EXPECT_EQ(Cell(view->Power_Table(), 2, 5), "-");
  EXPECT_EQ(Cycle_Hooks::calls, 3);  // what was installed before still hears of each
  emit panel.Update_Gate_Times_Requested(1, 0.1f, 0.25f);
  EXPECT_EQ(Cell(view->Power_Table(), 1, 1), "0.000");
  EXPECT_EQ(Cell(view->Power_Table(), 1, 2), "0.150");
  EXPECT_NEAR(view->Graph()->Lines()[PowProfile::G1_Start].X, view->X_Of_Time(0.1f), 1e-9);

  // A view that goes hands the hooks back.
  view.reset();
  Cycle_Hooks::calls = 0;
  hooks.Update_PP();
  EXPECT_EQ(Cycle_Hooks::calls, 1);
  emit panel.Update_Gate_Times_Requested(1, 0.0f, 0.1f);  // no view listens, none dangles
}

TEST_F(PowProfile_Fixture, TheMdiWindowCarriesTheViewAndItsCaption) {
  QMdiArea area;
  auto* client = new QWidget;
  QMdiSubWindow* window = area.addSubWindow(client);
  window->setObjectName("PowProfile");
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  area.resize(1200, 600);
  area.show();
  PowProfile* installed = Install_PowProfile(window);
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(window->windowTitle().toStdString(), "  Power Profile");
  installed->PP_Load_GPIB_Data(0, Burst(401), 401);
  installed->Update_PP();
  // Closing only hides the window; its trace is no longer shown.
  window->close();
  EXPECT_FALSE(installed->Traces[0].Valid);
  window->show();
  QApplication::processEvents();
  EXPECT_TRUE(installed->isVisible());
}

}  // namespace
