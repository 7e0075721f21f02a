#include "execution/CCDF_Window.h"

#include "execution/Tx_Results.h"
#include "execution/Tx_View_Hooks.h"
#include "views/CCDF_Hookup.h"
#include "views/CCDF_Profiles.h"

void Install_CCDF_Profiles_View(QMdiSubWindow* window) {
  CCDF_Profiles* view = Install_CCDF_Profiles(window);
  Install_CCDF_Hooks(*view, Tx_View_Hooks, Tx_Results, Tx_View::CCDF);
}
