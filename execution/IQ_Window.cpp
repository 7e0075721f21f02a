#include "execution/IQ_Window.h"

#include "config/Config_Hooks.h"
#include "config/System_Utilities_Page.h"
#include "execution/Tx_Results.h"
#include "execution/Tx_View_Hooks.h"
#include "link/Trace_Tables.h"
#include "views/IQConstellation.h"
#include "views/IQConstellation_Hookup.h"

void Install_IQ_Constellation_View(QMdiSubWindow* window) {
  IQConstellation* view = Install_IQConstellation(window, IQ_Constellation);
  Install_IQConstellation_Hooks(*view, Tx_View_Hooks, Tx_Readouts, Config_Hooks);
  // Connecting and falling back to simulation redraw every view's empty grid.
  Chain_Hook(System_Utilities_Hooks.Clear_All_Graphs, *view, [](IQConstellation& shown) { shown.Draw_Grid_Lines(); });
}
