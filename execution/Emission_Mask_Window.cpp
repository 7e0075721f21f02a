#include "execution/Emission_Mask_Window.h"

#include "execution/Result_Windows.h"
#include "execution/Tx_Results.h"
#include "execution/Tx_View_Hooks.h"
#include "views/Spectral_Hookup.h"
#include "views/Spectral_Profiles.h"

void Install_Spectral_Profiles_View(QMdiSubWindow* window) {
  Spectral_Profiles* view = Install_Spectral_Profiles(window);
  Install_Spectral_Hooks(*view, Tx_View_Hooks, Tx_Results, Tx_View::Spectral);
  if (TestSetupForm* panel = Panel_Of_Window(window)) Connect_Spectral_To_Panel(*view, *panel);
}
