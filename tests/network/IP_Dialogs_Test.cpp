// The IP dialogs: address checks, the instrument address beside the DUT's, what OK
// sends, the DHCP wait with the simulated DUT, and the information dialog.
#include "config/IP_Address.h"
#include "network/Network_Dialogs.h"
#include "tests/network/Network_Fixture.h"

#include "config/KR2270CSettings.h"
#include "link/Connection.h"
#include "tests/support/Case_Name.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

#include <gmock/gmock.h>

using ::testing::ElementsAre;

struct Beside_Case {
  const char* dut;
  const char* base;
};

class Base_Beside_Test : public ::testing::TestWithParam<Beside_Case> {};

// The base takes a neighbour in the DUT's last field: one below for .254 and .255 (.253, .254),
// one above otherwise (.10 gives .11, .0 gives .1), so none of these lands on .255.
TEST_P(Base_Beside_Test, StaysInTheDutsSubnetOffItsBroadcastAddress) {
  const auto fields = IP_Address::Fields_Of(GetParam().dut);
  ASSERT_TRUE(fields);
  EXPECT_EQ(IP_Address::Base_Beside(*fields), GetParam().base);
}

INSTANTIATE_TEST_SUITE_P(Addresses, Base_Beside_Test,
                         ::testing::Values(Beside_Case{"192.168.1.254", "192.168.1.253"},
                                           Beside_Case{"192.168.1.255", "192.168.1.254"},
                                           Beside_Case{"192.168.1.10", "192.168.1.11"},
                                           Beside_Case{"10.0.0.0", "10.0.0.1"}),
    [](const auto& info) { return Case_Name("dut", info.param.dut); });

// Leading zeros up to three digits are accepted (001); four digits, empty fields, a trailing dot,
// letters or a leading space are not.
TEST(IP_Address_Test, ReadsOnlyFourFieldsOf0To255) {
  for (const char* good : {"0.0.0.0", "255.255.255.255", "10.0.0.255", "192.168.001.010"})
    EXPECT_TRUE(IP_Address::Fields_Of(good)) << good;
  for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1..2.3", "1.2.3.", "a.b.c.d", "1.2.3.0004", " 1.2.3.4"})
    EXPECT_FALSE(IP_Address::Fields_Of(bad)) << bad;
}

class IP_Settings_Test : public Network_Fixture {
 protected:
  // The record values are set before the dialog is built, so its boxes load them.
  void SetUp() override {
    Network_Fixture::SetUp();
    Test_Config.DUT_IP_Address = "192.0.0.2";
    Test_Config.Base_IP_Address = "192.0.0.1";
    Test_Config.Base_Subnet_Mask = "255.255.255.0";
    dialog = std::make_unique<frmIPSettings>();
  }
  void Type(QLineEdit* box, const QString& text) {
    box->setText(text);
    emit box->textEdited(text);
  }
  std::unique_ptr<frmIPSettings> dialog;
};

TEST_F(IP_Settings_Test, BadAddressesAreRefusedAndPutBack) {
  Type(dialog->SigGen_IPAddr, "10.0.0.255");
  EXPECT_FALSE(dialog->Check_Base_Address());
  EXPECT_EQ(dialog->SigGen_IPAddr->text(), "192.0.0.1");
  Type(dialog->DUTIPAddr, "10.0.0.255");
  EXPECT_TRUE(dialog->Check_DUT_Address());
  Type(dialog->SigGen_SubNet, "");
  EXPECT_FALSE(dialog->Check_Subnet_Mask());
  Type(dialog->DUTIPAddr, "10.0.300.1");
  EXPECT_FALSE(dialog->Check_DUT_Address());
  EXPECT_THAT(Messages(), ElementsAre("KR2270C IP Address has only 4 values, and each value must be a number between 0 and 255",
                                      "No SubNet Mask entered.",
                                      "DUT IP Address has only 4 values, and each value must be a number between 0 and 255"));
  EXPECT_EQ(ui().messages[1].title, "Subnet Mask Address");
  EXPECT_EQ(dialog->SigGen_SubNet->text(), "255.255.255.0");
}

// The filter drops a, the space and -, leaving 192.1.
TEST_F(IP_Settings_Test, KeysOtherThanDigitsAndDotsAreSwallowed) {
  dialog->DUTIPAddr->clear();
  QTest::keyClicks(dialog->DUTIPAddr, "1a9 2.-1");
  EXPECT_EQ(dialog->DUTIPAddr->text(), "192.1");
}

TEST_F(IP_Settings_Test, AutoBaseAddressFollowsTheDut) {
  Type(dialog->DUTIPAddr, "0.0.0.0");
  dialog->cmdAutoBaseIP->click();
  EXPECT_THAT(Messages(), ElementsAre("The DUT IP Address is configured as 0.0.0.0\r\nplease change to a valid IP Address."));
  Type(dialog->DUTIPAddr, "192.168.1.254");
  dialog->cmdAutoBaseIP->click();
  EXPECT_EQ(dialog->SigGen_IPAddr->text(), "192.168.1.253");
}

// OK sends one DUTIP command, the base address with the new mask, and MANUAL mode, and stores the
// changed values in the record.
TEST_F(IP_Settings_Test, OkSendsTheChangedAddressesAndReadsThemBack) {
  Type(dialog->DUTIPAddr, "192.0.0.7");
  Type(dialog->SigGen_SubNet, "255.255.0.0");
  dialog->cmdOK->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(Sent("MEASCFG 1,DUTIP,").size(), 1u);
  EXPECT_THAT(Sent("MEASCFG 1,IPPARMS,"), ElementsAre(::testing::HasSubstr("MEASCFG 1,IPPARMS,192.0.0.1,255.255.0.0")));
  EXPECT_THAT(Sent("MEASCFG 1,IPPROP,"), ElementsAre(::testing::HasSubstr("MEASCFG 1,IPPROP,MANUAL")));
  EXPECT_EQ(Test_Config.DUT_IP_Address, "192.0.0.7");
  EXPECT_EQ(Test_Config.Base_Subnet_Mask, "255.255.0.0");
}

// Both presses refuse; the second message names the ticked automatic box as the conflict with the
// edited address, the caption stays OK, nothing is sent and IP_Auto stays false.
TEST_F(IP_Settings_Test, AutomaticAssignmentWithAnEditedBoxKeepsTheDialogOpenAndSaysWhy) {
  Type(dialog->DUTIPAddr, "192.0.0.7");
  dialog->chkIPAuto->click();
  EXPECT_FALSE(dialog->DUTIPAddr->isEnabled());
  for (int press = 0; press < 2; ++press) dialog->cmdOK->click();
  EXPECT_NE(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->cmdOK->text(), "OK");
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_THAT(Messages()[1], ::testing::HasSubstr("\"Assign IP Address to DUT Automatically\" is ticked"));
  EXPECT_EQ(Last_Title(), "IP Properties");
  // A refused OK leaves the instrument as it was.
  EXPECT_TRUE(sim->Wire().empty());
  EXPECT_FALSE(Test_Config.IP_Auto);
}

// An empty DUT address stops OK before any command, the IP mode included, goes out.
TEST_F(IP_Settings_Test, RefusedAddressLeavesTheInstrumentsModeAlone) {
  Type(dialog->DUTIPAddr, "");
  dialog->cmdOK->click();
  EXPECT_THAT(Messages(), ElementsAre("No DUT IP Address entered."));
  EXPECT_TRUE(sim->Wire().empty());
}

// Offline, OK writes the base address to the record only.
TEST_F(IP_Settings_Test, InSimulationOkKeepsTheValuesInTheRecordOnly) {
  Link.Instrument_Connected = false;
  Type(dialog->SigGen_IPAddr, "192.0.0.9");
  dialog->cmdOK->click();
  EXPECT_EQ(Test_Config.Base_IP_Address, "192.0.0.9");
  EXPECT_TRUE(sim->Wire().empty());
}

// By default only the wireless adapter with an address is listed. Show-all adds the wired one but
// still omits the entry with no address. OK with no row gives a message, and row 0 returns the
// bare address without its name.
TEST_F(IP_Settings_Test, AddressListOffersWirelessAdaptersAndReturnsTheAddress) {
  const Fixed_Adapters adapters({{"10.1.1.5", "Ethernet"}, {"192.168.4.20", "Intel Wireless-AC"}, {"", "Wireless down"}});
  frmlistip list(nullptr, adapters);
  EXPECT_EQ(list.List1->count(), 1);
  EXPECT_EQ(list.List1->currentItem()->text(), "192.168.4.20 : Intel Wireless-AC");
  list.chkShowAll->click();
  EXPECT_EQ(list.List1->count(), 2);
  list.List1->setCurrentRow(-1);
  list.cmdOK->click();
  EXPECT_THAT(Messages(), ElementsAre("You have not selected an IP Address to use"));
  list.List1->setCurrentRow(0);
  list.cmdOK->click();
  EXPECT_EQ(list.picked, "10.1.1.5");
  list.chkShowAll->click();  // back to the program's default
}

// ---- The DHCP wait -------------------------------------------------------------------

class Dhcp_Test : public Network_Fixture {
 protected:
  // Sets the DUT MAC through the settings module and marks the virtual clock time from which each
  // test measures the wait.
  void Connect_To(const std::string& mac) {
    KR2270CSettings::Set_DUT_MAC_Address(mac);
    start = ui().now_ms;
  }
  std::int64_t start = 0;
};

TEST_F(Dhcp_Test, TheDutGetsItsAddressFromTheInstrument) {
  sim->Instrument().Force_Setting("IPPROP", {"AUTO"});
  page->Scan_Button->click();
  KR2270CSettings::Select_Network(1);
  Connect_To("00E098F0FBCD");
  EXPECT_TRUE(frmIPAssigned::Wait_For_Assignment(page));
  // Association 1.5 s and the DHCP exchange 2 s, then the round ends.
  EXPECT_GE(ui().now_ms - start, 3500);
  EXPECT_LT(ui().now_ms - start, 6000);
  KR2270CSettings::Get_DUT_IP();
  EXPECT_EQ(Test_Config.DUT_IP_Address, "192.0.0.100");
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(Sent("ABORT").empty());
}

// Setting status 32 right away still keeps the dialog up at least 3000 ms and under 4100.
TEST_F(Dhcp_Test, AnEarlyAssignmentStillShowsTheDialogThreeSeconds) {
  Connect_To("00E098F0FBCD");
  sim->Instrument().Set_Instrument_Status(32);
  EXPECT_TRUE(frmIPAssigned::Wait_For_Assignment(page));
  EXPECT_GE(ui().now_ms - start, 3000);
  EXPECT_LT(ui().now_ms - start, 4100);
}

// With assignment never happening, the wait gives up between 60 and 62 s. It sends one abort,
// shows the DHCP Server message and leaves Abort_Requested cleared.
TEST_F(Dhcp_Test, NoAssignmentInAMinuteAbortsIt) {
  faults().dhcp_never_assigns = true;
  sim->Instrument().Force_Setting("IPPROP", {"AUTO"});
  Connect_To("00E098F0FBCD");
  EXPECT_FALSE(frmIPAssigned::Wait_For_Assignment(page));
  EXPECT_GE(ui().now_ms - start, 60000);
  EXPECT_LT(ui().now_ms - start, 62000);
  EXPECT_THAT(Sent("ABORT"), ElementsAre("MEASCFG 1, ABORT"));
  EXPECT_THAT(Messages(), ElementsAre("IP Address not assigned to DUT.\r\n\r\nPlease check IP Properties."));
  EXPECT_EQ(Last_Title(), "DHCP Server");
  EXPECT_FALSE(Link.Abort_Requested);
}

// At 4.2 s on the virtual clock, the callback clicks any cmdAbort it finds under the application
// object or a top-level window. The wait then returns false before 9 s and sends one abort.
TEST_F(Dhcp_Test, AbortEndsTheWait) {
  Connect_To("00E098F0FBCD");
  ui().Schedule(start + 4200, [] {
    if (auto* abort = qApp->findChild<QPushButton*>("cmdAbort")) abort->click();
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* abort = top->findChild<QPushButton*>("cmdAbort")) abort->click();
  });
  EXPECT_FALSE(frmIPAssigned::Wait_For_Assignment(page));
  EXPECT_LT(ui().now_ms - start, 9000);
  EXPECT_THAT(Sent("ABORT"), ElementsAre("MEASCFG 1, ABORT"));
}


TEST_F(IP_Settings_Test, NetworkInformationShowsSampleIdentitiesInSimulation) {
  // With Operating_Mode 2, the labels show fixed sample identities rather than values from a
  // connection.
  App.Operating_Mode = 2;
  frmNetworkInfo info;
  EXPECT_EQ(info.lblKR2270C[0]->text(), "00:0B:6B:35:62:D7");
  EXPECT_EQ(info.lblDUT[0]->text(), "00:E0:98:F0:FB:CD");
  EXPECT_EQ(info.lblIdentity[0]->text(), "myWireLan");
  EXPECT_EQ(info.lblIdentity[1]->text(), "00:0B:6B:35:62:D7");
  EXPECT_EQ(info.lblKR2270C[1]->text(), "192.0.0.1");
}

TEST_F(IP_Settings_Test, NetworkInformationLiveShowsTheStatusBarsIdentity) {
  // With Operating_Mode 1, both MACs are shown with colons, and SSID and BSSID come from status
  // panels 2 and 3 without their prefixes.
  App.Operating_Mode = 1;
  Connection.Unit_MAC_Address = "000B6B01E2A7";
  Test_Config.DUT_MAC_Address = "0290A1B2C3D4";
  form->Status_Panel(2)->setText("SSID: DUT_ADHOC");
  form->Status_Panel(3)->setText("BSSID: 0290A1B2C3D4");
  frmNetworkInfo info;
  EXPECT_EQ(info.lblKR2270C[0]->text(), "00:0B:6B:01:E2:A7");
  EXPECT_EQ(info.lblDUT[0]->text(), "02:90:A1:B2:C3:D4");
  EXPECT_EQ(info.lblIdentity[0]->text(), "DUT_ADHOC");
  EXPECT_EQ(info.lblIdentity[1]->text(), "0290A1B2C3D4");
}
