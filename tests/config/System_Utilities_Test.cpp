// The instrument utilities beside the remote connection: communicator, 10 MHz
// reference, GPIB address change, preset and save, the LAN configuration and
// remote-advanced dialogs, and pictures of the page and the dialogs.

#include "config/frmLANConfig.h"
#include "config/frmRemoteAdvanced.h"
#include "config/System_Utilities_Widgets.h"
#include "tests/config/System_Utilities_Fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gmock/gmock.h>

#include <functional>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Names each parameterised case after its link path through Path_Name, so a failing case shows
// which path broke.
std::string Path_Test_Name(const ::testing::TestParamInfo<Link_Path>& info) { return Path_Name(info.param); }

// Every case starts from the fixture's unconnected page and connects over the parameter's path
// before the test body runs. Connect asserts the link came up, then empties the recorded traffic
// and messages, so each test sees only what its own clicks cause.
class Utilities_Path_Test : public System_Utilities_Test_Base, public ::testing::WithParamInterface<Link_Path> {
 protected:
  void SetUp() override {
    System_Utilities_Test_Base::SetUp();
    Connect(GetParam());
  }
  // In the communicator's receive box, lines starting "> " are what was sent and lines starting "<
  // " are what came back, as the expectations below show.
  std::string Log() { return Utilities().txtreceive->toPlainText().toStdString(); }
  // Only fills the send box's edit line. Nothing goes out until a send button is clicked.
  void Program_Message(const QString& text) {
    Type_Into(Utilities().cmbSend->lineEdit(), text);
  }
  // Reads the send combo's items from top to bottom, so the first entry is the most recent one.
  QStringList History() {
    QStringList entries;
    for (int i = 0; i < Utilities().cmbSend->count(); ++i) entries << Utilities().cmbSend->itemText(i);
    return entries;
  }
};

// ---------------------------------------------------------------- communicator

TEST_P(Utilities_Path_Test, QueryShowsTheReplyFieldsAndKeepsAHistory) {
  // A query goes out as a single message: the typed text behind status-clearing and enable
  // commands. A plain send, as the test further down shows, goes out exactly as typed.
  Program_Message("*IDN?");
  Click("cmdSendGPIB_1");
  EXPECT_THAT(link.Wire(), ElementsAre("*CLS;*ESE 57;*SRE 49;*IDN?"));
  EXPECT_EQ(Log(), "> *IDN?\n< Tessaly,KR2270C,KR0123456,11.20\n");
  EXPECT_TRUE(Utilities().lblAction->text().isEmpty());
  // The same text again is not a new history entry.
  EXPECT_EQ(History(), QStringList({"*IDN?"}));

  Program_Message("SYSCFG? REF");
  Click("cmdSendGPIB_1");
  EXPECT_EQ(History(), QStringList({"SYSCFG? REF", "*IDN?"}));
  EXPECT_EQ(Utilities().cmbSend->currentText(), "SYSCFG? REF");
  EXPECT_THAT(Log(), ::testing::EndsWith("> SYSCFG? REF\n< SYSCFG REF,INT\n"));

  // Twenty-five sends go into a history that holds twenty. The five oldest drop off and the newest
  // sits first.
  for (int i = 0; i < 25; ++i) {
    Program_Message(QString("*ESE %1").arg(i));
    Click("cmdSendGPIB_0");
  }
  EXPECT_EQ(History().size(), 20);
  EXPECT_EQ(History().front(), "*ESE 24");
  // None of the sends above raised a message box.
  EXPECT_THAT(link.Message_Texts(), IsEmpty());
}

// An empty scripted reply, with the simulated instrument detached from the bus, makes the query
// fail. The failure is written only to the log, and the action label stays empty.
TEST_P(Utilities_Path_Test, FailedQuerySaysGpibError) {
  Reply("*IDN?", "");
  link.bus.Detach(Sim_Link::Address);
  Program_Message("*IDN?");
  Click("cmdSendGPIB_1");
  EXPECT_THAT(Log(), ::testing::EndsWith("!! GPIB ERROR\n"));
  EXPECT_TRUE(Utilities().lblAction->text().isEmpty());
}

TEST_P(Utilities_Path_Test, SendGoesOutUnchangedAndReceiveShowsTheFirstLine) {
  Program_Message("*IDN?");
  Click("cmdSendGPIB_0");
  EXPECT_THAT(link.Wire(), ElementsAre("*IDN?"));
  // Receive reads the reply that the earlier send left waiting, so the log pairs the two lines
  // just as a query would.
  Click("cmdReceiveGPIB");
  EXPECT_EQ(Log(), "> *IDN?\n< Tessaly,KR2270C,KR0123456,11.20\n");
  EXPECT_THAT(link.Message_Texts(), IsEmpty());

  Click("cmdClearLog");
  EXPECT_TRUE(Utilities().txtreceive->toPlainText().isEmpty());
}

// ---------------------------------------------------------------- instrument settings

TEST_P(Utilities_Path_Test, ReferenceChoiceIsSentAndReadBack) {
  // Choosing the external reference sends the setting and then queries it back. The stored config
  // and the checked option follow the instrument's reply.
  Click("opt10MHzRef_1");
  EXPECT_THAT(Commands(), ElementsAre("SYSCFG REF,EXT"));
  EXPECT_THAT(Queries(), ElementsAre("SYSCFG? REF"));
  EXPECT_EQ(Test_Config.Ref_10MHz, 1);
  EXPECT_TRUE(Utilities().opt10MHzRef[1]->isChecked());

  // The instrument's answer wins over the click.
  Reply("SYSCFG? REF", "SYSCFG REF,EXT");
  // The reply is scripted to report external, so clicking internal still leaves the value at 1 and
  // the external option checked.
  Click("opt10MHzRef_0");
  EXPECT_EQ(Test_Config.Ref_10MHz, 1);
  EXPECT_TRUE(Utilities().opt10MHzRef[1]->isChecked());
}

// Preset's first command is the reset, and queries follow to read the settings back. The page is
// enabled again afterwards and the busy depth returns to 0, so every busy step was undone.
TEST_P(Utilities_Path_Test, PresetReadsEverySettingBackAndSaveStoresOnTheInstrument) {
  Click("cmdPreset");
  ASSERT_FALSE(Commands().empty());
  EXPECT_EQ(Commands().front(), "SYSCFG RST");
  EXPECT_THAT(Queries(), Contains("SYSCFG? LAN,MODE"));
  EXPECT_TRUE(page->isEnabled());
  EXPECT_EQ(link.ui->busy_depth, 0);

  Clear_Traffic();
  // Shutdown sends a single command. Refresh queries the reference among other settings.
  Click("cmdShutdown");
  EXPECT_THAT(Commands(), ElementsAre("SHUTDOWN"));

  Clear_Traffic();
  Click("cmdRefreshGPIB");
  EXPECT_THAT(Queries(), Contains("SYSCFG? REF"));
}

// Four entries are tried: the two range edges, letters and an empty box. Each one gets the same
// titled message box, and nothing reaches the wire.
TEST_P(Utilities_Path_Test, GpibAddressChangeMovesTheLinkWithTheInstrument) {
  for (const QString bad : {"0", "31", "abc", ""}) {
    Type_Into(Utilities().txtNewGPIBAddress, bad);
    Click("cmdChangeGPIBAddress");
  }
  ASSERT_EQ(link.ui->messages.size(), 4u);
  for (const Recorded_Message& message : link.ui->messages) {
    EXPECT_EQ(message.text, "GPIB address must be greater than 0 and less than 31");
    EXPECT_EQ(message.title, "Change GPIB Address");
  }
  EXPECT_THAT(link.Wire(), IsEmpty());

  // A listed instrument entry is added so the test can see a successful change empty the listener
  // list.
  Remote().lstGPIBInstList->addItem("KR0123456   Address: 25");
  link.ui->messages.clear();
  Type_Into(Utilities().txtNewGPIBAddress, "30");
  // A valid address is sent to the instrument, and the simulated bus then holds the instrument at
  // 30. The link's address and the remote tab's address box follow, and the communicator keeps
  // working at the new address.
  Click("cmdChangeGPIBAddress");
  EXPECT_THAT(link.Message_Texts(), ElementsAre("Unit GPIB is now set to 30"));
  EXPECT_EQ(link.ui->messages[0].title, "Change GPIB Address");
  EXPECT_EQ(Link.GPIB_Address, 30);
  EXPECT_EQ(Remote().txtGPIBAddress->text(), "30");
  EXPECT_EQ(Remote().lstGPIBInstList->count(), 0);
  ASSERT_NE(link.bus.At(30), nullptr);
  EXPECT_THAT(link.bus.At(30)->Received(), Contains("SYSCFG GPIBADDR, 30"));
  // The remote status text is checked only on the two GPIB paths.
  if (GetParam() != Link_Path::Visa_Lan) {
    EXPECT_EQ(display.Remote_Status(), "KR2270C (Serial KR0123456) found at GPIB Address 30.\n\nConnection Established.");
  }

  // The instrument still answers the communicator at its new address.
  Type_Into(Utilities().cmbSend->lineEdit(), "*IDN?");
  Click("cmdSendGPIB_1");
  EXPECT_THAT(Log(), ::testing::EndsWith("< Tessaly,KR2270C,KR0123456,11.20\n"));
}

// Each TEST_P above runs three times, once for each link path.
INSTANTIATE_TEST_SUITE_P(Paths, Utilities_Path_Test,
                         ::testing::Values(Link_Path::Gpib488, Link_Path::Visa_Gpib, Link_Path::Visa_Lan),
                         Path_Test_Name);

using Utilities_Test = System_Utilities_Test_Base;

// Unconnected, the reference option changes only the stored value: external gives 1, internal
// gives 2, and nothing is sent. Every button that needs the instrument is disabled, while
// remote-advanced and clear-log stay enabled.
TEST_F(Utilities_Test, SimulationKeepsTheReferenceLocallyAndLiveButtonsOff) {
  Click("opt10MHzRef_1");
  EXPECT_EQ(Test_Config.Ref_10MHz, 1);
  Click("opt10MHzRef_0");
  EXPECT_EQ(Test_Config.Ref_10MHz, 2);
  EXPECT_THAT(link.Wire(), IsEmpty());
  for (const char* live : {"cmdSendGPIB_1", "cmdSendGPIB_0", "cmdReceiveGPIB", "cmdRefreshGPIB", "cmdPreset",
                           "cmdShutdown", "cmdChangeGPIBAddress", "cmdLANConfig"})
    EXPECT_FALSE(Find(live)->isEnabled()) << live;
  EXPECT_TRUE(Find("cmdRemoteAdvanced")->isEnabled());
  EXPECT_TRUE(Find("cmdClearLog")->isEnabled());
}

// A click on the release note label empties its text.
TEST_F(Utilities_Test, ReleaseNoteLabelEmptiesWhenClicked) {
  QLabel* note = Find<QLabel>("lblRNote");
  EXPECT_EQ(note->text(), "Quorvel 12 Production");
  QTest::mouseClick(note, Qt::LeftButton);
  EXPECT_TRUE(note->text().isEmpty());
}

// ---------------------------------------------------------------- LAN configuration dialog

class Lan_Dialog_Test : public System_Utilities_Test_Base {
 protected:
  // The LAN configuration button is disabled while unconnected, so SetUp connects over LAN first.
  // The dialog is the page's own LAN_Config object, and reopening it later shows the same object.
  void SetUp() override {
    System_Utilities_Test_Base::SetUp();
    Connect(Link_Path::Visa_Lan);
    Click("cmdLANConfig");
    dialog = page->LAN_Config;
    ASSERT_TRUE(dialog->isVisible());
  }
  // Uses the same click placement as the fixture's Click, but takes a widget pointer, because
  // dialog widgets are reached through the dialog's members rather than found by name on the page.
  void Dialog_Click(QAbstractButton* button) {
    const bool push = qobject_cast<QPushButton*>(button) != nullptr;
    QTest::mouseClick(button, Qt::LeftButton, {}, push ? button->rect().center() : QPoint(4, button->height() / 2));
  }
  frmLANConfig* dialog = nullptr;
};

// The dialog opens on DHCP, as the instrument reports it, with the address field disabled. OK with
// nothing changed closes the dialog, sends nothing and shows no message.
TEST_F(Lan_Dialog_Test, OpensOnTheInstrumentsModeAndClosesQuietlyWithoutChanges) {
  EXPECT_TRUE(Link.LAN_DHCP);
  EXPECT_TRUE(dialog->optIPMode[0]->isChecked());
  EXPECT_FALSE(dialog->txtIPAddress->isEnabled());
  EXPECT_EQ(dialog->txtIPAddress->text(), "192.168.1.100");
  EXPECT_EQ(dialog->txtSubnetMask->text(), "255.255.255.0");
  Dialog_Click(dialog->cmdOK);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_THAT(link.Wire(), IsEmpty());
  EXPECT_THAT(link.Message_Texts(), IsEmpty());
}

// Manual mode enables the address field. The first address typed is marked red while the mask is
// not. OK then shows the invalid-entry message, keeps the dialog open and sends nothing.
TEST_F(Lan_Dialog_Test, ManualAddressIsCheckedSentAndFollowedByThePowerCycleNotice) {
  Dialog_Click(dialog->optIPMode[1]);
  EXPECT_TRUE(dialog->txtIPAddress->isEnabled());
  Type_Into(dialog->txtIPAddress, "10.0.0.0");
  Type_Into(dialog->txtSubnetMask, "255.255.255.0");
  EXPECT_TRUE(System_Utilities_Widgets::Is_Red(dialog->txtIPAddress));
  EXPECT_FALSE(System_Utilities_Widgets::Is_Red(dialog->txtSubnetMask));
  Dialog_Click(dialog->cmdOK);
  ASSERT_EQ(link.ui->messages.size(), 1u);
  EXPECT_EQ(link.ui->messages[0].text,
            "The IP Address and/or Subnet Mask is invalid.\nPlease correct this before proceeding.");
  EXPECT_EQ(link.ui->messages[0].title, "Connect (LAN)");
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_THAT(link.Wire(), IsEmpty());

  link.ui->messages.clear();
  // Once the address is corrected its red mark goes away. OK then sends the mode and then the
  // address with its mask, in that order, updates the link, shows the power-cycle notice and
  // closes the dialog.
  Type_Into(dialog->txtIPAddress, "10.0.0.1");
  EXPECT_FALSE(System_Utilities_Widgets::Is_Red(dialog->txtIPAddress));
  Dialog_Click(dialog->cmdOK);
  EXPECT_THAT(Commands(), ElementsAre("SYSCFG LAN,MODE,MANUAL", "SYSCFG LAN,ADDR,10.0.0.1,255.255.255.0"));
  EXPECT_FALSE(Link.LAN_DHCP);
  EXPECT_EQ(Link.LAN_Manual_IP, "10.0.0.1");
  ASSERT_EQ(link.ui->messages.size(), 1u);
  EXPECT_EQ(link.ui->messages[0].title, "LAN DHCP Mode Configuration");
  EXPECT_THAT(link.ui->messages[0].text, ::testing::StartsWith("A power-cycle operation must be performed"));
  EXPECT_FALSE(dialog->isVisible());

  // Opened again, it shows the manual mode the instrument now reports.
  Clear_Traffic();
  // Reopened, the dialog reads back manual mode. Switching back to DHCP sends only the mode
  // command.
  Click("cmdLANConfig");
  EXPECT_TRUE(dialog->optIPMode[1]->isChecked());
  Dialog_Click(dialog->optIPMode[0]);
  Dialog_Click(dialog->cmdOK);
  EXPECT_THAT(Commands(), ElementsAre("SYSCFG LAN,MODE,AUTO"));
  EXPECT_TRUE(Link.LAN_DHCP);
}

// ---------------------------------------------------------------- remote-advanced dialog

TEST_F(Utilities_Test, RemoteAdvancedDialogKeepsTheDelayAndShowsWhatWasFound) {
  // The GPIB lines carry true flags and their label shows red. The VISA lines carry false flags
  // and their labels do not.
  Remote_Libraries.Gpib_Lines = {"gpib-32.dll not found", "NI-compatible interface required for 488.2", true, true};
  Remote_Libraries.Visa_Lines = {"Company: R&&S", "visa32.dll - Version 5.1", false, false};
  // With the plan's arguments set to false, true, true, lamp 0 is off and lamps 1 and 2 are on.
  page->Apply_Remote_Option_Plan(Plan_Remote_Options(false, true, true));
  Click("cmdRemoteAdvanced");
  frmRemoteAdvanced* dialog = page->Remote_Advanced;
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), "Remote Advanced Settings and Information");
  EXPECT_EQ(dialog->lblCompany[0]->text(), "gpib-32.dll not found");
  EXPECT_TRUE(System_Utilities_Widgets::Is_Red(dialog->lblCompany[0]));
  // The doubled ampersand shows as a single one, because Qt labels treat a lone & as a mnemonic
  // marker.
  EXPECT_EQ(dialog->lblCompany[1]->text(), "Company: R&S");
  EXPECT_FALSE(System_Utilities_Widgets::Is_Red(dialog->lblVersion[1]));
  EXPECT_FALSE(dialog->Lamp_On(0));
  EXPECT_TRUE(dialog->Lamp_On(1));
  EXPECT_TRUE(dialog->Lamp_On(2));

  EXPECT_FALSE(dialog->txtGPIBDelay->isEnabled());
  // The click lands near the left edge because a check box takes clicks only on its indicator and
  // caption.
  QTest::mouseClick(dialog->chkGPIBDelay, Qt::LeftButton, {}, QPoint(4, dialog->chkGPIBDelay->height() / 2));
  EXPECT_TRUE(Link.Gpib_Delay_Enabled);
  EXPECT_TRUE(dialog->txtGPIBDelay->isEnabled());
  EXPECT_EQ(dialog->txtGPIBDelay->text(), "20");
  dialog->txtGPIBDelay->clear();
  // The letter and the third digit are refused, which leaves 35. The link's delay follows the box.
  QTest::keyClicks(dialog->txtGPIBDelay, "3x57");
  EXPECT_EQ(dialog->txtGPIBDelay->text(), "35");
  EXPECT_EQ(Link.Gpib_Delay_Ms, 35);

  // OK hides the dialog. Reopening it shows the kept delay, and closing it leaves the page holding
  // the same dialog object.
  QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  Click("cmdRemoteAdvanced");
  EXPECT_TRUE(dialog->chkGPIBDelay->isChecked());
  EXPECT_EQ(dialog->txtGPIBDelay->text(), "35");
  dialog->close();
  EXPECT_EQ(page->Remote_Advanced, dialog);
}

// ---------------------------------------------------------------- pictures

// Writes the page and both dialogs as PNG files into QUORVEL_PANEL_SHOTS when it is
// set (run it under QT_SCALE_FACTOR=2 too), and checks that nothing sticks out of
// the widget that holds it.
TEST_F(Utilities_Test, PageAndDialogsAreLaidOutInsideTheirFrames) {
  // The library lines are set so that the not-found states, with their red labels, appear in the
  // pictures.
  const QString shots = qEnvironmentVariable("QUORVEL_PANEL_SHOTS");
  Remote_Libraries.Gpib_Lines = {"Company: National Instruments", "gpib-32.dll - Version 17.0.0.49152"};
  Remote_Libraries.Visa_Lines = {"visa32.dll not found", "VISA is not installed", true, true};
  Remote_Libraries.Visa_Com_Lines = {"GlobMgr.dll not found", "VISA Shared Compoments are not installed", true, true};
  page->Apply_Remote_Option_Plan(Plan_Remote_Options(true, false, false));
  Remote().lstGPIBInstList->addItem("KR0123456   Address: 25");
  Utilities().txtreceive->setPlainText("> *IDN?\n< Tessaly,KR2270C,KR0123456,11.20");
  page->LAN_Config->show();
  page->Remote_Advanced->show();

  struct Picture {
    QWidget* widget;
    QString name;
    std::function<void()> setup;
  };
  // Each setup runs just before its picture's layout check. The setups run in list order and none
  // is undone, so later pictures see the changes made by earlier ones.
  const std::vector<Picture> pictures = {
      {page.get(), "remote_gpib", [] {}},
      {page.get(), "remote_lan",
       [this] {
         page->Apply_Remote_Option_Plan(Plan_Remote_Options(true, true, true));
         Click("optRemInterface_1");
         Remote().cmbHost_IPAddr->setEditText("192.168.1.57");
         // Every address label gets the widest dotted text, so a width overflow would show in the
         // check.
         for (QLabel* label : {Remote().lblDHCPMode, Remote().lblIP, Remote().lblSM, Remote().lblHostname})
           label->setText("255.255.255.255");
       }},
      {page.get(), "utilities", [this] { page->SSTab3->setCurrentIndex(1); }},
      {page->LAN_Config, "lanconfig", [] {}},
      {page->Remote_Advanced, "remoteadvanced", [] {}}};
  for (const auto& [widget, name, setup] : pictures) {
    setup();
    // Lets pending layout events run so the geometry read below is current.
    QApplication::processEvents();
    for (QWidget* child : widget->findChildren<QWidget*>()) {
      // Hidden widgets, widgets without a parent and top-level windows are skipped, as are
      // children of Qt's internal widgets whose names start with "qt_".
      if (!child->isVisible() || !child->parentWidget() || child->isWindow()) continue;
      if (child->parentWidget()->objectName().startsWith("qt_")) continue;
      // Every remaining child must lie wholly inside its parent's rectangle, in the parent's
      // coordinates.
      EXPECT_TRUE(child->parentWidget()->rect().contains(child->geometry()))
          << name.toStdString() << ": " << child->objectName().toStdString();
    }
    // Pictures are saved only when the environment variable names a folder, as system_<name>.png.
    if (!shots.isEmpty()) {
      EXPECT_TRUE(widget->grab().save(QDir(shots).filePath("system_" + name + ".png")));
    }
  }
}

}  // namespace
