#include "execution/Result_Windows.h"

#include "execution/Run_Controller.h"
#include "execution/Tx_Results.h"
#include "execution/Tx_View_Hooks.h"
#include "execution/frmTxNumeric.h"
#include "views/PowProfile.h"
#include "views/PowProfile_Hookup.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace {

struct Window_Design {
  const char* name;
  const char* caption;
};

constexpr std::array<Window_Design, Window_Type_Count> Designs{{{"PowProfile", "Power Profile"},
                                                                 {"CCDF_Profiles", "CCDF Profiles"},
                                                                 {nullptr, nullptr},
                                                                 {"frmEVMMeasChan", "EVM vs Sub-Carrier"},
                                                                 {"EVMMeasurements", "EVM vs Symbol"},
                                                                 {"IQConstellation", "IQ Constellation"},
                                                                 {"Spectral_Profiles", "Spectral Profiles"},
                                                                 {"frmFlatness", "Spectral Flatness"}}};

QMdiSubWindow* Create_Window(QMdiArea* area, const char* name, const char* caption) {
  auto* content = new QWidget;
  content->setObjectName(QString(name) + "_Client");
  content->setAutoFillBackground(true);
  QPalette palette = content->palette();
  palette.setColor(QPalette::Window, Qt::white);
  content->setPalette(palette);

  auto* window = area->addSubWindow(content);
  window->setObjectName(name);
  window->setWindowTitle(caption);
  QPixmap no_icon(16, 16);
  no_icon.fill(Qt::transparent);
  window->setWindowIcon(QIcon(no_icon));
  // Closing a result window only hides it: windows live until the program ends.
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->hide();
  return window;
}

}  // namespace

Result_Windows Create_Result_Windows(QMdiArea* area) {
  Result_Windows windows;
  for (std::size_t type = 0; type < Designs.size(); ++type)
    if (Designs[type].name) windows.By_Type[type] = Create_Window(area, Designs[type].name, Designs[type].caption);
  windows.frmTxNumeric = Create_Window(area, "frmTxNumeric", "Numeric Results");
  Install_frmTxNumeric(windows.frmTxNumeric);

  // The power profile view, behind the transmitter cycle's and the panel's hand-overs.
  PowProfile* power_profile = Install_PowProfile(windows.By_Type[0]);
  power_profile->Start_Tx_Once = [] { Run_Controller::Start_Test(Run_Controller::Run_Once); };
  Install_PowProfile_Hooks(*power_profile, Tx_View_Hooks, Tx_Results);
  return windows;
}
