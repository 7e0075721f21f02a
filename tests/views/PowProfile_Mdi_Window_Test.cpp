// The view inside the main window's MDI window, and behind the panel's gate edits.

#include "PowProfile_Fixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

TEST_F(PowProfile_Fixture, ThePanelsGateEditsReachTheViewWhileItLives) {
  TestSetupForm panel;
  Connect_PowProfile_To_Panel(*view, panel);
  emit panel.Update_Gate_Times_Requested(1, 0.1f, 0.25f);
  EXPECT_EQ(Cell(view->Power_Table(), 1, 1), "0.000");
  EXPECT_EQ(Cell(view->Power_Table(), 1, 2), "0.150");
  EXPECT_NEAR(view->Graph()->Lines()[PowProfile::G1_Start].X, view->X_Of_Time(0.1f), 1e-9);
  view.reset();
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
