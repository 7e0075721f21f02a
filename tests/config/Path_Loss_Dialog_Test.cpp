// The path loss dialog against the simulated instrument (live) and on the
// application's own copy (simulation mode): what reaches the wire, what the table
// and boxes show afterwards, the refusals with their messages, and the lamps.
#include "config/frmPathLoss.h"
#include "tests/config/Dialog_Fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the path loss dialog through its widgets and click slots and checks three results: the
// path commands recorded on the wire, the table grid, and the message boxes the fixture records.
// SetUp finds the dialog, fills the panel's channel lists and syncs the dialog to the current
// channel before clearing traffic, so every test starts with nothing recorded. The helpers pick a
// channel by the number at the start of its combo text, type and add a loss, flatten the grid into
// strings, and keep only the path commands. Tests that set App.Operating_Mode to 2 edit the
// application's copy and expect no path commands at all.
class Path_Loss_Test : public Dialog_Test {
 protected:
  void SetUp() override {
    Dialog_Test::SetUp();
    dialog = Find<frmPathLoss>("frmPathLoss");
    ASSERT_NE(dialog, nullptr);
    panel->Fill_Channel_And_Window_Lists(false);
    dialog->Update_Dialog_To_Channel();
    // Clearing comes after the setup calls so that anything sent while syncing the dialog stays
    // out of every test's expectations.
    Clear_Traffic();
  }

  void Choose_Channel(int channel) {
    // Matching the number followed by a space keeps channel 1 from picking the entry for 11 or 13.
    for (int i = 0; i < dialog->cmbChannel->count(); ++i)
      if (dialog->cmbChannel->itemText(i).startsWith(QString::number(channel) + " ")) {
        dialog->cmbChannel->setCurrentIndex(i);
        // The click handler is called explicitly after setCurrentIndex so the dialog reacts as it
        // would to a user's choice.
        dialog->cmbChannel_Click();
        return;
      }
    // Reached only when no entry starts with the number; FAIL returns from this helper, not from
    // the calling test, which goes on running.
    FAIL() << "no channel " << channel;
  }
  void Add(const char* loss) {
    dialog->txtPathLoss->setText(loss);
    // Calls the add slot directly; the Enter key route is tested separately.
    dialog->cmdAdd_Click();
  }
  // The table grid, one "channel|tx|rx" text a row.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    // Each row must hold items in its first three columns (channel, Tx loss, Rx loss) for this to
    // read them.
    for (int row = 0; row < dialog->grdPathLoss->rowCount(); ++row)
      rows.push_back(dialog->grdPathLoss->item(row, 0)->text().toStdString() + "|" +
                     dialog->grdPathLoss->item(row, 1)->text().toStdString() + "|" +
                     dialog->grdPathLoss->item(row, 2)->text().toStdString());
    return rows;
  }
  std::vector<std::string> Path_Commands() {
    std::vector<std::string> found;
    for (const std::string& command : Commands())
      if (command.rfind("MEASCFG 1,PATH", 0) == 0) found.push_back(command);
    return found;
  }

  frmPathLoss* dialog = nullptr;
};

// One case of the parameterised add test: the text typed, the message box expected and the path
// commands expected afterwards.
struct Loss_Case {
  const char* Name;
  const char* Typed;
  const char* Message;  // "" when accepted
  // Empty for a refused entry, since nothing may be sent then.
  std::vector<std::string> Sent;
};
// Lets gtest name a failing case by its Name instead of dumping the struct's bytes.
void PrintTo(const Loss_Case& c, std::ostream* out) { *out << c.Name; }

class Path_Loss_Entry_Test : public Path_Loss_Test, public ::testing::WithParamInterface<Loss_Case> {};

TEST_P(Path_Loss_Entry_Test, AddChecksTheLossAndSendsBothPaths) {
  const Loss_Case& c = GetParam();
  Choose_Channel(6);
  Add(c.Typed);
  EXPECT_EQ(Path_Commands(), c.Sent);
  // A refused case expects exactly one box, titled Add point, and an empty grid; an accepted one
  // expects no box and one row.
  if (*c.Message) {
    ASSERT_EQ(Recorded().size(), 1u);
    EXPECT_EQ(Recorded()[0].text, c.Message);
    EXPECT_EQ(Recorded()[0].title, "Add point");
    EXPECT_TRUE(Rows().empty());
  } else {
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(Rows().size(), 1u);
  }
}

// The accepted cases hit both ends of the range, 0 and 100, each sent once for TX and once for RX;
// 100.1 is just above the range, and 1.2.3 shows that a malformed number gets the out-of-range
// message too.
INSTANTIATE_TEST_SUITE_P(
    Losses, Path_Loss_Entry_Test,
    ::testing::Values(
        Loss_Case{"hundred", "100", "", {"MEASCFG 1,PATHADD,6,100,TX", "MEASCFG 1,PATHADD,6,100,RX"}},
        Loss_Case{"zero", "0", "", {"MEASCFG 1,PATHADD,6,0,TX", "MEASCFG 1,PATHADD,6,0,RX"}},
        Loss_Case{"above_range", "100.1", "Entered path loss value is out of range (>=0 and <=100 dB).", {}},
        Loss_Case{"two_separators", "1.2.3", "Entered path loss value is out of range (>=0 and <=100 dB).", {}},
        Loss_Case{"empty", "", "Please enter a path loss value (>=0 and <=100 dB).", {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Path_Loss_Test, RxOnlySendsTheRxLineAndShowsTheRxLoss) {
  Choose_Channel(11);
  // optEntryMode[2] enters the Rx loss only; the row 11|0.0|3.0 shows the Tx column left at zero
  // and each loss shown with one decimal.
  dialog->optEntryMode[2]->click();
  Add("3");
  EXPECT_EQ(Path_Commands(), std::vector<std::string>{"MEASCFG 1,PATHADD,11,3,RX"});
  EXPECT_EQ(Rows(), std::vector<std::string>{"11|0.0|3.0"});
  EXPECT_EQ(dialog->txtPathLoss->text(), "3.0");
  // Once the channel has an entry, Add is disabled while Update and Delete All become enabled.
  EXPECT_FALSE(dialog->cmdAdd->isEnabled());
  EXPECT_TRUE(dialog->cmdUpdate->isEnabled());
  EXPECT_TRUE(dialog->cmdPathLossDeleteAll->isEnabled());
}

TEST_F(Path_Loss_Test, UpdateReplacesTheLossOfTheEntryMode) {
  Choose_Channel(1);
  Add("2.5");
  dialog->optEntryMode[1]->click();
  dialog->txtPathLoss->setText("4");
  // Drops the add's commands so only the update's are compared.
  Clear_Traffic();
  dialog->cmdUpdate_Click();
  // An update in Tx mode deletes and re-adds only the TX path; the row 1|4.0|2.5 keeps the Rx loss
  // from the first add.
  EXPECT_EQ(Path_Commands(), (std::vector<std::string>{"MEASCFG 1,PATHDEL,1,TX", "MEASCFG 1,PATHADD,1,4,TX"}));
  EXPECT_EQ(Rows(), std::vector<std::string>{"1|4.0|2.5"});
}

TEST_F(Path_Loss_Test, DeleteRemovesBothPathsWhateverTheEntryMode) {
  Choose_Channel(6);
  Add("2");
  // Tx mode is picked to show that Delete still removes both paths.
  dialog->optEntryMode[1]->click();
  Clear_Traffic();
  dialog->cmdDelete_Click();
  EXPECT_EQ(Path_Commands(), (std::vector<std::string>{"MEASCFG 1,PATHDEL,6,TX", "MEASCFG 1,PATHDEL,6,RX"}));
  EXPECT_TRUE(Rows().empty());
  // After the delete the box is empty, Add is enabled again and Delete All disabled because the
  // grid has no rows.
  EXPECT_TRUE(dialog->txtPathLoss->text().isEmpty());
  EXPECT_TRUE(dialog->cmdAdd->isEnabled());
  EXPECT_FALSE(dialog->cmdPathLossDeleteAll->isEnabled());
}

TEST_F(Path_Loss_Test, EnterAddsOnceAndTheGridChoosesItsChannel) {
  Choose_Channel(3);
  // Shown so the key events reach the line edit.
  dialog->show();
  dialog->txtPathLoss->setText("1,5");
  // setText bypasses the key filter, so the comma is taken out with two backspaces, leaving 1,
  // before the filtered typing.
  QTest::keyClick(dialog->txtPathLoss, Qt::Key_Backspace);
  QTest::keyClick(dialog->txtPathLoss, Qt::Key_Backspace);
  QTest::keyClicks(dialog->txtPathLoss, "a.5.");  // the letter and the second point are refused
  EXPECT_EQ(dialog->txtPathLoss->text(), "1.5");
  // Return adds exactly once: one TX and one RX command and no more.
  QTest::keyClick(dialog->txtPathLoss, Qt::Key_Return);
  EXPECT_EQ(Path_Commands(), (std::vector<std::string>{"MEASCFG 1,PATHADD,3,1.5,TX", "MEASCFG 1,PATHADD,3,1.5,RX"}));
  // Moving to a channel with no entry empties the box.
  Choose_Channel(9);
  EXPECT_TRUE(dialog->txtPathLoss->text().isEmpty());
  // Clicking row 0 moves the combo back to channel 3 and refills the box with its loss.
  dialog->grdPathLoss_Click(0);
  EXPECT_TRUE(dialog->cmbChannel->currentText().startsWith("3 "));
  EXPECT_EQ(dialog->txtPathLoss->text(), "1.5");
  dialog->hide();
}

TEST_F(Path_Loss_Test, DeleteAllAsksFirstAndClearsEveryChannel) {
  Choose_Channel(1);
  Add("1");
  Choose_Channel(13);
  Add("2");
  // The first answer is No, so both rows must survive the call.
  link.ui->answers = {Msg_Answer::No};
  dialog->cmdDeleteAll_Click();
  ASSERT_EQ(Recorded().size(), 1u);
  EXPECT_EQ(Recorded()[0].text, "Path Loss data for ALL channels will be deleted.\n\nDo you wish to continue?");
  EXPECT_EQ(Recorded()[0].title, "Path Loss Settings");
  EXPECT_EQ(Recorded()[0].buttons, Msg_Buttons::Yes_No);
  EXPECT_EQ(Recorded()[0].icon, Msg_Icon::Warning);
  EXPECT_EQ(Rows().size(), 2u);

  Clear_Traffic();
  link.ui->answers = {Msg_Answer::Yes};
  // With Yes the deletes go out channel by channel in grid order, TX before RX, and the combo
  // returns to index 0.
  dialog->cmdDeleteAll_Click();
  EXPECT_EQ(Path_Commands(), (std::vector<std::string>{"MEASCFG 1,PATHDEL,1,TX", "MEASCFG 1,PATHDEL,1,RX",
                                                       "MEASCFG 1,PATHDEL,13,TX", "MEASCFG 1,PATHDEL,13,RX"}));
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(dialog->cmbChannel->currentIndex(), 0);
}

TEST_F(Path_Loss_Test, SimulationModeEditsOnlyTheApplicationsCopy) {
  // Mode 2 is simulation: adds, updates and deletes change only the grid, checked by the empty
  // command list at the end.
  App.Operating_Mode = 2;
  Choose_Channel(6);
  dialog->optEntryMode[1]->click();
  Add("7");
  EXPECT_EQ(Rows(), std::vector<std::string>{"6|7.0|0.0"});
  dialog->optEntryMode[2]->click();
  dialog->txtPathLoss->setText("2");
  dialog->cmdUpdate_Click();
  EXPECT_EQ(Rows(), std::vector<std::string>{"6|7.0|2.0"});
  dialog->cmdDelete_Click();
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(Path_Commands().empty());
}

TEST_F(Path_Loss_Test, LampsShowTheLossOfTheTestDirection) {
  App.Operating_Mode = 2;
  // The test channel matches the edited channel so the lamps have a loss to show.
  Test_Config.Channel = 6;
  Choose_Channel(6);
  dialog->optEntryMode[2]->click();
  Add("5");  // Tx loss 0, Rx loss 5
  auto* lamp = Find<QLabel>("PathLossLED_2");
  ASSERT_NE(lamp, nullptr);
  // The correction must be switched on before any lamp lights.
  dialog->chkPathLossEnable->click();
  // With Meas_Mode 2 the lamp reads the zero Tx loss and stays dark; with Meas_Mode 1 all four
  // lamps show the Rx loss of 5.0 dB.
  Test_Config.Meas_Mode = 2;
  panel->UpdatePLLED();
  EXPECT_FALSE(lamp->property("lit").toBool());
  EXPECT_EQ(lamp->toolTip(), "No Path Loss applied");
  Test_Config.Meas_Mode = 1;
  panel->UpdatePLLED();
  for (int i = 0; i < 4; ++i) {
    auto* each = Find<QLabel>(("PathLossLED_" + std::to_string(i)).c_str());
    EXPECT_TRUE(each->property("lit").toBool());
    EXPECT_EQ(each->toolTip(), "Applied Path Loss: 5.0 dB");
  }
  // Switching the correction off darkens the lamp with no call to UpdatePLLED.
  dialog->chkPathLossEnable->click();
  EXPECT_FALSE(lamp->property("lit").toBool());
}

TEST_F(Path_Loss_Test, CorrectionSwitchGoesToTheInstrumentAndIsReadBack) {
  // In live mode the switch sends PATHSTATE ON once and stays checked.
  dialog->chkPathLossEnable->click();
  EXPECT_EQ(Path_Commands(), std::vector<std::string>{"MEASCFG 1,PATHSTATE,ON"});
  EXPECT_TRUE(dialog->chkPathLossEnable->isChecked());
  Clear_Traffic();
  // While settings are being requested a click changes the box but must send nothing, so a
  // read-back is not echoed to the instrument.
  App.Requesting_Settings = true;
  dialog->chkPathLossEnable->click();
  EXPECT_TRUE(Path_Commands().empty());
}

}  // namespace
