/*
 * Builds the "System Utilities" page: a margin-free tab widget holding the remote and utilities
 * tabs, plus the LAN configuration and remote advanced dialogs as children of the page. The
 * constructor's connections carry the remote tab's live-state signal to the utilities tab and the
 * LAN dialog, the new GPIB address from the utilities tab to the remote tab, and the utilities'
 * two dialog buttons to show() on the matching dialog. Host_Panel and Panel_Of find the window
 * that a child widget should treat as its panel.
 */
#include "config/System_Utilities_Page.h"

#include "config/Remote_Tab.h"
#include "config/System_Utilities_Tab.h"
#include "config/System_Utilities_Widgets.h"
#include "config/TestSetupForm.h"
#include "config/frmLANConfig.h"
#include "config/frmRemoteAdvanced.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace System_Utilities_Widgets {

TestSetupForm* Host_Panel(QWidget* widget) {
  // The search starts at the parent, so a TestSetupForm passed in is not returned for itself; the
  // nearest enclosing panel wins.
  for (QWidget* ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget())
    if (auto* panel = qobject_cast<TestSetupForm*>(ancestor)) return panel;
  return nullptr;
}

QWidget* Panel_Of(QWidget* widget) {
  if (TestSetupForm* panel = Host_Panel(widget)) return panel;
  // Outside any panel, the widget's top-level window stands in.
  return widget->window();
}

}  // namespace System_Utilities_Widgets

System_Utilities_Page::System_Utilities_Page(QWidget* parent) : QWidget(parent) {
  setObjectName("System_Utilities_Page");
  // Created without a parent; addTab below makes the tab widget their parent.
  Remote = new Remote_Tab;
  Utilities = new System_Utilities_Tab;
  SSTab3 = new QTabWidget(this);
  SSTab3->setObjectName("SSTab3");
  SSTab3->setUsesScrollButtons(false);
  SSTab3->addTab(Remote, "KR2270C Remote");
  SSTab3->addTab(Utilities, "KR2270C Utilities");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(SSTab3);

  LAN_Config = new frmLANConfig(this);
  Remote_Advanced = new frmRemoteAdvanced(this);

  connect(Remote, &Remote_Tab::Enable_Live_Controls, this, &System_Utilities_Page::Enable_Live_Controls);
  connect(Utilities, &System_Utilities_Tab::Gpib_Address_Changed, Remote, &Remote_Tab::Gpib_Address_Changed);
  // show() rather than exec(), so both dialogs are non-modal, and the same dialog object is reused
  // on every click, keeping its controls' state.
  connect(Utilities, &System_Utilities_Tab::cmdLANConfig_Click, LAN_Config, &QDialog::show);
  connect(Utilities, &System_Utilities_Tab::cmdRemoteAdvanced_Click, Remote_Advanced, &QDialog::show);
}

Remote_Option_Plan System_Utilities_Page::Detect_Remote_Interfaces() {
  const Remote_Option_Plan plan = Detect_Remote_Libraries();
  // Detection runs first, then the same plan is applied to the remote tab and the advanced dialog,
  // and is returned for the caller's status text.
  Apply_Remote_Option_Plan(plan);
  return plan;
}

void System_Utilities_Page::Apply_Remote_Option_Plan(const Remote_Option_Plan& plan) {
  Remote->Apply_Remote_Option_Plan(plan);
  Remote_Advanced->Set_Lamps(plan);
  Remote_Advanced->Show_Library_Lines();
}

void System_Utilities_Page::Enable_Live_Controls(bool enabled) {
  // The LAN dialog follows the live state even while it is hidden.
  Utilities->Enable_Live_Controls(enabled);
  LAN_Config->Set_Live(enabled);
}

System_Utilities_Page* Create_System_Utilities_Page(QWidget* parent) { return new System_Utilities_Page(parent); }
