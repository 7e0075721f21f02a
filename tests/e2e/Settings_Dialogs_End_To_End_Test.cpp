// The configuration panel's dialogs against the simulator program: after a real
// connect and read-back, a path loss entry, the trigger, the analysis settings and the
// loopback settings go to the instrument and what it reports back is what they show.

#include "config/App_Program_Mode.h"
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Sync.h"
#include "config/TestSetupForm.h"
#include "config/frmPathLoss.h"
#include "config/frmTriggerSettings.h"
#include "config/frmTxAdvanced.h"
#include "config/frmTxCharacteristics.h"
#include "tests/e2e/Live_Link.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using e2e::Live_Link;

// Four dialogs run in turn over one live GPIB link, and each section checks Test_Config after that
// dialog's OK handler, so the globals are reset at both ends to keep other tests from seeing these
// edits.
TEST(Settings_Dialogs_End_To_End, EditsGoOutAndComeBack) {
  App = App_State{};
  Test_Config = Test_Configuration{};
  Path_Loss_Tables = {};
  Globals::Init_Reference_Tables();
  Live_Link link(Link_Path::Gpib488);
  ASSERT_TRUE(link.Ready());
  // Static, so the pointer given to Use_Program_Mode stays valid until it is cleared after the
  // panel's scope.
  static App_Program_Mode app_mode;
  Use_Program_Mode(&app_mode);
  {
    TestSetupForm panel;
    Use_Settings_Display(&panel);
    // The connect and full read-back must happen first, so every dialog below starts from what the
    // instrument reported.
    ASSERT_TRUE(Connect_Instrument());
    Settings_Sync::Request_All_Settings();
    ASSERT_EQ(App.Operating_Mode, 1);

    auto* path_loss = panel.findChild<frmPathLoss*>("frmPathLoss");
    ASSERT_NE(path_loss, nullptr);
    // The channel lists are filled before the path loss dialog looks up the configured channel's
    // text in its combo.
    panel.Fill_Channel_And_Window_Lists(false);
    path_loss->Update_Dialog_To_Channel();
    path_loss->cmbChannel->setCurrentIndex(path_loss->cmbChannel->findText(
        QString::fromStdString(Globals::Channel_List_Text(Test_Config.Std_Index, Test_Config.Channel, 0))));
    path_loss->optEntryMode[2]->click();
    path_loss->txtPathLoss->setText("5");
    path_loss->cmdAdd_Click();
    path_loss->chkPathLossEnable->click();
    ASSERT_EQ(path_loss->grdPathLoss->rowCount(), 1);
    // The 5 typed into the box comes back in the grid formatted as 5.0.
    EXPECT_EQ(path_loss->grdPathLoss->item(0, 2)->text(), "5.0");
    Test_Config.Meas_Mode = 1;
    panel.UpdatePLLED();
    EXPECT_EQ(panel.findChild<QLabel*>("PathLossLED_0")->toolTip(), "Applied Path Loss: 5.0 dB");

    auto* trigger = panel.findChild<frmTriggerSettings*>("frmTriggerSettings");
    trigger->TrigThresh->setText("-42");
    trigger->Trigedge->setCurrentText("Fall");
    trigger->cmdOK_Click();
    // The trigger is read back after OK sent it, so the boxes and the -42 threshold reflect the
    // instrument's reply, not only the typed text.
    KR2270CSettings::Get_Trigger();
    EXPECT_EQ(trigger->TrigThresh->text(), "-42");
    EXPECT_EQ(trigger->Trigedge->currentText(), "Fall");
    EXPECT_FLOAT_EQ(Test_Config.Trigger_Threshold, -42.0f);

    {
      frmTxAdvanced advanced(&panel);
      advanced.Prepare();
      advanced.OBW_Percentage->setText("95");
      advanced.chkAutoAnalysis->setChecked(false);
      // setChecked does not emit clicked, so the handler is called directly to make the analysis
      // configuration MANUAL.
      advanced.chkAutoAnalysis_Click();
      advanced.txtOFDMSymbols->setText("100");
      advanced.cmdOK_Click();
      EXPECT_FLOAT_EQ(Test_Config.OBW_Percent, 95.0f);
      EXPECT_EQ(Test_Config.EVM_Symbols, 100);
      EXPECT_EQ(Test_Config.EVM_Auto_Config, "MANUAL");
    }

    auto* loopback = panel.findChild<frmTxCharacteristics*>("frmTxCharacteristics");
    loopback->Prepare();
    loopback->Loopback_Pktlength->setText("1200");
    loopback->txtPLInterval->setText("12");
    loopback->cmdOK_Click();
    EXPECT_EQ(Test_Config.Packet_Length, 1200);
    EXPECT_EQ(Test_Config.PL_Interval, 12);

    // No messages and no reports mean every exchange succeeded without an error being shown.
    EXPECT_TRUE(link.Message_Texts().empty()) << ::testing::PrintToString(link.Message_Texts());
    EXPECT_EQ(link.reports_shown, 0);
    // The display is detached before the panel it points to is destroyed at the end of this scope.
    Use_Settings_Display(nullptr);
  }
  Use_Program_Mode(nullptr);
  App = App_State{};
  Test_Config = Test_Configuration{};
  Path_Loss_Tables = {};
}

}  // namespace
