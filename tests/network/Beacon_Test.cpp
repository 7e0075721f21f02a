// The beacon dialog: its checks, what OK sends, and the country element's bands.
#include "network/Network_Dialogs.h"
#include "tests/network/Network_Fixture.h"
#include "tests/support/Case_Name.h"

#include <QCheckBox>
#include <QComboBox>

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class Beacon_Test : public Network_Fixture {
 protected:
  void SetUp() override {
    Network_Fixture::SetUp();
    Test_Config.Beacon_Interval = 100;
    // Power, first channel and count per band; band 0's 20, 1 and 11 are the texts the
    // refused-entry cases expect back in the boxes.
    Test_Config.Country_Info[0] = {20.0f, 1, 11};
    Test_Config.Country_Info[1] = {17.0f, 36, 8};
    dialog = std::make_unique<frmBeacon>(nullptr, true);
    // Drops what the dialog sent while loading, so Sent and Wire see only what each test causes.
    sim->Clear_Wire();
  }
  // setText does not emit textEdited, so the signal is raised by hand to reach the dialog's edit
  // handling as typing would.
  void Type(QLineEdit* box, const QString& text) {
    box->setText(text);
    emit box->textEdited(text);
  }
  // Sets the index and then calls the click handler directly, which is where the band switch and
  // its checks run.
  void Choose_Band(int band) {
    dialog->cmbCCIEFreqBand->setCurrentIndex(band);
    dialog->cmbCCIEFreqBand_Click();
  }
  std::unique_ptr<frmBeacon> dialog;
};

// Tested first channels: band 0 takes 1 and 14 but not 0 or 15; band 1 takes 8, 34, 36 and 64 but
// not 35; band 2 takes 100, 124 and 140 but not 102 or 144; band 3 takes 149 and 165 but not 151.
TEST(Beacon_Channels, FirstChannelsOfEachBand) {
  for (int channel : {1, 14}) EXPECT_TRUE(frmBeacon::First_Channel_Valid(0, channel));
  for (int channel : {0, 15}) EXPECT_FALSE(frmBeacon::First_Channel_Valid(0, channel));
  for (int channel : {8, 34, 36, 64}) EXPECT_TRUE(frmBeacon::First_Channel_Valid(1, channel));
  for (int channel : {35, 100}) EXPECT_FALSE(frmBeacon::First_Channel_Valid(1, channel));
  for (int channel : {100, 124, 140}) EXPECT_TRUE(frmBeacon::First_Channel_Valid(2, channel));
  for (int channel : {102, 144}) EXPECT_FALSE(frmBeacon::First_Channel_Valid(2, channel));
  for (int channel : {149, 165}) EXPECT_TRUE(frmBeacon::First_Channel_Valid(3, channel));
  EXPECT_FALSE(frmBeacon::First_Channel_Valid(3, 151));
}

struct Band_Value_Case {
  const char* name;
  // Pointer to a line-edit member of the dialog, so each case names the box it spoils.
  QLineEdit* frmBeacon::*box;
  const char* typed;
  const char* message;
  const char* restored;
};

class Band_Value_Test : public Beacon_Test, public ::testing::WithParamInterface<Band_Value_Case> {};

// Leaving band 0 with a bad value shows one titled message, keeps index 0, puts the stored value
// back in the box and sends no COUNTRY command.
TEST_P(Band_Value_Test, RefusedValueKeepsTheBandAndComesBack) {
  QLineEdit* box = dialog.get()->*GetParam().box;
  Type(box, GetParam().typed);
  Choose_Band(1);
  EXPECT_THAT(Messages(), ElementsAre(GetParam().message));
  EXPECT_EQ(Last_Title(), "Country Code Information");
  EXPECT_EQ(dialog->cmbCCIEFreqBand->currentIndex(), 0);
  EXPECT_EQ(box->text(), GetParam().restored);
  EXPECT_TRUE(Sent("COUNTRY").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Values, Band_Value_Test,
    ::testing::Values(
        Band_Value_Case{"Power", &frmBeacon::txtCCIEMaxPower, "high", "Maximum Tx Power setting must have an integer value.", "20"},
        Band_Value_Case{"FirstNotANumber", &frmBeacon::txtCCIE1stChan, "x", "1st Channel Number setting must have an integer value.", "1"},
        Band_Value_Case{"FirstNotInBand", &frmBeacon::txtCCIE1stChan, "36", "1st Channel Number setting is invalid for the selected band.", "1"},
        Band_Value_Case{"Count", &frmBeacon::txtCCIENumChans, "many", "Number of Channels setting must have an integer value.", "11"}),
    [](const auto& info) { return std::string(info.param.name); });

// Band 0's edited count goes out with its unchanged power 20 and first channel 1, followed by a
// query reading it back; the record then holds 13, and the boxes show band 1's first channel 36.
TEST_F(Beacon_Test, ChangedBandValuesAreSentWhenTheBandIsLeft) {
  Type(dialog->txtCCIENumChans, "13");
  Choose_Band(1);
  EXPECT_THAT(Sent("COUNTRY,2PT4GHZ"), ElementsAre(HasSubstr("MEASCFG 1, COUNTRY,2PT4GHZ,20,1,13"),
                                                   HasSubstr("MEASCFG? 1,COUNTRY,2PT4GHZ")));
  EXPECT_EQ(Test_Config.Country_Info[0].Number_Of_Channels, 13);
  EXPECT_EQ(dialog->txtCCIE1stChan->text(), "36");
}

// With no instrument connected, switching away and back shows 11 again, so the edit was neither
// sent nor kept.
TEST_F(Beacon_Test, InSimulationABandsValuesAreNotKept) {
  Link.Instrument_Connected = false;
  Type(dialog->txtCCIENumChans, "13");
  Choose_Band(1);
  Choose_Band(0);
  EXPECT_EQ(dialog->txtCCIENumChans->text(), "11");
  EXPECT_TRUE(sim->Wire().empty());
}

struct Interval_Case {
  const char* typed;
  const char* message;
};

class Interval_Test : public Beacon_Test, public ::testing::WithParamInterface<Interval_Case> {};

// The box goes back to the stored 100 and the dialog is not accepted; 19 and 1001 lie just outside
// 20..1000.
TEST_P(Interval_Test, RefusedIntervalKeepsTheDialogOpen) {
  Type(dialog->BInterval, GetParam().typed);
  dialog->OK_Click();
  EXPECT_THAT(Messages(), ElementsAre(GetParam().message));
  EXPECT_EQ(Last_Title(), "Beacon Interval");
  EXPECT_EQ(dialog->BInterval->text(), "100");
  EXPECT_NE(dialog->result(), QDialog::Accepted);
}

INSTANTIATE_TEST_SUITE_P(Entries, Interval_Test,
                         ::testing::Values(Interval_Case{"", "No value entered."},
                                           Interval_Case{"19", "Value must be between 20 and 1000 inclusive."},
                                           Interval_Case{"1001", "Value must be between 20 and 1000 inclusive."}),
    [](const auto& info) { return Case_Name("typed", info.param.typed); });

// The clicked power-save box and ERP box together yield driver value 10; the country element is
// enabled with region DE.
TEST_F(Beacon_Test, OkSendsTheSettingsAndTheFlags) {
  Type(dialog->BInterval, "250");
  dialog->chkPowerSave[1]->click();
  dialog->cckERPIEEnable->click();
  dialog->chkCCIEEnable->click();
  Type(dialog->txtCCIECode, "DE");
  dialog->OK_Click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_THAT(Sent("MEASCFG 1,BEACONINT"), ElementsAre(HasSubstr("MEASCFG 1,BEACONINT,250")));
  EXPECT_THAT(Sent("MEASCFG 1,DRVCFG"), ElementsAre(HasSubstr("MEASCFG 1,DRVCFG,10")));
  EXPECT_THAT(Sent("MEASCFG 1,COUNTRY,STATE"), ElementsAre(HasSubstr("MEASCFG 1,COUNTRY,STATE,ENABLE")));
  EXPECT_THAT(Sent("MEASCFG 1,COUNTRY,REGION"), ElementsAre(HasSubstr("MEASCFG 1,COUNTRY,REGION,DE")));
  EXPECT_EQ(Test_Config.Beacon_Interval, 250);
  EXPECT_EQ(Test_Config.Driver_Config, 10);
  EXPECT_EQ(Test_Config.Country_Region, "DE");
  // Band 0's values go out once on OK even though no band was switched.
  EXPECT_EQ(Sent("MEASCFG 1, COUNTRY,2PT4GHZ").size(), 1u);
}

// A refused OK must not leave the instrument holding part of the edit.
TEST_F(Beacon_Test, RefusedOkSendsNothing) {
  // Interval 250 is valid, so only first channel 36, which is outside band 0, refuses OK; the
  // record keeps 100, which shows nothing is stored or sent until every check passes.
  Type(dialog->BInterval, "250");
  dialog->chkCCIEEnable->click();
  Type(dialog->txtCCIE1stChan, "36");
  dialog->OK_Click();
  EXPECT_THAT(Messages(), ElementsAre("1st Channel Number setting is invalid for the selected band."));
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(sim->Wire().empty());
  EXPECT_EQ(Test_Config.Beacon_Interval, 100);
}

TEST_F(Beacon_Test, ACountryCodeOtherThanLettersIsRefusedAndNothingSent) {
  // ';' and ',' separate commands and fields on the wire, and a digit is refused as well; messages
  // are cleared so each pass checks only its own.
  for (const char* typed : {"U;X", "U,S", "U1"}) {
    SCOPED_TRACE(typed);
    Type(dialog->txtCCIECode, typed);
    dialog->OK_Click();
    EXPECT_THAT(Messages(), ElementsAre("Region/Country Code must be letters only."));
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(sim->Wire().empty());
    ui().messages.clear();
  }
}

TEST_F(Beacon_Test, MaximumPowerTakesWholeDecibelsOnly) {
  // Decimals with either separator, words and an empty box each fail the check and restore 20;
  // then a whole number with spaces, even negative, is accepted and sent as -3.
  for (const char* typed : {"17.5", "17,5", "abc", ""}) {
    SCOPED_TRACE(typed);
    Type(dialog->txtCCIEMaxPower, typed);
    EXPECT_FALSE(dialog->Check_Band_Values(0));
    EXPECT_EQ(dialog->txtCCIEMaxPower->text(), "20");
  }
  Type(dialog->txtCCIEMaxPower, " -3 ");
  dialog->OK_Click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_THAT(Sent("MEASCFG 1, COUNTRY,2PT4GHZ"), ElementsAre(HasSubstr("COUNTRY,2PT4GHZ,-3,1,11")));
}

// A fractional power loaded from the record and left unedited still lets OK through.
TEST_F(Beacon_Test, AFractionalPowerTheInstrumentHoldsDoesNotBlockOk) {
  Test_Config.Country_Info[0].Max_Tx_Power = 17.5f;
  dialog->Form_Load();
  dialog->OK_Click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}
