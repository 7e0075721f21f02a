#include "execution/EVM_Window.h"

#include "execution/Tx_Results.h"
#include "execution/Tx_View_Hooks.h"
#include "views/Ofdm_Hookup.h"
#include "views/Ofdm_Layout.h"

#include <QMdiSubWindow>

namespace {

template <typename View>
View& Install(QMdiSubWindow* window) {
  auto* view = new View;
  Place_In_Window(window, view);
  // The link layer sizes the OFDM trace reads by the view's signal type.
  Register_Ofdm_Channel_Layout();
  return *view;
}

}  // namespace

void Install_EVM_Chan_View(QMdiSubWindow* window) {
  Install_EVM_Chan_Hooks(Install<frmEVMMeasChan>(window), Tx_View_Hooks, Tx_Cycle, Tx_View::EVM_Chan);
}

void Install_EVM_Time_View(QMdiSubWindow* window) {
  Install_EVM_Time_Hooks(Install<EVMMeasurements>(window), Tx_View_Hooks, Tx_View::EVM_Time);
}

void Install_Flatness_View(QMdiSubWindow* window) {
  Install_Flatness_Hooks(Install<frmFlatness>(window), Tx_View_Hooks, Tx_Readouts, Tx_Cycle);
}
