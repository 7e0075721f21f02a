// The trigger, Tx characteristics, Rx advanced and Tx advanced dialogs against the
// simulated instrument: the refusals with their exact messages, what reaches the
// wire, what the boxes show after the read-back, and the held-back edits of a run.
#include "config/Settings_Sync.h"
#include "config/frmRxAdvanced.h"
#include "config/frmTriggerSettings.h"
#include "config/frmTxAdvanced.h"
#include "config/frmTxCharacteristics.h"
#include "tests/config/Dialog_Fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Setting commands of one kind ("TRGSRC", "EVMCFG,EVMCHIP"), without the prefix.
std::vector<std::string> Of_Kind(const std::vector<std::string>& commands, const std::string& item) {
  std::vector<std::string> found;
  // Each command that starts with "MEASCFG 1," plus the kind plus a comma is kept with that prefix
  // cut off, in the order sent. For example, "MEASCFG 1,TRGSRC,RF,-60,Rise" with item "TRGSRC"
  // gives "RF,-60,Rise". rfind from position 0 is a prefix test, so a command of another kind that
  // only contains the text is not matched.
  const std::string head = "MEASCFG 1," + item + ",";
  for (const std::string& command : commands)
    if (command.rfind(head, 0) == 0) found.push_back(command.substr(head.size()));
  return found;
}

// ---- Trigger settings ------------------------------------------------------------

struct Level_Case {
  // Name also names the instance through the lambda at the instantiation, so it must be a valid
  // test-name fragment.
  const char* Name;
  const char* Typed;
  const char* Message;  // "" when accepted
  const char* Sent;     // the TRGSRC values when accepted
};
// gtest calls this to show a failing parameter by its name rather than dumping the struct's bytes.
void PrintTo(const Level_Case& c, std::ostream* out) { *out << c.Name; }

class Trigger_Test : public Dialog_Test {
 protected:
  void SetUp() override {
    Dialog_Test::SetUp();
    // The dialog is looked up by object name rather than built here; a fatal failure in SetUp
    // keeps the test body from running on a null pointer.
    dialog = Find<frmTriggerSettings>("frmTriggerSettings");
    ASSERT_NE(dialog, nullptr);
    // This is the stored threshold that a refused entry falls back to, hence the "-30" expected in
    // the box after a refusal.
    Test_Config.Trigger_Threshold = -30.0f;
  }
  frmTriggerSettings* dialog = nullptr;
};

class Trigger_Level_Test : public Trigger_Test, public ::testing::WithParamInterface<Level_Case> {};

// A refusal gives exactly one message with the field's title, puts the stored "-30" back, keeps
// the dialog open and sends no TRGSRC. An acceptance sends exactly one TRGSRC of the form
// source,level,edge, closes the dialog and leaves no pending trigger edit.
TEST_P(Trigger_Level_Test, OkSendsAValidLevelAndStaysOpenAfterARefusal) {
  const Level_Case& c = GetParam();
  dialog->show();
  dialog->TrigThresh->setText(c.Typed);
  dialog->cmdOK_Click();
  // A non-empty message marks a case that must be refused; its first character is tested against
  // the terminator.
  if (*c.Message) {
    ASSERT_EQ(Recorded().size(), 1u);
    EXPECT_EQ(Recorded()[0].text, c.Message);
    EXPECT_EQ(Recorded()[0].title, "Trigger threshold");
    EXPECT_EQ(dialog->TrigThresh->text(), "-30");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Of_Kind(Commands(), "TRGSRC").empty());
  } else {
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(Of_Kind(Commands(), "TRGSRC"), std::vector<std::string>{c.Sent});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(Test_Config.Pending_Trigger);
  }
  // The looked-up dialog is hidden again before the test ends, because showing it was this test's
  // doing.
  dialog->hide();
}

// The bounds -60 and 20 pass while -61 and 21 fail. A minus anywhere but first has its own
// message. A lone "-" is treated like an empty box.
INSTANTIATE_TEST_SUITE_P(
    Levels, Trigger_Level_Test,
    ::testing::Values(Level_Case{"lowest", "-60", "", "RF,-60,Rise"}, Level_Case{"highest", "20", "", "RF,20,Rise"},
                      Level_Case{"decimal", "-10.5", "Only integer values are allowed.", ""},
                      Level_Case{"below", "-61", "Value must be between -60 and 20 inclusive.", ""},
                      Level_Case{"above", "21", "Value must be between -60 and 20 inclusive.", ""},
                      Level_Case{"sign_inside", "1-0", "Negative values must be of the form -xxx.", ""},
                      Level_Case{"sign_only", "-", "No value entered.", ""},
                      Level_Case{"empty", "", "No value entered.", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// Only RF enables the level box, and Free Run is the only source that also disables the edge.
// Every source change marks the trigger as pending even though OK is never pressed.
TEST_F(Trigger_Test, SourceEnablesLevelAndEdge) {
  struct Expect {
    const char* Source;
    bool Level, Edge;
  };
  for (const Expect& e : {Expect{"RF", true, true}, Expect{"External", false, true}, Expect{"Free Run", false, false},
                          Expect{"Video", false, true}}) {
    dialog->TrigSource->setCurrentText(e.Source);
    dialog->TrigSource_Click();
    EXPECT_EQ(dialog->TrigThresh->isEnabled(), e.Level) << e.Source;
    EXPECT_EQ(dialog->Trigedge->isEnabled(), e.Edge) << e.Source;
    EXPECT_TRUE(Test_Config.Pending_Trigger);
  }
}

// For Video the command carries the upper-case source and the edge but no level. The read-back
// then writes into the dialog while it is closed, and the level box stays disabled to match Video.
TEST_F(Trigger_Test, ReadBackWritesTheClosedDialog) {
  dialog->TrigSource->setCurrentText("Video");
  dialog->Trigedge->setCurrentText("Fall");
  dialog->cmdOK_Click();
  EXPECT_EQ(Of_Kind(Commands(), "TRGSRC"), std::vector<std::string>{"VIDEO,Fall"});
  KR2270CSettings::Get_Trigger();
  EXPECT_EQ(dialog->TrigSource->currentText(), "Video");
  EXPECT_EQ(dialog->Trigedge->currentText(), "Fall");
  EXPECT_FALSE(dialog->TrigThresh->isEnabled());
}

// With Test_Idle false a run is in progress, so Return in the level box only records a pending
// trigger edit. Apply_Pending_Edits then sends "RF,-20,Rise" and clears the flag, returning false
// in this case.
TEST_F(Trigger_Test, LevelEnteredDuringARunWaitsForThePendingEdits) {
  dialog->show();
  ::Run.Test_Idle = false;
  dialog->TrigThresh->setText("-20");
  QTest::keyClick(dialog->TrigThresh, Qt::Key_Return);
  EXPECT_TRUE(Test_Config.Pending_Trigger);
  EXPECT_TRUE(Of_Kind(Commands(), "TRGSRC").empty());
  EXPECT_FALSE(Settings_Sync::Apply_Pending_Edits());
  EXPECT_EQ(Of_Kind(Commands(), "TRGSRC"), std::vector<std::string>{"RF,-20,Rise"});
  EXPECT_FALSE(Test_Config.Pending_Trigger);
  dialog->hide();
}

// The X of the title bar and Esc are Cancel: nothing typed survives to the next run.
TEST_F(Trigger_Test, ClosingWithoutOkDropsWhatWasTyped) {
  // The same edits are made and then dropped once by closing and once by Escape; the trace labels
  // any failure with the way the dialog was closed.
  for (const bool by_escape : {false, true}) {
    SCOPED_TRACE(by_escape ? "Esc" : "X");
    // The text is set before showing so that the box starts at the stored "-30", which is what it
    // must read again after the close.
    dialog->TrigThresh->setText("-30");
    dialog->show();
    QTest::keyClicks(dialog->TrigThresh, "-40");
    dialog->TrigSource->setCurrentText("External");
    dialog->TrigSource_Click();
    ASSERT_TRUE(Test_Config.Pending_Trigger);
    if (by_escape)
      QTest::keyClick(dialog, Qt::Key_Escape);
    else
      dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    // Closing restores the text, the source and the enabled state, and clears the pending flag, so
    // a later Apply_Pending_Edits has nothing to send.
    EXPECT_EQ(dialog->TrigThresh->text(), "-30");
    EXPECT_EQ(dialog->TrigSource->currentText(), "RF");
    EXPECT_TRUE(dialog->TrigThresh->isEnabled());
    EXPECT_FALSE(Test_Config.Pending_Trigger);
    EXPECT_FALSE(Settings_Sync::Apply_Pending_Edits());
    EXPECT_TRUE(Of_Kind(Commands(), "TRGSRC").empty());
  }
}

// ---- Tx characteristics ------------------------------------------------------------

struct Payload_Case {
  // The standard index, code, rate and mode feed Update_Modulation_Params, which must run before
  // Payload_Length_Text reads them.
  const char* Name;
  std::int32_t Std_Index;
  const char* Std_Code;
  const char* Rate;
  const char* Test_Mode;
  const char* Expected;
};
void PrintTo(const Payload_Case& c, std::ostream* out) { *out << c.Name; }

class Payload_Length_Test : public Config_Test, public ::testing::WithParamInterface<Payload_Case> {};

// At 54 in G, 1000 bytes read as 40 symbols in NETWORK mode but 39 in DIRECT mode. At 11 in B the
// same length is counted in chips instead.
TEST_P(Payload_Length_Test, ReadOutForOneThousandBytes) {
  const Payload_Case& c = GetParam();
  Test_Config.Std_Index = c.Std_Index;
  Test_Config.WLAN_Std_Code = c.Std_Code;
  Test_Config.Data_Rate = c.Rate;
  Test_Config.Test_Mode = c.Test_Mode;
  Globals::Update_Modulation_Params();
  EXPECT_EQ(Payload_Length_Text(1000), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, Payload_Length_Test,
    ::testing::Values(Payload_Case{"ofdm_network", 1, "G", "54", "NETWORK", "(40 Payload Symbols)"},
                      Payload_Case{"ofdm_direct", 1, "G", "54", "DIRECT", "(39 Payload Symbols)"},
                      Payload_Case{"dsss_network", 0, "B", "11", "NETWORK", "(8512 Payload Chips)"}),
    [](const auto& info) { return std::string(info.param.Name); });

class Tx_Characteristics_Test : public Dialog_Test {
 protected:
  void SetUp() override {
    Dialog_Test::SetUp();
    dialog = Find<frmTxCharacteristics>("frmTxCharacteristics");
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    // Prepare runs after show to load the boxes from Test_Config; the traffic it causes is then
    // cleared so that only a test's own commands are checked.
    dialog->Prepare();
    Clear_Traffic();
  }
  void TearDown() override {
    // The dialog is hidden before the base teardown so it does not stay open afterwards.
    dialog->hide();
    Dialog_Test::TearDown();
  }
  frmTxCharacteristics* dialog = nullptr;
};

TEST_F(Tx_Characteristics_Test, LengthBoxTakesFiveDigitsAndFlagsInvalidLengths) {
  dialog->Loopback_Pktlength->clear();
  // The letter is dropped and the box stops at five digits, so "12345" remains. That length is
  // flagged as invalid in the readout, while 1000 is not.
  QTest::keyClicks(dialog->Loopback_Pktlength, "12a3456");
  EXPECT_EQ(dialog->Loopback_Pktlength->text(), "12345");
  EXPECT_EQ(dialog->txtsymchip->text(), "(Invalid Value)");
  dialog->Loopback_Pktlength->setText("1000");
  EXPECT_NE(dialog->txtsymchip->text(), "(Invalid Value)");
}

// The length is sent before the interval is checked, so 500 goes out even though 4 is refused and
// the interval box returns to its stored value. On the second OK only the interval changed, so
// PKTLEN is not sent again and the dialog closes.
TEST_F(Tx_Characteristics_Test, OkSendsOnlyWhatChangedAndKeepsTheDialogOnARefusal) {
  dialog->Loopback_Pktlength->setText("500");
  dialog->txtPLInterval->setText("4");
  dialog->cmdOK_Click();
  EXPECT_EQ(Of_Kind(Commands(), "PKTLEN"), std::vector<std::string>{"500"});
  ASSERT_EQ(Recorded().size(), 1u);
  EXPECT_EQ(Recorded()[0].text, "Enter value in range 5 to 50");
  EXPECT_EQ(Recorded()[0].title, "Packet Loopback Interval");
  EXPECT_EQ(dialog->txtPLInterval->text(), QString::number(Test_Config.PL_Interval));
  EXPECT_TRUE(dialog->isVisible());

  Clear_Traffic();
  dialog->txtPLInterval->setText("20");
  dialog->cmdOK_Click();
  EXPECT_EQ(Of_Kind(Commands(), "PLINTERVAL"), std::vector<std::string>{"20"});
  EXPECT_TRUE(Of_Kind(Commands(), "PKTLEN").empty());
  EXPECT_EQ(Test_Config.PL_Interval, 20);
  EXPECT_FALSE(dialog->isVisible());
}

// The frame-type list is enabled only after Prepare runs in NETWORK mode. Choosing ACK pulls 3000
// down to Packet_Length_Max and marks the frame type as changed, and OK then sends it.
TEST_F(Tx_Characteristics_Test, FrameTypeChoiceBringsTheLengthIntoItsLimits) {
  Test_Config.Test_Mode = "NETWORK";
  dialog->Prepare();
  ASSERT_TRUE(dialog->cmbFrameType->isEnabled());
  dialog->Loopback_Pktlength->setText("3000");
  dialog->cmbFrameType->setCurrentText("ACK");
  dialog->cmbFrameType_Click();
  EXPECT_EQ(dialog->Loopback_Pktlength->text(), QString::number(Test_Config.Packet_Length_Max));
  EXPECT_TRUE(Test_Config.Frame_Type_Changed);
  dialog->cmdOK_Click();
  EXPECT_EQ(Of_Kind(Commands(), "FRAMETYPE"), std::vector<std::string>{"ACK"});
  EXPECT_EQ(Test_Config.Frame_Type, "ACK");
}

// An empty length gets its own message, distinct from the range message, and the box falls back to
// the stored Packet_Length.
TEST_F(Tx_Characteristics_Test, EmptyLengthIsRefusedWithItsOwnMessage) {
  dialog->Loopback_Pktlength->clear();
  dialog->cmdOK_Click();
  ASSERT_EQ(Recorded().size(), 1u);
  EXPECT_EQ(Recorded()[0].text, "No Packet Length value entered.");
  EXPECT_EQ(Recorded()[0].title, "Packet length");
  EXPECT_EQ(dialog->Loopback_Pktlength->text(), QString::number(Test_Config.Packet_Length));
  EXPECT_TRUE(dialog->isVisible());
}

// ---- Rx advanced ----------------------------------------------------------------------

TEST_F(Dialog_Test, RxAdvancedChoosesTheRadioOnTheInstrumentOrInTheRecord) {
  {
    // The braces destroy the connected dialog before the offline one is built. optRefRadio[1]
    // stores Ref_Radio 2, so the radio index is one below the stored number.
    frmRxAdvanced dialog(panel.get());
    EXPECT_TRUE(dialog.optRefRadio[0]->isChecked());
    dialog.optRefRadio[1]->click();
    EXPECT_EQ(Of_Kind(Commands(), "RADIOSEL"), std::vector<std::string>{"EXT"});
    EXPECT_EQ(Test_Config.Ref_Radio, 2);
    EXPECT_TRUE(dialog.optRefRadio[1]->isChecked());
    EXPECT_TRUE(dialog.optRefRadio[0]->isEnabled());
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
  }
  Clear_Traffic();
  Link.Instrument_Connected = false;
  // Offline, the second radio is checked because the record still holds the 2 set above. Clicking
  // the first radio updates the record but sends nothing.
  frmRxAdvanced offline(panel.get());
  EXPECT_TRUE(offline.optRefRadio[1]->isChecked());
  offline.optRefRadio[0]->click();
  EXPECT_EQ(Test_Config.Ref_Radio, 1);
  EXPECT_TRUE(Commands().empty());
}

// ---- Tx advanced ----------------------------------------------------------------------

class Tx_Advanced_Test : public Dialog_Test {
 protected:
  void SetUp() override {
    Dialog_Test::SetUp();
    // The filter flag is set before construction so that Prepare offers the filter list; one test
    // clears it and calls Prepare again.
    Test_Config.DSSS_Filter_Available = true;
    // The dialog has the panel as its Qt parent but is owned by the unique_ptr, which destroys it
    // in TearDown before the base teardown.
    dialog = std::make_unique<frmTxAdvanced>(panel.get());
    dialog->show();
    dialog->Prepare();
    Clear_Traffic();
  }
  void TearDown() override {
    dialog.reset();
    Dialog_Test::TearDown();
  }
  // The filter's own commands are cleared so that a test checks only what follows the choice.
  void Choose_Filter(const char* filter) {
    dialog->cmbFilter->setCurrentText(filter);
    dialog->cmbFilter_Click();
    Clear_Traffic();
  }
  std::unique_ptr<frmTxAdvanced> dialog;
};

struct Obw_Case {
  const char* Name;
  const char* Typed;
  bool Accepted;
};
void PrintTo(const Obw_Case& c, std::ostream* out) { *out << c.Name; }

class Tx_Advanced_Obw_Test : public Tx_Advanced_Test, public ::testing::WithParamInterface<Obw_Case> {};

// The first tab is selected so that a refusal can be seen moving the dialog to tab 1. An accepted
// value is sent exactly as typed together with an EVMCFG,MODE command, while a refusal sends
// nothing at all.
TEST_P(Tx_Advanced_Obw_Test, OkTakesTheObwPercentageOrStaysOnItsTab) {
  const Obw_Case& c = GetParam();
  dialog->SSTab1->setCurrentIndex(0);
  dialog->OBW_Percentage->setText(c.Typed);
  dialog->cmdOK_Click();
  if (c.Accepted) {
    EXPECT_EQ(Of_Kind(Commands(), "OBWPCT"), std::vector<std::string>{c.Typed});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(Of_Kind(Commands(), "EVMCFG,MODE").empty());
  } else {
    ASSERT_EQ(Recorded().size(), 1u);
    EXPECT_EQ(Recorded()[0].text, "Input error in OBW Percentage (0% to 100%)");
    EXPECT_EQ(Recorded()[0].title, "OBW setup");
    EXPECT_EQ(dialog->SSTab1->currentIndex(), 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Commands().empty());
  }
}

// 100 and 0 are both accepted as bounds; 100.5 is over the range and "9x" is not a number.
INSTANTIATE_TEST_SUITE_P(Percentages, Tx_Advanced_Obw_Test,
                         ::testing::Values(Obw_Case{"hundred", "100", true}, Obw_Case{"zero", "0", true},
                                           Obw_Case{"above", "100.5", false}, Obw_Case{"not_a_number", "9x", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Root Nyquist labels the value as Alpha and shows the box. Enter sends 0.3 and 1 as typed, and
// refuses 0.29 with a warning icon. The same 0.29 through OK gives a second message with its own
// title, switches to tab 2 and keeps the dialog open.
TEST_F(Tx_Advanced_Test, AlphaIsJudgedFromTheBoxAndFromOk) {
  Choose_Filter("Root Nyquist");
  ASSERT_FALSE(dialog->txtFilterValue->isHidden());
  EXPECT_EQ(dialog->lblFilter->text(), "Alpha:");
  for (const char* accepted : {"0.3", "1"}) {
    Clear_Traffic();
    dialog->txtFilterValue->setText(accepted);
    dialog->txtFilterValue_Enter();
    EXPECT_EQ(Of_Kind(Commands(), "EVMCFG,ALPHA"), std::vector<std::string>{accepted});
  }
  EXPECT_TRUE(Recorded().empty());
  dialog->txtFilterValue->setText("0.29");
  dialog->txtFilterValue_Enter();
  ASSERT_EQ(Recorded().size(), 1u);
  EXPECT_EQ(Recorded()[0].text, "Invalid Alpha Value. Values must be between 0.3 and 1.0 in 0.01 steps");
  EXPECT_EQ(Recorded()[0].icon, Msg_Icon::Warning);
  dialog->SSTab1->setCurrentIndex(0);
  dialog->txtFilterValue->setText("0.29");
  dialog->cmdOK_Click();
  ASSERT_EQ(Recorded().size(), 2u);
  EXPECT_EQ(Recorded()[1].text, "Invalid Alpga Value. Values must be between 0.3 and 1.0 in 0.01 steps");
  EXPECT_EQ(Recorded()[1].title, "Invalid Alpha Value");
  EXPECT_EQ(dialog->SSTab1->currentIndex(), 2);
  EXPECT_TRUE(dialog->isVisible());
}

// Gaussian relabels the same box as BT and refuses 1.1 on Enter; its message gives 0.1 steps where
// Alpha allows 0.01.
TEST_F(Tx_Advanced_Test, GaussianShowsBtAndRefusesOutOfRange) {
  Choose_Filter("Gaussian");
  EXPECT_EQ(dialog->lblFilter->text(), "BT:");
  dialog->txtFilterValue->setText("1.1");
  dialog->txtFilterValue_Enter();
  ASSERT_EQ(Recorded().size(), 1u);
  EXPECT_EQ(Recorded()[0].text, "Invalid BT Value. Values must be between 0.3 and 1.0 in 0.1 steps");
  EXPECT_EQ(Recorded()[0].title, "Invalid BT Value");
}

struct Chips_Case {
  const char* Typed;
  const char* Message;  // "" when accepted
};

TEST_F(Tx_Advanced_Test, AnalysisBoxesSendInRangeValuesAndShowTheField) {
  // Auto analysis is turned off and the first calculation option chosen before any chip count is
  // typed.
  dialog->chkAutoAnalysis->setChecked(false);
  dialog->chkAutoAnalysis_Click();
  dialog->OptEVM_Calc[0]->click();
  // 220 and 11000 are the accepted bounds and 219 is refused with an information icon. After each
  // Return the box shows EVM_Chips, so after the refusal it shows the 11000 from the case before,
  // which is also the final check.
  for (const Chips_Case& c : {Chips_Case{"220", ""}, Chips_Case{"11000", ""},
                              Chips_Case{"219", "Number of chips must be in the range 220 to 11000"}}) {
    Clear_Traffic();
    Recorded().clear();
    dialog->txtChips->setText(c.Typed);
    QTest::keyClick(dialog->txtChips, Qt::Key_Return);
    if (*c.Message) {
      ASSERT_EQ(Recorded().size(), 1u);
      EXPECT_EQ(Recorded()[0].text, c.Message);
      EXPECT_EQ(Recorded()[0].title, "Invalid Number of Chips");
      EXPECT_EQ(Recorded()[0].icon, Msg_Icon::Information);
      EXPECT_TRUE(Of_Kind(Commands(), "EVMCFG,EVMCHIP").empty());
    } else {
      EXPECT_EQ(Of_Kind(Commands(), "EVMCFG,EVMCHIP"), std::vector<std::string>{c.Typed});
    }
    EXPECT_EQ(dialog->txtChips->text(), QString::number(Test_Config.EVM_Chips)) << c.Typed;
  }
  EXPECT_EQ(Test_Config.EVM_Chips, 11000);
}

TEST_F(Tx_Advanced_Test, ModulationAccuracySendsAThousandChipsAndLocksTheBox) {
  dialog->chkAutoAnalysis->setChecked(false);
  dialog->chkAutoAnalysis_Click();
  // The second calculation option fixes the count, sending 1000 chips and 1KSAMPLES and locking
  // the box at 1000. Going back to the first option unlocks the box.
  dialog->OptEVM_Calc[1]->click();
  EXPECT_EQ(Of_Kind(Commands(), "EVMCFG,EVMCHIP"), std::vector<std::string>{"1000"});
  EXPECT_EQ(Of_Kind(Commands(), "EVMCFG,EVMDSSS"), std::vector<std::string>{"1KSAMPLES"});
  EXPECT_EQ(dialog->txtChips->text(), "1000");
  EXPECT_FALSE(dialog->txtChips->isEnabled());
  dialog->OptEVM_Calc[0]->click();
  EXPECT_TRUE(dialog->txtChips->isEnabled());
}

TEST_F(Tx_Advanced_Test, WithoutTheDsssFilterTheListIsLocked) {
  // With the filter unavailable, Prepare sets the list to None, disables it, explains why in the
  // comment label and hides the value box.
  Test_Config.DSSS_Filter_Available = false;
  dialog->Prepare();
  EXPECT_EQ(dialog->cmbFilter->currentText(), "None");
  EXPECT_FALSE(dialog->cmbFilter->isEnabled());
  EXPECT_EQ(dialog->lblComment->text(), "No IQ calibration.\nFilter selection disabled.");
  EXPECT_TRUE(dialog->txtFilterValue->isHidden());
}

TEST_F(Tx_Advanced_Test, PilotTrackingAndEstimationDuringARunWaitForThePendingEdits) {
  ::Run.Test_Idle = false;
  dialog->optPilotTracking[1]->click();
  dialog->OptEVM_ChanEst[1]->click();
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(Test_Config.Pending_Pilot_Tracking);
  Settings_Sync::Apply_Pending_Edits();
  EXPECT_EQ(Of_Kind(Commands(), "EVMCFG,TRACKING"), std::vector<std::string>{"PHASEMAG"});
  EXPECT_EQ(Of_Kind(Commands(), "EVMCFG,CHANEST"), std::vector<std::string>{"FULLPKT"});
}

TEST_F(Tx_Advanced_Test, OkWithoutAnInstrumentOnlyClosesAndKeepsTheTab) {
  // Offline, OK checks nothing, so the out-of-range "500" raises no message. The dialog closes and
  // stores tab 2 in Tx_Advanced_Tab, and a new dialog's Prepare opens on that tab.
  Link.Instrument_Connected = false;
  dialog->SSTab1->setCurrentIndex(2);
  dialog->OBW_Percentage->setText("500");
  dialog->cmdOK_Click();
  EXPECT_TRUE(Recorded().empty());
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(Test_Config.Tx_Advanced_Tab, 2);
  frmTxAdvanced again(panel.get());
  again.Prepare();
  EXPECT_EQ(again.SSTab1->currentIndex(), 2);
}

}  // namespace
