// The gate spectra view inside the main window's MDI window, and behind the panel's
// and the settings read-back's mask hand-overs.

#include "Emission_Mask_Fixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

namespace {

// Setup_Spectral_Masks puts mask 2's first limit back to its default after it was set to -25. The
// five-point replacement then gives a first limit of -27. Mask 12 does not exist and is ignored.
// After view.reset, the panel's redraw must not reach the freed view.
TEST_F(Emission_Mask_Fixture, TheReadBackAndThePanelReachTheMaskTableWhileTheViewLives) {
  TestSetupForm panel;
  Connect_Spectral_To_Panel(*view, panel);
  Mask_Table[2] = Spectral_Masks::DSSS_Mask(-25.0f, -45.0f);
  panel.Setup_Spectral_Masks();
  EXPECT_FLOAT_EQ(Spectral_Masks::Limit_1_Of(Mask_Table[2]), Spectral_Masks::Limit_1_Default);
  panel.Replace_Spectral_Mask(2, {{-35, -44}, {-22, -27}, {-11, 0}, {11, -27}, {22, -44}}, true);
  EXPECT_FLOAT_EQ(Spectral_Masks::Limit_1_Of(Mask_Table[2]), -27.0f);
  panel.Replace_Spectral_Mask(12, {}, true);  // no such mask: nothing happens
  view.reset();
  panel.Redraw_Spectral_Graphs();  // no view listens, none dangles
}

TEST_F(Emission_Mask_Fixture, TheMdiWindowCarriesTheViewAndClosingForgetsTheTraces) {
  QMdiArea area;
  QMdiSubWindow* window = area.addSubWindow(new QWidget);
  window->setObjectName("Spectral_Profiles");
  // Keeping the sub-window alive on close lets it be shown again below.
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
  // Closing the window marks both graphs' traces invalid. Tab 0 is Gate2 and tab 1 is Gate1, and
  // showing the window again makes the view visible.
  window->close();
  EXPECT_FALSE(installed->Graphs[0].Trace.Valid);
  EXPECT_FALSE(installed->Graphs[1].Trace.Valid);
  window->show();
  QApplication::processEvents();
  EXPECT_TRUE(installed->isVisible());
}

}  // namespace
