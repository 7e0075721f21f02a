// Pictures of the panel's dialogs for a look by eye: written to the folder named by
// QUORVEL_DIALOG_SHOTS (run once more with QT_SCALE_FACTOR=2); skipped without it.
#include "config/frmPathLoss.h"
#include "config/frmRxAdvanced.h"
#include "config/frmTriggerSettings.h"
#include "config/frmTxAdvanced.h"
#include "config/frmTxCharacteristics.h"
#include "tests/config/Dialog_Fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

TEST_F(Dialog_Test, DialogScreenshots) {
  const QString folder = qEnvironmentVariable("QUORVEL_DIALOG_SHOTS");
  // The test is skipped when the variable is unset, so ordinary runs write no files.
  if (folder.isEmpty()) GTEST_SKIP() << "QUORVEL_DIALOG_SHOTS not set";
  ASSERT_TRUE(QDir().mkpath(folder));
  // The widget is shown and pending events are processed before grab(), so the picture is of a
  // laid-out, painted dialog. It is hidden again so the next dialog is pictured alone. A failed
  // save is reported under the dialog's name.
  const auto save = [&](QWidget& widget, const char* name) {
    widget.show();
    QApplication::processEvents();
    EXPECT_TRUE(widget.grab().save(folder + "/" + name + ".png")) << name;
    widget.hide();
  };
  // The lists are filled first, so the dialogs below are pictured over filled channel and window
  // lists.
  Test_Config.DSSS_Filter_Available = true;
  panel->Fill_Channel_And_Window_Lists(false);
  auto* path_loss = Find<frmPathLoss>("frmPathLoss");
  // A single 3.5 entry is added and pushed to the channel, so the path-loss picture shows one row.
  path_loss->txtPathLoss->setText("3.5");
  path_loss->cmdAdd_Click();
  path_loss->Update_Dialog_To_Channel();
  save(*path_loss, "path_loss");
  save(*Find<frmTriggerSettings>("frmTriggerSettings"), "trigger_settings");
  auto* loopback = Find<frmTxCharacteristics>("frmTxCharacteristics");
  loopback->Prepare();
  save(*loopback, "tx_characteristics");
  // The two advanced dialogs are built here with the panel as parent, not found by name.
  frmRxAdvanced rx(panel.get());
  save(rx, "rx_advanced");
  frmTxAdvanced tx(panel.get());
  tx.Prepare();
  // Root Nyquist is picked and its click handler is run, so the tabs show what that filter choice
  // sets.
  tx.cmbFilter->setCurrentText("Root Nyquist");
  tx.cmbFilter_Click();
  // Each of the three tabs is saved as its own picture, suffixed by tab index.
  for (int tab = 0; tab < 3; ++tab) {
    tx.SSTab1->setCurrentIndex(tab);
    save(tx, ("tx_advanced_" + std::to_string(tab)).c_str());
  }
}

}  // namespace
