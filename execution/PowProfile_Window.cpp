#include "execution/PowProfile_Window.h"

#include "execution/Result_Windows.h"
#include "execution/Run_Controller.h"
#include "execution/Tx_Results.h"
#include "execution/Tx_View_Hooks.h"
#include "views/PowProfile.h"
#include "views/PowProfile_Hookup.h"

void Install_Power_Profile_View(QMdiSubWindow* window) {
  PowProfile* power_profile = Install_PowProfile(window);
  power_profile->Start_Tx_Once = [] { Run_Controller::Start_Test(Run_Controller::Run_Once); };
  Install_PowProfile_Hooks(*power_profile, Tx_View_Hooks, Tx_Results);
  if (TestSetupForm* panel = Panel_Of_Window(window)) Connect_PowProfile_To_Panel(*power_profile, *panel);
}
