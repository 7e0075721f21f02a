/*
 * Creates the MDI result windows on first request and caches them for the rest of the run. Window
 * looks up a type's entry in Designs, builds a hidden sub-window through Create_Window and lets
 * the entry's install function fill it; later calls return the cached pointer. Receiver does the
 * same from Receiver_Designs and also hands each view the receiver feed given to the constructor,
 * and Numeric builds the single numeric results window. Existing and its kin only read the caches,
 * so they never create a window. Panel_Of_Window finds the configuration panel through the
 * top-level window that holds a widget.
 */
#include "execution/Result_Windows.h"

#include "execution/CCDF_Window.h"
#include "execution/IQ_Window.h"
#include "execution/EVM_Window.h"
#include "execution/FixedLevelPERResult.h"
#include "execution/PER_Plot_Windows.h"
#include "execution/PowProfile_Window.h"
#include "execution/Emission_Mask_Window.h"
#include "execution/MainForm.h"
#include "execution/frmTxNumeric.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace {

// One row per Window_Type; a row with a null name marks a type that Window never creates.
struct Window_Design {
  const char* name;
  const char* caption;
  // Fills the new window with its view; a window without one stays a blank page.
  void (*install_view)(QMdiSubWindow*);
};

// Indexed by the Window_Type value, so the rows must stay in that enumeration's order; row 2 is
// empty, so Window(2) returns nullptr.
constexpr std::array<Window_Design, Window_Type_Count> Designs{{
    {"PowProfile", "Power Profile", Install_Power_Profile_View},
    {"CCDF_Profiles", "CCDF Profiles", Install_CCDF_Profiles_View},
    {nullptr, nullptr, nullptr},
    {"frmEVMMeasChan", "EVM vs Sub-Carrier", Install_EVM_Chan_View},
    {"EVMMeasurements", "EVM vs Symbol", Install_EVM_Time_View},
    {"IQConstellation", "IQ Constellation", Install_IQ_Constellation_View},
    {"Spectral_Profiles", "Spectral Profiles", Install_Spectral_Profiles_View},
    {"frmFlatness", "Spectral Flatness", Install_Flatness_View},
}};

// Like Window_Design, but the install function also gets the receiver feed that its view reads
// from.
struct Receiver_Design {
  const char* name;
  const char* caption;
  void (*install_view)(QMdiSubWindow*, Rx_Result_Feed&);
};

// Indexed by the Rx_Window values 0..2, so the rows follow that enum's order.
constexpr std::array<Receiver_Design, Rx_Window_Count> Receiver_Designs{{
    {"FixedLevelPERResult", "  PER Test Numeric Results", Install_FixedLevelPERResult},
    {"PER_vsTimePlot", "PER Fixed Level", Install_PER_vsTimePlot_View},
    {"PER_Plot", "PER Sensitivity Search", Install_PER_Plot_View},
}};

// Wraps a white, auto-filled client widget named after the window; for example, the name
// "PowProfile" gives the client "PowProfile_Client". The transparent 16x16 pixmap replaces the
// default window icon with a blank one.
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
  // Created hidden: looking up a window never pops it up, and showing it is left to the caller.
  window->hide();
  return window;
}

}  // namespace

// Casts the widget's top-level window; a widget that sits in no MainForm yields nullptr instead of
// a panel.
TestSetupForm* Panel_Of_Window(const QWidget* window) {
  const auto* main_form = qobject_cast<const MainForm*>(window->window());
  return main_form ? main_form->Panel() : nullptr;
}

Result_Windows::Result_Windows(QMdiArea* area, Rx_Result_Feed* rx_results) : area_(area), rx_results_(rx_results) {}

QMdiSubWindow* Result_Windows::Window(int type) {
  if (type < 0 || type >= Window_Type_Count) return nullptr;
  const Window_Design& design = Designs[static_cast<std::size_t>(type)];
  QMdiSubWindow*& window = by_type_[static_cast<std::size_t>(type)];
  // The reference writes the new window into the cache, so the next call returns it; a type
  // without a design returns its entry, which is still null.
  if (window || !design.name) return window;
  window = Create_Window(area_, design.name, design.caption);
  if (design.install_view) design.install_view(window);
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

QMdiSubWindow* Result_Windows::Receiver(Rx_Window which) {
  // which is not range-checked and must be one of the three Rx_Window values; rx_results_ is
  // dereferenced, so the feed passed to the constructor must not be null by the time a receiver
  // window is requested.
  QMdiSubWindow*& window = receivers_[static_cast<std::size_t>(which)];
  if (window) return window;
  const Receiver_Design& design = Receiver_Designs[static_cast<std::size_t>(which)];
  window = Create_Window(area_, design.name, design.caption);
  design.install_view(window, *rx_results_);
  return window;
}
