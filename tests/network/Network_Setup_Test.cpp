// The "Network Setup" tab against the simulated instrument: roles, scans, address
// lists, connecting on both trees, the created network, and every refusal.
#include "tests/network/Network_Fixture.h"

#include "config/KR2270CSettings.h"
#include "network/Network_Dialogs.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

// Every scan message box is expected to carry this title: "Network scan" followed by exactly 24
// spaces. Last_Title() is compared to it exactly, so the padding must match the page's title
// character for character.
const std::string Scan_Title = "Network scan" + std::string(24, ' ');

}  // namespace

// This fixture adds nothing of its own. The page, the simulated instrument, Link, Test_Config and
// the recorded messages and wire traffic all come from Network_Fixture.
class Network_Setup_Test : public Network_Fixture {};

// A plain scan sends one "MEASCFG 1,SCAN". It lists each network heard as "SSID  (BSSID)" and
// makes the first network current, so its addresses can be fetched at once. Connect stays off
// until an address is chosen.
TEST_F(Network_Setup_Test, ScanListsTheNetworksHeardAndOffersTheirAddresses) {
  page->Scan_Button->click();
  EXPECT_THAT(Texts(page->TreeView1), ElementsAre("KRLAB_AP  (00E098F0FBCD)", "DUT_ADHOC  (0290A1B2C3D4)"));
  ASSERT_EQ(page->Network_List.size(), 2u);
  // Network_List numbers its entries from 1, so the second network heard carries Number 2.
  EXPECT_EQ(page->Network_List[1].Number, 2);
  EXPECT_EQ(page->TreeView1->currentItem(), page->TreeView1->topLevelItem(0));
  EXPECT_TRUE(page->Get_MAC_Add->isEnabled());
  EXPECT_FALSE(page->Connect_Button->isEnabled());
  EXPECT_TRUE(page->Scan_Button->isEnabled());
  // The BSSID panel keeps only its label after a scan; it is filled in only once a connect
  // succeeds.
  EXPECT_EQ(Panel_Text(3), "BSSID: ");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Sent("MEASCFG 1,SCAN").size(), 1u);
}

// With automatic connect the tree is disabled and nothing is current. Connect is nonetheless
// enabled, because the connect picks the network and address itself (see
// AutomaticConnectTakesTheFirstAddressOfTheFirstNetwork).
TEST_F(Network_Setup_Test, ScanWithAutomaticConnectSelectsNothing) {
  page->chkAutoConnect0->click();
  // The automatic connect scans by itself; the scan is still there to run.
  page->Scan_Networks();
  EXPECT_EQ(page->TreeView1->topLevelItemCount(), 2);
  EXPECT_EQ(page->TreeView1->currentItem(), nullptr);
  EXPECT_FALSE(page->Get_MAC_Add->isEnabled());
  EXPECT_FALSE(page->TreeView1->isEnabled());
  EXPECT_TRUE(page->Connect_Button->isEnabled());
}

// One row per scan fault. `fault` points at a bool member of Fault_Options, so one test body can
// switch on whichever fault the row names. `name` becomes the suffix of the test's name.
struct Scan_Fault_Case {
  const char* name;
  bool Fault_Options::*fault;
  const char* message;
};

class Scan_Fault_Test : public Network_Fixture, public ::testing::WithParamInterface<Scan_Fault_Case> {};

TEST_P(Scan_Fault_Test, SaysWhyTheTreeStaysEmpty) {
  // Through the member pointer, this sets the chosen flag in the simulator's fault options before
  // the scan runs.
  faults().*GetParam().fault = true;
  page->Scan_Button->click();
  EXPECT_EQ(page->TreeView1->topLevelItemCount(), 0);
  EXPECT_THAT(Messages(), ElementsAre(GetParam().message));
  EXPECT_EQ(Last_Title(), Scan_Title);
  EXPECT_FALSE(page->Get_MAC_Add->isEnabled());
}

// The naming lambda turns each row's name into the suffix of the test's name, e.g.
// Faults/Scan_Fault_Test.ScanFails.
INSTANTIATE_TEST_SUITE_P(Faults, Scan_Fault_Test,
                         ::testing::Values(Scan_Fault_Case{"ScanFails", &Fault_Options::scan_fails, "Scan failed."},
                                           Scan_Fault_Case{"NothingFound", &Fault_Options::no_networks,
                                                           "No Networks found."}),
                         [](const auto& info) { return std::string(info.param.name); });

// `button` points at one of the page's QPushButton members, so one body can click Scan, Connect,
// Create or Accept.
struct Offline_Case {
  const char* name;
  QPushButton* Network_Setup::*button;
  const char* message;
};

class Offline_Test : public Network_Fixture, public ::testing::WithParamInterface<Offline_Case> {};

TEST_P(Offline_Test, RefusesWithoutAnInstrument) {
  Link.Instrument_Connected = false;
  QPushButton* button = page->*GetParam().button;
  // Enabling the button first makes the click reach its handler. The Simulation Mode refusal
  // therefore has to come from the handler's own check rather than from a disabled button.
  button->setEnabled(true);
  button->click();
  EXPECT_THAT(Messages(), ElementsAre(GetParam().message));
  EXPECT_EQ(Last_Title(), "Simulation Mode");
  // An empty wire shows the refusal happens before anything is sent to the instrument.
  EXPECT_TRUE(sim->Wire().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Offline_Test,
    ::testing::Values(
        Offline_Case{"Scan", &Network_Setup::Scan_Button, "Cannot scan for networks in Simulation Mode."},
        Offline_Case{"Connect", &Network_Setup::Connect_Button, "Cannot connect to networks in Simulation Mode."},
        Offline_Case{"Create", &Network_Setup::Setup_Network, "Cannot create a network in Simulation Mode."},
        Offline_Case{"Accept", &Network_Setup::Select_Button, "Cannot accept connections in Simulation Mode."}),
    [](const auto& info) { return std::string(info.param.name); });

// Scan_And_List(2) scans and then fetches the addresses of the second network. They appear as
// indented children under that network, and the last one fetched becomes current.
TEST_F(Network_Setup_Test, JoiningAnAdHocNetworkConnectsOnceTheDutHasAssociated) {
  Scan_And_List(2);
  EXPECT_THAT(Texts(page->TreeView1), ElementsAre("KRLAB_AP  (00E098F0FBCD)", "DUT_ADHOC  (0290A1B2C3D4)",
                                                  "  0290A1B2C3D4", "  0290A1B2C3D5"));
  EXPECT_THAT(Sent("NWMACADDR"), ElementsAre(::testing::HasSubstr("MEASCFG? 1,NWMACADDR,5,1")));
  EXPECT_EQ(page->TreeView1->currentItem()->text(0), "0290A1B2C3D5");
  ASSERT_TRUE(page->Connect_Button->isEnabled());

  // The test picks the first address by hand, so the connect must use the selected child rather
  // than whatever the listing left current.
  page->TreeView1->setCurrentItem(page->TreeView1->topLevelItem(1)->child(0));
  // Clearing the wire here leaves only the connect's own traffic for the checks below.
  sim->Clear_Wire();
  // ui().now_ms is the test clock; measuring from here bounds how long the connect waited.
  const std::int64_t start = ui().now_ms;
  page->Connect_Button->click();

  EXPECT_TRUE(Test_Config.Network_Connected);
  EXPECT_EQ(Panel_Text(1), "Network Status: Connected");
  EXPECT_EQ(Panel_Text(2), "SSID: DUT_ADHOC");
  EXPECT_EQ(Panel_Text(3), "BSSID: 0290A1B2C3D4");
  EXPECT_EQ(Test_Config.DUT_MAC_Address, "0290A1B2C3D4");
  // The address goes out once, in a single line that also carries the status commands joined with
  // ';'.
  EXPECT_THAT(Sent("MACADDR,0290"), ElementsAre("*CLS;*INE 32;*SRE 1;MEASCFG 1,MACADDR,0290A1B2C3D4"));
  // Association takes the simulated DUT 1.5 s: the status is asked again meanwhile.
  EXPECT_GT(Sent("MEASCFG? 1,STATUS").size(), 2u);
  // Staying under 3000 ms shows the polling stops once the DUT has associated at 1.5 s, rather
  // than running out its full count.
  EXPECT_LT(ui().now_ms - start, 3000);
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(page->Connect_Button->isEnabled());
}

TEST_F(Network_Setup_Test, ADutThatNeverAssociatesLeavesTheLinkDownAfterBoundedPolling) {
  faults().dut_never_associates = true;
  // Scan_And_List(1) fetches the addresses of the first network, and the connect then targets the
  // current address.
  Scan_And_List(1);
  sim->Clear_Wire();
  const std::int64_t start = ui().now_ms;
  page->Connect_Button->click();
  EXPECT_FALSE(Test_Config.Network_Connected);
  EXPECT_EQ(Panel_Text(1), "Network Status: Disconnected");
  // One status read, then six polls half a second apart (and any the settings
  // re-read takes).
  EXPECT_GE(Sent("MEASCFG? 1,STATUS").size(), 7u);
  // Six polls 500 ms apart take 3000 ms, so 3500 ms leaves 500 ms for the first read and the
  // settings re-read; a longer or unbounded wait fails here.
  EXPECT_LE(ui().now_ms - start, 3500);
}

// Choosing the station role sends NWTYPE STA straight away. In that role the access point's own
// BSSID is listed under its network, and no NWMACADDR query is sent.
TEST_F(Network_Setup_Test, JoiningAnInfrastructureNetworkOffersItsAccessPoint) {
  page->InfraSTA->click();
  EXPECT_THAT(Sent("NWTYPE"), ElementsAre(::testing::HasSubstr("MEASCFG 1,NWTYPE,STA")));
  Scan_And_List(1);
  EXPECT_THAT(Texts(page->TreeView1), ElementsAre("KRLAB_AP  (00E098F0FBCD)", "  00E098F0FBCD",
                                                  "DUT_ADHOC  (0290A1B2C3D4)"));
  EXPECT_TRUE(Sent("NWMACADDR").empty());
}

// One click does the whole chain. It asks for the addresses of network 1, selects that network
// with NWSELECT and connects to the first address, which here equals the access point's BSSID.
TEST_F(Network_Setup_Test, AutomaticConnectTakesTheFirstAddressOfTheFirstNetwork) {
  page->chkAutoConnect0->click();
  page->Connect_Button->click();
  EXPECT_THAT(Sent("NWMACADDR"), ElementsAre(::testing::HasSubstr("MEASCFG? 1,NWMACADDR,1,1")));
  EXPECT_THAT(Sent("MEASCFG 1,NWSELECT"), ElementsAre(::testing::HasSubstr("MEASCFG 1,NWSELECT,1")));
  EXPECT_TRUE(Test_Config.Network_Connected);
  EXPECT_EQ(page->TreeView1->currentItem()->text(0), "00E098F0FBCD");
  EXPECT_EQ(Panel_Text(3), "BSSID: 00E098F0FBCD");
}

// The first click, with a network node current, is refused with "Select MAC address to connect
// to." Add_MAC_Address then adds an editable child tagged Manual_Mac_Tag, while scanned addresses
// stay read-only. An 11-character entry is refused on length. Connect stays enabled after both
// refusals.
TEST_F(Network_Setup_Test, ConnectRefusesANetworkNodeAndAShortTypedAddress) {
  Scan_And_List(1);
  page->TreeView1->setCurrentItem(page->TreeView1->topLevelItem(0));
  page->Connect_Button->setEnabled(true);
  page->Connect_Button->click();
  page->Add_MAC_Address();
  QTreeWidgetItem* typed = page->TreeView1->currentItem();
  ASSERT_EQ(Network_Setup::Tag_Of(typed), Network_Setup::Manual_Mac_Tag);
  EXPECT_TRUE(typed->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(page->TreeView1->topLevelItem(0)->child(0)->flags() & Qt::ItemIsEditable);
  typed->setText(0, "00E098F0FBC");
  page->Connect_Button->click();
  EXPECT_THAT(Messages(), ElementsAre("Select MAC address to connect to.", "MAC address must be 12 characters in length."));
  EXPECT_EQ(Last_Title(), "Connect");
  EXPECT_TRUE(Sent("MEASCFG 1,MACADDR,").empty());
  EXPECT_TRUE(page->Connect_Button->isEnabled());
}

// "0011223;*RST" is 12 characters, so it passes the length check and is stopped by the hex check
// instead. That check keeps a typed ';' from splitting the MACADDR command line.
TEST_F(Network_Setup_Test, ConnectRefusesATypedAddressThatIsNotHexadecimal) {
  Scan_And_List(1);
  page->Add_MAC_Address();
  page->TreeView1->currentItem()->setText(0, "0011223;*RST");
  page->Connect_Button->click();
  EXPECT_THAT(Messages(), ElementsAre("The MAC address must be 12 hexadecimal digits (0-9, A-F)."));
  EXPECT_TRUE(Sent("MEASCFG 1,MACADDR,").empty());
}

TEST_F(Network_Setup_Test, GetAddressesNeedsANetworkNode) {
  // With the tree still empty, this first click gets "No Networks available."
  page->Get_MAC_Add->setEnabled(true);
  page->Get_MAC_Add->click();
  Scan_And_List(1);
  // With an address child current instead of a network node, the second click gets "Select
  // networks only."
  page->TreeView1->setCurrentItem(page->TreeView1->topLevelItem(0)->child(0));
  page->Get_MAC_Add->setEnabled(true);
  page->Get_MAC_Add->click();
  EXPECT_THAT(Messages(), ElementsAre("No Networks available.", "Select networks only."));
  EXPECT_EQ(Last_Title(), "Get MAC addresses");
}

// message names the expected refusal; a null message means the network must be created.
struct SSID_Case {
  const char* name;
  std::string ssid;
  const char* message;  // nullptr: created
};

class Create_Network_Test : public Network_Fixture, public ::testing::WithParamInterface<SSID_Case> {};

// On success the command carries the SSID's length ahead of it. For "lab,2" that is "MEASCFG
// 1,NWSSID,5,lab,2". The network then appears alone in TreeView2, and Command3 is enabled to list
// the DUTs that join.
TEST_P(Create_Network_Test, TakesAnSSIDOfUpTo32Characters) {
  page->AdHocDUT->click();
  const std::string& ssid = GetParam().ssid;
  page->SSID_Create->setText(QString::fromStdString(ssid));
  page->Setup_Network->click();
  if (GetParam().message) {
    EXPECT_THAT(Messages(), ElementsAre(GetParam().message));
    // Checking the wire for "NWSSID," shows that no create command is sent for any refused SSID.
    EXPECT_TRUE(Sent("NWSSID,").empty());
    EXPECT_EQ(page->TreeView2->topLevelItemCount(), 0);
    return;
  }
  EXPECT_THAT(Sent("MEASCFG 1,NWSSID,"),
              ElementsAre(::testing::HasSubstr("MEASCFG 1,NWSSID," + std::to_string(ssid.size()) + "," + ssid)));
  EXPECT_THAT(Texts(page->TreeView2), ElementsAre(QString::fromStdString(ssid)));
  EXPECT_TRUE(page->Command3->isEnabled());
  // The BSSID panel shows the simulated instrument's own address as soon as the network exists.
  EXPECT_EQ(Panel_Text(3), "BSSID: 000B6B01E2A7");
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, Create_Network_Test,
    ::testing::Values(SSID_Case{"Empty", "", "Please specify SSID for network to be created"},
                      SSID_Case{"Longest", std::string(32, 'N'), nullptr},
                      SSID_Case{"TooLong", std::string(33, 'N'), "SSID specified is too long (32 Chars Max)."},
                      // The command carries the SSID's length, so a comma stays inside it.
                      SSID_Case{"WithComma", "lab,2", nullptr},
                      SSID_Case{"WithSemicolon", "lab;*RST", "SSID cannot hold \";\", line ends or control characters."},
                      SSID_Case{"WithLineEnd", "lab\n*RST", "SSID cannot hold \";\", line ends or control characters."},
                      SSID_Case{"WithTab", "lab\tx", "SSID cannot hold \";\", line ends or control characters."}),
    [](const auto& info) { return std::string(info.param.name); });

// Both roles in which the instrument creates the network, with the DUT's IP address
// set by hand (no DHCP wait to cover the DUT's association time).
struct Create_Role_Case {
  const char* name;
  // `role` points at the radio button for a role in which the instrument creates the network.
  QRadioButton* Network_Setup::*role;
};

// This derives from Network_Setup_Test, so each role case gets the same fixture as the plain
// tests.
class Created_Network_Test : public Network_Setup_Test, public ::testing::WithParamInterface<Create_Role_Case> {
 protected:
  // Creates "BENCH_NET" in the role under test and lists the DUTs that joined it.
  void Create_And_List() {
    (page->*GetParam().role)->click();
    // Both roles must leave the IP address set by hand. Otherwise the connect below would also
    // wait for a DHCP address, and the timing bounds would not hold.
    ASSERT_FALSE(Test_Config.IP_Auto);
    page->SSID_Create->setText("BENCH_NET");
    page->Setup_Network->click();
    // Command3 fills TreeView2 with the DUTs that have joined "BENCH_NET", as children of the
    // network node.
    page->Command3->click();
  }
};

// The created-network tree replaces the scan tree, and the SSID entry stays editable. Accepting
// leaves DUT_MAC_Address at the second listed station, "0290A1B2C3D4".
TEST_P(Created_Network_Test, AcceptsAJoiningDutOnceItHasAssociated) {
  Create_And_List();
  EXPECT_TRUE(page->frDeviceTree2->isVisibleTo(page));
  EXPECT_FALSE(page->frDeviceTree1->isVisibleTo(page));
  EXPECT_TRUE(page->SSID_Create->isEnabled());
  EXPECT_THAT(Texts(page->TreeView2), ElementsAre("BENCH_NET", "  00E098F0FBCD", "  0290A1B2C3D4"));
  ASSERT_TRUE(page->Select_Button->isEnabled());
  sim->Clear_Wire();
  const std::int64_t start = ui().now_ms;
  page->Select_Button->click();

  // The simulated DUT takes 1.5 s to associate: the connect waits for it.
  EXPECT_TRUE(Test_Config.Network_Connected);
  EXPECT_EQ(Panel_Text(1), "Network Status: Connected");
  EXPECT_EQ(Test_Config.DUT_MAC_Address, "0290A1B2C3D4");
  // After accepting, the BSSID panel still shows the instrument's own network address, as it did
  // after creation.
  EXPECT_EQ(Panel_Text(3), "BSSID: 000B6B01E2A7");
  EXPECT_GT(Sent("MEASCFG? 1,STATUS").size(), 2u);
  EXPECT_LT(ui().now_ms - start, 3000);
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(page->Select_Button->isEnabled());
}

// This uses the same 3.5 s bound as the joining case: a DUT that never associates must not hold
// the accept open longer.
TEST_P(Created_Network_Test, ADutThatNeverAssociatesLeavesTheLinkDownAfterBoundedPolling) {
  faults().dut_never_associates = true;
  Create_And_List();
  const std::int64_t start = ui().now_ms;
  page->Select_Button->click();
  EXPECT_FALSE(Test_Config.Network_Connected);
  EXPECT_EQ(Panel_Text(1), "Network Status: Disconnected");
  EXPECT_LE(ui().now_ms - start, 3500);
}

// Each test of Created_Network_Test runs once per role.
INSTANTIATE_TEST_SUITE_P(Roles, Created_Network_Test,
                         ::testing::Values(Create_Role_Case{"AdHocCreates", &Network_Setup::AdHocDUT},
                                           Create_Role_Case{"AccessPoint", &Network_Setup::InfraAP}),
                         [](const auto& info) { return std::string(info.param.name); });

// Choosing AdHocKR2270C sends NWTYPE ADHOC and reads the held SSID once.
TEST_F(Network_Setup_Test, RoleReadBackOfAdHocShowsTheCreatingRole) {
  page->InfraSTA->click();
  sim->Clear_Wire();
  page->AdHocKR2270C->click();
  EXPECT_TRUE(page->AdHocKR2270C->isChecked());
  EXPECT_THAT(Sent("NWTYPE"), ElementsAre(::testing::HasSubstr("MEASCFG 1,NWTYPE,ADHOC")));
  // Joining an ad-hoc network shows the SSID the instrument holds.
  EXPECT_EQ(Sent("MEASCFG? 1,NWSSID").size(), 1u);
  // The read-back runs with Requesting_Settings set, and the flag is reset right afterwards. The
  // settings reader then reports the ad-hoc type, which the page shows as the creating role with
  // TreeView2.
  App.Requesting_Settings = true;
  KR2270CSettings::Get_Network_Type();
  App.Requesting_Settings = false;
  EXPECT_TRUE(page->AdHocDUT->isChecked());
  EXPECT_TRUE(page->frDeviceTree2->isVisibleTo(page));
  // The read-back sends nothing back.
  EXPECT_EQ(Sent("MEASCFG 1,NWTYPE").size(), 1u);
}

TEST_F(Network_Setup_Test, WithAutomaticAddressingTheConnectWaitsForTheDutsAddress) {
  // The simulator's IPPROP and Test_Config.IP_Auto are both set to automatic, so the instrument
  // and the page agree that the DUT's address comes from DHCP.
  sim->Instrument().Force_Setting("IPPROP", {"AUTO"});
  Test_Config.IP_Auto = true;
  Scan_And_List(1);
  const std::int64_t start = ui().now_ms;
  page->Connect_Button->click();
  EXPECT_TRUE(Test_Config.Network_Connected);
  EXPECT_EQ(Test_Config.DUT_IP_Address, "192.0.0.100");
  // At least 3500 ms passes, because the connect also waits for the DUT's address; the address
  // itself comes from the simulator.
  EXPECT_GE(ui().now_ms - start, 3500);
  EXPECT_TRUE(Messages().empty());
  // The wait shows an frmIPAssigned dialog; none may be left under the form once the connect
  // returns.
  EXPECT_EQ(form->findChild<frmIPAssigned*>(), nullptr) << "the wait's dialog is gone";
}

TEST_F(Network_Setup_Test, DisconnectingTheInstrumentForgetsTheNetworks) {
  page->Scan_Button->click();
  ASSERT_EQ(page->TreeView1->topLevelItemCount(), 2);
  // The disconnect button is found in the form's panel by its object name, and the test must not
  // run on without it.
  auto* disconnect = form->Panel()->findChild<QPushButton*>("cmdRemConnect_0");
  ASSERT_NE(disconnect, nullptr);
  disconnect->setText("Disconnect");
  disconnect->setEnabled(true);
  disconnect->click();
  // Pending events are processed so the page has handled the loss of the instrument before the
  // checks.
  QApplication::processEvents();
  ASSERT_FALSE(Link.Instrument_Connected);
  EXPECT_EQ(page->TreeView1->topLevelItemCount(), 0);
  EXPECT_TRUE(page->Network_List.empty());
}
