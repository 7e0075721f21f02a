#include "execution/IQ_Window.h"

#include "config/Remote_Tab.h"
#include "config/System_Utilities_Page.h"
#include "config/TestSetupForm.h"
#include "execution/Result_Windows.h"
#include "execution/Tx_Results.h"
#include "execution/Tx_View_Hooks.h"
#include "link/Trace_Tables.h"
#include "views/IQConstellation.h"
#include "views/IQConstellation_Hookup.h"

void Install_IQ_Constellation_View(QMdiSubWindow* window) {
  IQConstellation* view = Install_IQConstellation(window, IQ_Constellation);
  Install_IQConstellation_Hooks(*view, Tx_View_Hooks, Tx_Readouts);
  TestSetupForm* panel = Panel_Of_Window(window);
  if (!panel) return;
  QObject::connect(panel, &TestSetupForm::Draw_Grid_Lines_Requested, view, &IQConstellation::Draw_Grid_Lines);
  // Connecting and falling back to simulation redraw every view's empty grid.
  QObject::connect(panel->System_Utilities->Remote, &Remote_Tab::Clear_All_Graphs_Requested, view,
                   &IQConstellation::Draw_Grid_Lines);
}
