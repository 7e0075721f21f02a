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

Result_Windows::Result_Windows(QMdiArea* area) : area_(area) {}

QMdiSubWindow* Result_Windows::Window(int type) {
  if (type < 0 || type >= Window_Type_Count) return nullptr;
  const Window_Design& design = Designs[static_cast<std::size_t>(type)];
  QMdiSubWindow*& window = by_type_[static_cast<std::size_t>(type)];
  if (window || !design.name) return window;
  window = Create_Window(area_, design.name, design.caption);
  if (type == 0) {
    // The power profile view, behind the transmitter cycle's and the panel's hand-overs.
    PowProfile* power_profile = Install_PowProfile(window);
    power_profile->Start_Tx_Once = [] { Run_Controller::Start_Test(Run_Controller::Run_Once); };
    Install_PowProfile_Hooks(*power_profile, Tx_View_Hooks, Tx_Results);
  }
  return window;
}

QMdiSubWindow* Result_Windows::Existing(int type) const {
  if (type < 0 || type >= Window_Type_Count) return nullptr;
  return by_type_[static_cast<std::size_t>(type)];
}

QMdiSubWindow* Result_Windows::Numeric() {
  if (!numeric_) {
    numeric_ = Create_Window(area_, "frmTxNumeric", "Numeric Results");
    Install_frmTxNumeric(numeric_);
  }
  return numeric_;
}
