/*
 * Lets the user choose between the instrument's internal reference radio and an external one. The
 * constructor shows the radio in force, read from the instrument when connected or from
 * Test_Config otherwise, with loading_ raised meanwhile. A click either sends the choice to the
 * instrument and shows what it reads back, or, offline, stores it in Test_Config and updates a
 * status-bar panel. OK refreshes the shown settings' reference-radio controls and accepts the
 * dialog.
 */
#include "config/frmRxAdvanced.h"

#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Display.h"
#include "config/System_Utilities_Widgets.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace System_Utilities_Widgets;

frmRxAdvanced::frmRxAdvanced(QWidget* parent) : QDialog(parent) {
  setObjectName("frmRxAdvanced");
  setWindowTitle("Rx Advanced Settings");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* frame = Frame("frRefRadio", "Reference Radio", this);
  auto* options = new QVBoxLayout(frame);
  optRefRadio[0] = Named<QRadioButton>(Indexed("optRefRadio", 0), frame, "Internal");
  optRefRadio[1] = Named<QRadioButton>(Indexed("optRefRadio", 1), frame, "External");
  for (QRadioButton* option : optRefRadio) options->addWidget(option);
  layout->addWidget(frame);
  cmdOK = Add_Ok_Row(this, layout);
  frame->setMinimumWidth(fontMetrics().horizontalAdvance("Rx Advanced Settings") * 3 / 2);

  loading_ = true;
  Show_Radio(Link.Instrument_Connected ? KR2270CSettings::Get_Ref_Radio() : Test_Config.Ref_Radio);
  loading_ = false;
  for (int i = 0; i < 2; ++i)
    connect(optRefRadio[i], &QRadioButton::clicked, this, [this, i] { optRefRadio_Click(i); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  cmdOK->setFocus();
}

// Code 1 checks the Internal option (index 0). Any other code, 2 included, checks External (index
// 1).
void frmRxAdvanced::Show_Radio(int ref_radio) { optRefRadio[ref_radio == 1 ? 0 : 1]->setChecked(true); }

void frmRxAdvanced::optRefRadio_Click(int index) {
  if (loading_) return;
  // No second choice and no OK while the first is on its way.
  optRefRadio[1 - index]->setEnabled(false);
  cmdOK->setEnabled(false);
  if (Link.Instrument_Connected) {
    Busy_Cursor_Scope busy;
    KR2270CSettings::Set_Ref_Radio(index == 1 ? "EXT" : "INT");
    const int read_back = KR2270CSettings::Get_Ref_Radio();
    // A read-back of 0 leaves the buttons as the user clicked them.
    if (read_back != 0) Show_Radio(read_back);
  } else {
    // Offline coding: External (index 1) stores 2 and Internal stores 1, the same codes Show_Radio
    // reads.
    Test_Config.Ref_Radio = index == 1 ? 2 : 1;
    // The status-bar panel is enabled only while an external radio is chosen.
    Shown_Settings().Set_Enabled(Box_Id::StatusBar1_Panel_5, Test_Config.Ref_Radio == 2);
  }
  for (QRadioButton* option : optRefRadio) option->setEnabled(true);
  cmdOK->setEnabled(true);
}

void frmRxAdvanced::cmdOK_Click() {
  // Runs on OK whichever path the clicks took, so the main panel's reference-radio controls
  // reflect the final choice.
  Shown_Settings().Update_Ref_Radio_Controls();
  accept();
}
