// The remote tab: interfaces offered for the libraries found, connect and
// disconnect on every path against the simulated instrument, the address and host
// checks, the bus scan and the list, the host history and the calibration warning.

#include "config/System_Utilities_Widgets.h"
#include "config/TestSetupForm.h"
#include "tests/config/System_Utilities_Fixture.h"
#include "tests/support/Panel_Controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gmock/gmock.h>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Failure text expected on both GPIB paths; the LAN failure in the refusal test differs only in
// the address it names.
const std::string Gpib_Failure =
    "Unable to connect to KR2270C at address 25. \n\nQuorvel will continue in Simulation Mode.";

// Names each path-parameterised test after its path.
std::string Path_Test_Name(const ::testing::TestParamInfo<Link_Path>& info) { return Path_Name(info.param); }

// ---------------------------------------------------------------- start-up offer

struct Offer_Case {
  const char* name;
  // Which libraries the plan is built from: the 488.2 library and VISA.
  bool gpib488, visa;
  // optRemInterface 0/1 enabled, GPIB chosen, optGPIBProtocol 0/1 enabled, protocol checked
  bool gpib_enabled, lan_enabled, gpib_chosen, p488_enabled, pvisa_enabled;
  // Index of the checked GPIB protocol option, or -1 when neither may be checked.
  int protocol_checked;
  // Whether the GPIB and LAN connect buttons end up enabled.
  bool gpib_connect, lan_connect;
  // Interface the link is left on after the plan is applied.
  Remote_Interface remote_interface;
};
void PrintTo(const Offer_Case& c, std::ostream* out) { *out << c.name; }

// With only VISA, GPIB is still offered through VISA, so protocol 1 is checked and the interface
// becomes Visa_Gpib; with no library nothing is enabled and the interface stays at Gpib.
const Offer_Case offer_cases[] = {
    {"Everything", true, true, true, true, true, true, true, 0, true, true, Remote_Interface::Gpib},
    {"Gpib488Only", true, false, true, false, true, true, false, 0, true, false, Remote_Interface::Gpib},
    {"VisaOnly", false, true, true, true, true, false, true, 1, true, true, Remote_Interface::Visa_Gpib},
    {"Nothing", false, false, false, false, false, false, false, -1, false, false, Remote_Interface::Gpib},
};

class Remote_Offer_Test : public System_Utilities_Test_Base, public ::testing::WithParamInterface<Offer_Case> {};

TEST_P(Remote_Offer_Test, OffersOnlyWhatTheLibrariesAllow) {
  const Offer_Case& c = GetParam();
  // A fresh page is built so the plan lands on options no earlier test has touched.
  page = std::make_unique<System_Utilities_Page>();
  // The VISA flag fills both the second and the third argument, so these cases never set them
  // apart.
  page->Apply_Remote_Option_Plan(Plan_Remote_Options(c.gpib488, c.visa, c.visa));
  page->show();

  Remote_Tab& tab = Remote();
  EXPECT_EQ(tab.optRemInterface[0]->isEnabled(), c.gpib_enabled);
  EXPECT_EQ(tab.optRemInterface[1]->isEnabled(), c.lan_enabled);
  EXPECT_EQ(tab.optRemInterface[0]->isChecked(), c.gpib_chosen);
  // LAN is never the chosen interface at start-up, whatever is offered.
  EXPECT_FALSE(tab.optRemInterface[1]->isChecked());
  EXPECT_EQ(tab.frGPIBRemConn->isVisible(), c.gpib_chosen);
  EXPECT_FALSE(tab.frEthRemConn->isVisible());
  EXPECT_EQ(tab.optGPIBProtocol[0]->isEnabled(), c.p488_enabled);
  EXPECT_EQ(tab.optGPIBProtocol[1]->isEnabled(), c.pvisa_enabled);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(tab.optGPIBProtocol[i]->isChecked(), c.protocol_checked == i) << i;
  // The LAN protocol option 1 is checked exactly when LAN is offered.
  EXPECT_EQ(tab.optEthProtocol[1]->isChecked(), c.lan_enabled);
  // isVisibleTo the page checks that option 0 is hidden even though the page itself is shown.
  EXPECT_FALSE(tab.optEthProtocol[0]->isVisibleTo(page.get()));
  EXPECT_EQ(tab.cmdRemConnect[0]->isEnabled(), c.gpib_connect);
  EXPECT_EQ(tab.cmdGPIBScan->isEnabled(), c.gpib_connect);
  EXPECT_EQ(tab.cmdRemConnect[1]->isEnabled(), c.lan_connect);
  EXPECT_EQ(Link.Remote_Interface, c.remote_interface);
}

INSTANTIATE_TEST_SUITE_P(Libraries, Remote_Offer_Test, ::testing::ValuesIn(offer_cases),
                         [](const auto& info) { return std::string(info.param.name); });

using Remote_Tab_Test = System_Utilities_Test_Base;

// Click finds the option by object name; the suffix is its array index.
TEST_F(Remote_Tab_Test, InterfaceAndProtocolOptionsPickThePathAndItsFrames) {
  Click("optRemInterface_1");
  EXPECT_EQ(Link.Remote_Interface, Remote_Interface::Visa_Lan);
  EXPECT_TRUE(Remote().frEthRemConn->isVisible());
  EXPECT_TRUE(Remote().frRemProtocol[1]->isVisible());
  EXPECT_FALSE(Remote().frGPIBRemConn->isVisible());
  EXPECT_FALSE(Remote().frRemProtocol[0]->isVisible());

  Click("optRemInterface_0");
  EXPECT_EQ(Link.Remote_Interface, Remote_Interface::Gpib);
  EXPECT_TRUE(Remote().frGPIBRemConn->isVisible());
  EXPECT_FALSE(Remote().frEthRemConn->isVisible());
  Click("optGPIBProtocol_1");
  EXPECT_EQ(Link.Remote_Interface, Remote_Interface::Visa_Gpib);
  Click("optGPIBProtocol_0");
  EXPECT_EQ(Link.Remote_Interface, Remote_Interface::Gpib);
  // None of these switches raises a box in the fixture's starting state.
  EXPECT_THAT(link.Message_Texts(), IsEmpty());
}

TEST_F(Remote_Tab_Test, ChoosingVisaOverGpibOffersToStopAutomaticSerialPolling) {
  // With the vendor known, choosing VISA asks about automatic serial polling; the Yes answer
  // switches polling off and leaves the VISA resource manager open.
  Remote_Libraries.GPIB_Vendor_Known = true;
  link.ui->answers.push_back(Msg_Answer::Yes);
  Click("optGPIBProtocol_1");
  ASSERT_EQ(link.ui->messages.size(), 1u);
  EXPECT_EQ(link.ui->messages[0].title, "Visa Remote Protocol");
  EXPECT_TRUE(Connection.Autopoll_Switched_Off);
  EXPECT_TRUE(VisaPort::Session.Resource_Manager.Is_Open());

  // Back on 488.2 the board is left as it is now.
  Click("optGPIBProtocol_0");
  // Still one message: going back to 488.2 asks nothing.
  EXPECT_EQ(link.ui->messages.size(), 1u);
  // Puts automatic serial polling back, since this test switched it off.
  Restore_Automatic_Serial_Polling();
}

// ---------------------------------------------------------------- connect and disconnect

class Remote_Path_Test : public System_Utilities_Test_Base, public ::testing::WithParamInterface<Link_Path> {};

TEST_P(Remote_Path_Test, ConnectGoesLiveAndDisconnectFallsBackToSimulation) {
  const Link_Path path = GetParam();
  // The connect button index for the path: 0 for the GPIB paths, 1 for LAN.
  const int button = Button_Of(path);
  Choose(path);
  Press_Connect(path);

  EXPECT_THAT(link.Message_Texts(), IsEmpty());
  EXPECT_TRUE(Link.Instrument_Connected);
  // Operating mode 1 is live and 2 is simulation, as the disconnect half checks.
  EXPECT_EQ(App.Operating_Mode, 1);
  EXPECT_EQ(Remote().cmdRemConnect[button]->text(), "Disconnect");
  // The identity query shows the connect reached the simulated instrument.
  EXPECT_THAT(Queries(), Contains("*idn?"));
  // The settings were read back after the connect.
  EXPECT_THAT(Queries(), Contains("SYSCFG? REF"));
  EXPECT_FALSE(Connection.Connecting);
  EXPECT_TRUE(page->isEnabled());
  // A depth of 0 means every busy state entered during the connect was left again.
  EXPECT_EQ(link.ui->busy_depth, 0);
  // At least once, because the banner may be requested more than once.
  EXPECT_GE(Requests("End_Simulation_Banner"), 1);
  for (const char* live : {"cmdSendGPIB_1", "cmdSendGPIB_0", "cmdReceiveGPIB", "cmdRefreshGPIB", "cmdPreset",
                           "cmdShutdown", "cmdChangeGPIBAddress", "cmdLANConfig"})
    EXPECT_TRUE(Find(live)->isEnabled()) << live;
  // Only the path in use stays selectable while connected.
  EXPECT_FALSE(Remote().optRemInterface[1 - button]->isEnabled());
  if (path == Link_Path::Visa_Lan) {
    EXPECT_EQ(display.Remote_Status(),
              "KR2270C (Serial KR0123456) found at IP address 192.168.1.57.\n\nConnection Established.");
    EXPECT_EQ(Remote().lblDHCPMode->text(), "Automatic");
    EXPECT_EQ(Remote().lblIP->text(), "192.168.1.57");
    EXPECT_EQ(Remote().lblSM->text(), "255.255.255.0");
    EXPECT_EQ(Remote().lblHostname->text(), "A0123456");
  } else {
    EXPECT_EQ(display.Remote_Status(), "KR2270C (Serial KR0123456) found at GPIB address 25.\n\nConnection Established.");
    // While connected over GPIB the scan is off, and so is the protocol option not in use.
    EXPECT_FALSE(Remote().cmdGPIBScan->isEnabled());
    EXPECT_FALSE(Remote().optGPIBProtocol[path == Link_Path::Gpib488 ? 1 : 0]->isEnabled());
  }

  // Cleared so only the mode changes made by the disconnect are seen.
  qv_modes.clear();
  // Set to ACK so the test can tell which disconnect path resets the frame type.
  Test_Config.Frame_Type = "ACK";
  Press_Connect(path);
  EXPECT_FALSE(Link.Instrument_Connected);
  EXPECT_EQ(App.Operating_Mode, 2);
  // Exactly one switch, to mode 2, is recorded.
  EXPECT_THAT(qv_modes, ElementsAre(2));
  EXPECT_EQ(Remote().cmdRemConnect[button]->text(), "Connect");
  EXPECT_EQ(display.Remote_Status(), Simulation_Status_Text);
  EXPECT_FALSE(Connection.Connecting);
  EXPECT_TRUE(Remote().lblIP->text().isEmpty());
  EXPECT_TRUE(Remote().lblHostname->text().isEmpty());
  EXPECT_TRUE(Remote().optRemInterface[0]->isEnabled());
  EXPECT_TRUE(Remote().optRemInterface[1]->isEnabled());
  EXPECT_TRUE(Remote().cmdGPIBScan->isEnabled());
  EXPECT_FALSE(Find("cmdSendGPIB_1")->isEnabled());
  // Lower bounds only: the tree and graphs may be cleared more than once, the graphs at least
  // twice.
  EXPECT_GE(tree_clears, 1);
  EXPECT_GE(graph_clears, 2);
  // Only the GPIB disconnect takes acknowledgement frames back to data frames.
  EXPECT_EQ(Test_Config.Frame_Type, path == Link_Path::Visa_Lan ? "ACK" : "Data");
  EXPECT_TRUE(page->isEnabled());
  EXPECT_EQ(link.ui->busy_depth, 0);
  EXPECT_THAT(link.Message_Texts(), IsEmpty());
}

// A connect that cannot read every setting back does not stay connected: the panel
// would show settings the instrument may not hold.
struct Unfinished_Read_Case {
  const char* name;
  // Delay the simulated instrument adds to each reply.
  int reply_delay_ms;
  // Whether the progress dialog reports a cancel.
  bool cancel;
  const char* message;
};

class Unfinished_Read_Test : public System_Utilities_Test_Base,
                             public ::testing::WithParamInterface<Unfinished_Read_Case> {};

TEST_P(Unfinished_Read_Test, EndsDisconnectedWithItsMessage) {
  Choose(Link_Path::Gpib488);
  // The fault applies to every reply of the read-back, not only the first.
  link.Instrument().Faults().reply_delay_ms = GetParam().reply_delay_ms;
  link.ui->cancel_progress = GetParam().cancel;
  Press_Connect(Link_Path::Gpib488);
  EXPECT_THAT(link.Message_Texts(), ElementsAre(GetParam().message));
  EXPECT_FALSE(Link.Instrument_Connected);
  EXPECT_EQ(App.Operating_Mode, 2);
  EXPECT_EQ(Remote().cmdRemConnect[0]->text(), "Connect");
  EXPECT_EQ(display.Remote_Status(), Simulation_Status_Text);
  // An empty caption means the progress dialog was closed when the connect gave up.
  EXPECT_TRUE(link.ui->progress_caption.empty());
  EXPECT_EQ(link.ui->busy_depth, 0);
  // A full read-back at 3 s a reply takes about five minutes: the bound ended it.
  EXPECT_LT(link.ui->now_ms, 100000);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Unfinished_Read_Test,
    ::testing::Values(
        Unfinished_Read_Case{"SlowInstrument", 3000, false,
                             "The instrument took too long to report its settings, so they were not all read.\n\n"
                             "The panel may not show what the instrument holds."},
        Unfinished_Read_Case{"Cancelled", 0, true,
                             "Reading the instrument's settings was cancelled.\n\nThe panel may not show what the "
                             "instrument holds."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(Remote_Path_Test, ConnectedStandardListOffersEveryStandard) {
  // A whole setup form is built so the page sits inside the panel and the panel's standard combo
  // can be read after the connect.
  TestSetupForm panel;
  panel.findChild<QWidget*>("pageSystemUtilities")->layout()->addWidget(page.get());
  Panel_Control<QTabWidget>(panel, "SSTab4")->setCurrentIndex(TestSetupForm::System_Utilities_Tab);
  panel.show();
  Connect(GetParam());
  QStringList shown;
  for (int i = 0; i < Panel_Control<QComboBox>(panel, "cmbWLANstd")->count(); ++i)
    shown << Panel_Control<QComboBox>(panel, "cmbWLANstd")->itemText(i);
  EXPECT_EQ(shown, QStringList({"802.11b", "802.11g", "802.11a", "802.11n (2.4 GHz)", "802.11n (5 GHz)"}));
  // The connect leaves 802.11g chosen out of the five standards offered.
  EXPECT_EQ(Panel_Control<QComboBox>(panel, "cmbWLANstd")->currentText(), "802.11g");
  EXPECT_TRUE(panel.isEnabled());
  // Detaching the page before the local panel is destroyed keeps the panel from deleting it as a
  // child, since the fixture still owns it through its unique pointer.
  page->setParent(nullptr);
}

// A refused instrument leaves the program in simulation mode with the tab ready
// for another try.
struct Refusal_Case {
  const char* name;
  // Edits the default options of the instrument attached at the fixture's address.
  std::function<void(Instrument_Options&)> instrument;
  // Answer given to the first message box.
  Msg_Answer answer;
  std::string first_message;
  // Whether exactly one other program should be started.
  bool loader_started;
};
void PrintTo(const Refusal_Case& c, std::ostream* out) { *out << c.name; }

const std::string Old_Firmware =
    "The instrument has firmware version 10.5\nThis version of Quorvel does not run with firmware version less "
    "than 11.00\n\nDo you want to launch the Bootloader?";

// A wrong identity gets an OK box; old firmware asks to launch the loader, and only Yes starts it.
const Refusal_Case refusal_cases[] = {
    {"WrongIdentity", [](Instrument_Options& o) { o.model = "KR2270B"; }, Msg_Answer::Ok,
     "Device ID Incorrect\n\nID received: Tessaly  KR2270B", false},
    {"OldFirmwareLoaderYes", [](Instrument_Options& o) { o.firmware = "10.5"; }, Msg_Answer::Yes, Old_Firmware, true},
    {"OldFirmwareLoaderNo", [](Instrument_Options& o) { o.firmware = "10.5"; }, Msg_Answer::No, Old_Firmware, false},
};

class Remote_Refusal_Test : public System_Utilities_Test_Base,
                            public ::testing::WithParamInterface<std::tuple<Link_Path, Refusal_Case>> {};

TEST_P(Remote_Refusal_Test, RefusedInstrumentKeepsSimulationMode) {
  const auto& [path, c] = GetParam();
  Instrument_Options options;
  c.instrument(options);
  // Attaching at Sim_Link::Address puts the altered instrument where the connect looks.
  link.bus.Attach(Sim_Link::Address, options);
  link.ui->answers.push_back(c.answer);
  Choose(path);
  Press_Connect(path);

  // The LAN failure names the host address; the GPIB ones name address 25.
  const std::string failure = path == Link_Path::Visa_Lan
                                  ? "Unable to connect to KR2270C at address 192.168.0.20. \n\nQuorvel will "
                                    "continue in Simulation Mode."
                                  : Gpib_Failure;
  // Only the first 36 characters are compared, which for the firmware text stops just before the
  // version number; the failure box must always follow the first one.
  EXPECT_THAT(link.Message_Texts(), ElementsAre(::testing::StartsWith(c.first_message.substr(0, 36)), failure));
  EXPECT_EQ(link.ui->started_programs.size(), c.loader_started ? 1u : 0u);
  EXPECT_FALSE(Link.Instrument_Connected);
  EXPECT_EQ(App.Operating_Mode, 2);
  EXPECT_EQ(Remote().cmdRemConnect[Button_Of(path)]->text(), "Connect");
  EXPECT_EQ(display.Remote_Status(), Simulation_Status_Text);
  EXPECT_TRUE(Remote().optRemInterface[0]->isEnabled());
  EXPECT_TRUE(Remote().optRemInterface[1]->isEnabled());
  EXPECT_FALSE(Find("cmdSendGPIB_1")->isEnabled());
  EXPECT_TRUE(page->isEnabled());
  EXPECT_EQ(link.ui->busy_depth, 0);
}

// Combine runs each of the three refusals on each of the three paths, nine tests in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, Remote_Refusal_Test,
    ::testing::Combine(::testing::Values(Link_Path::Gpib488, Link_Path::Visa_Gpib, Link_Path::Visa_Lan),
                       ::testing::ValuesIn(refusal_cases)),
    [](const auto& info) {
      // Joins the path name and the case name with an underscore.
      return std::string(Path_Name(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

TEST_P(Remote_Path_Test, UnreachableInstrumentReportsAndStaysInSimulation) {
  const Link_Path path = GetParam();
  // Detaching the instrument leaves nothing at the address to answer.
  link.bus.Detach(Sim_Link::Address);
  Choose(path);
  Press_Connect(path);
  ASSERT_FALSE(link.Message_Texts().empty());
  // The last box is checked, since others may come before the failure.
  EXPECT_THAT(link.Message_Texts().back(), ::testing::StartsWith("Unable to connect to KR2270C at address "));
  // The title names the bus of the path that failed.
  EXPECT_EQ(link.ui->messages.back().title,
            path == Link_Path::Visa_Lan ? "LAN Communication Error" : "GPIB Communication Error");
  EXPECT_FALSE(Link.Instrument_Connected);
  EXPECT_EQ(App.Operating_Mode, 2);
  EXPECT_EQ(Remote().cmdRemConnect[Button_Of(path)]->text(), "Connect");
  EXPECT_TRUE(page->isEnabled());
  EXPECT_EQ(link.ui->busy_depth, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, Remote_Path_Test,
                         ::testing::Values(Link_Path::Gpib488, Link_Path::Visa_Gpib, Link_Path::Visa_Lan),
                         Path_Test_Name);

// ---------------------------------------------------------------- entries

struct Entry_Case {
  const char* name;
  Link_Path path;
  QString entry;
  std::string message;
  std::string title;
  // Text the box should hold after the refusal: an out-of-range GPIB address is put back to 25,
  // while host text is left as typed.
  QString box_after;
};
void PrintTo(const Entry_Case& c, std::ostream* out) { *out << c.name; }

// 0 and 31 are one step outside 1 to 30; the two LAN entries are a network address and a name one
// character shorter than the hostname the simulated instrument reports.
const Entry_Case entry_cases[] = {
    {"NoAddress", Link_Path::Gpib488, "", "No GPIB Address entered.", "GPIB Connection", ""},
    {"AddressZero", Link_Path::Gpib488, "0", "GPIB address must be between 1 and 30 inclusive.", "GPIB Address Error",
     "25"},
    {"Address31", Link_Path::Visa_Gpib, "31", "GPIB address must be between 1 and 30 inclusive.",
     "GPIB Address Error", "25"},
    {"NoHost", Link_Path::Visa_Lan, "", "No IP Address or Hostname entered.", "Ethernet Connection", ""},
    {"NetworkAddress", Link_Path::Visa_Lan, "10.0.0.0",
     "The IP Address or Hostname is invalid.\nPlease correct this before proceeding.", "Connect (LAN)", "10.0.0.0"},
    {"ShortHostname", Link_Path::Visa_Lan, "A012345",
     "The IP Address or Hostname is invalid.\nPlease correct this before proceeding.", "Connect (LAN)", "A012345"},
};

class Remote_Entry_Test : public System_Utilities_Test_Base, public ::testing::WithParamInterface<Entry_Case> {};

TEST_P(Remote_Entry_Test, BadEntriesNeverReachTheInstrument) {
  const Entry_Case& c = GetParam();
  Choose(c.path);
  // The LAN path types into the combo's line edit, the GPIB paths into the address box.
  QLineEdit* box = c.path == Link_Path::Visa_Lan ? Remote().cmbHost_IPAddr->lineEdit() : Remote().txtGPIBAddress;
  Type_Into(box, c.entry);
  Press_Connect(c.path);

  ASSERT_EQ(link.ui->messages.size(), 1u);
  EXPECT_EQ(link.ui->messages[0].text, c.message);
  EXPECT_EQ(link.ui->messages[0].title, c.title);
  EXPECT_EQ(box->text(), c.box_after);
  // An empty wire shows each check runs before anything is sent.
  EXPECT_THAT(link.Wire(), IsEmpty());
  EXPECT_FALSE(Connection.Connecting);
  EXPECT_EQ(App.Operating_Mode, 2);
  EXPECT_TRUE(page->isEnabled());
  EXPECT_EQ(link.ui->busy_depth, 0);
  // A refused host never enters the history.
  EXPECT_EQ(Remote().cmbHost_IPAddr->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Entries, Remote_Entry_Test, ::testing::ValuesIn(entry_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Remote_Tab_Test, EveryAttemptSetsTheMaskMenusForTheSignalInForce) {
  Test_Config.Std_Index = 2;
  Test_Config.WLAN_Std_Code = "A";
  Test_Config.Spectral_Meas_Type = 3;
  // The empty address stops the connect at its first check, showing the mask menus and measurement
  // type are set even for an attempt that goes nowhere.
  Type_Into(Remote().txtGPIBAddress, "");
  Press_Connect(Link_Path::Gpib488);
  // Carrier suppression is a DSSS measurement.
  EXPECT_EQ(Test_Config.Spectral_Meas_Type, 0);
  EXPECT_THAT(display.calls, ElementsAre("Set_Enabled MenuG1SP_SetupMask: off", "Set_Enabled MenuG2SP_SetupMask: off",
                                         "Redraw_Spectral_Graphs"));
  EXPECT_EQ(graph_clears, 1);
}

TEST_F(Remote_Tab_Test, HostBoxTurnsRedForTextThatIsNeitherAddressNorHostname) {
  Click("optRemInterface_1");
  QLineEdit* box = Remote().cmbHost_IPAddr->lineEdit();
  // Each pair is a text and whether the box should turn red: the instrument's own hostname and an
  // ordinary dotted address pass, while another digit string, lowercase and the loopback address
  // are red.
  const std::vector<std::pair<QString, bool>> cases = {
      {"A0123456", false}, {"A1234567", true}, {"a0123456", true}, {"10.255.0.1", false}, {"127.0.0.1", true}};
  for (const auto& [text, red] : cases) {
    Type_Into(box, text);
    EXPECT_EQ(System_Utilities_Widgets::Is_Red(Remote().cmbHost_IPAddr), red) << text.toStdString();
  }
}

TEST_F(Remote_Tab_Test, HostHistoryKeepsTheTenLatestDistinctHosts) {
  // Nobody answers on the LAN port, so every attempt fails quickly.
  link.bus.Set_Lan_Instrument_Address(9);
  Click("optRemInterface_1");
  // Eleven distinct hosts are tried so the first one falls off a ten-entry history.
  for (int host = 1; host <= 11; ++host) {
    Type_Into(Remote().cmbHost_IPAddr->lineEdit(), QString("10.0.0.%1").arg(host));
    Press_Connect(Link_Path::Visa_Lan);
  }
  // Repeating the latest host must not add a duplicate: the count stays ten, newest first, and the
  // second host is now last.
  Type_Into(Remote().cmbHost_IPAddr->lineEdit(), "10.0.0.11");
  Press_Connect(Link_Path::Visa_Lan);

  QComboBox* history = Remote().cmbHost_IPAddr;
  ASSERT_EQ(history->count(), 10);
  EXPECT_EQ(history->itemText(0), "10.0.0.11");
  EXPECT_EQ(history->itemText(9), "10.0.0.2");
}

// ---------------------------------------------------------------- scan and list

class Remote_Scan_Test : public System_Utilities_Test_Base, public ::testing::WithParamInterface<Link_Path> {};

TEST_P(Remote_Scan_Test, ScanListsKR2270sAndTheListChoosesTheAddress) {
  Instrument_Options older;
  older.model = "KR2270B";
  older.serial = "KR0000007";
  // An older-model instrument at address 7 gives the scan a second entry, listed before address
  // 25.
  link.bus.Attach(7, older);
  Choose(GetParam());
  Click("cmdGPIBScan");

  QListWidget* list = Remote().lstGPIBInstList;
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), "KR0000007   Address: 7");
  EXPECT_EQ(list->item(1)->text(), "KR0123456   Address: 25");

  // Clicks land on the centre of an item's rectangle in viewport coordinates.
  auto item_centre = [list](int row) { return list->visualItemRect(list->item(row)).center(); };
  // A single click copies the item's address into the address box.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item_centre(0));
  EXPECT_EQ(Remote().txtGPIBAddress->text(), "7");

  // The older model is listed, but the connect refuses it.
  link.ui->messages.clear();
  // A double click connects to the listed address, and the older model is refused by its identity.
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item_centre(0));
  ASSERT_FALSE(link.Message_Texts().empty());
  EXPECT_EQ(link.Message_Texts()[0], "Device ID Incorrect\n\nID received: Tessaly  KR2270B");

  link.ui->messages.clear();
  // The 1000 ms delay keeps this click from pairing with the earlier ones into a double click.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item_centre(1), 1000);
  EXPECT_EQ(Remote().txtGPIBAddress->text(), "25");
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item_centre(1), 1000);
  // The double click on address 25 connects with no box.
  EXPECT_TRUE(Link.Instrument_Connected);
  EXPECT_EQ(Link.GPIB_Address, 25);
  EXPECT_THAT(link.Message_Texts(), IsEmpty());
}

TEST_P(Remote_Scan_Test, EmptyBusSaysSo) {
  // With the only instrument detached the scan finds nothing.
  link.bus.Detach(Sim_Link::Address);
  Choose(GetParam());
  Click("cmdGPIBScan");
  EXPECT_EQ(Remote().lstGPIBInstList->count(), 0);
  ASSERT_FALSE(link.ui->messages.empty());
  EXPECT_EQ(link.ui->messages.back().text, "Scan completed with no instruments found");
  EXPECT_EQ(link.ui->messages.back().title, "GPIB Scan");
}

INSTANTIATE_TEST_SUITE_P(GpibPaths, Remote_Scan_Test, ::testing::Values(Link_Path::Gpib488, Link_Path::Visa_Gpib),
                         Path_Test_Name);

// ---------------------------------------------------------------- keyboard

TEST_F(Remote_Tab_Test, EnterInTheAddressBoxesConnectsButNeverDisconnects) {
  Choose(Link_Path::Gpib488);
  // Return connects while disconnected.
  QTest::keyClick(Remote().txtGPIBAddress, Qt::Key_Return);
  EXPECT_TRUE(Link.Instrument_Connected);
  // A second Return leaves the link connected instead of toggling it off; Press_Connect is needed
  // to disconnect.
  QTest::keyClick(Remote().txtGPIBAddress, Qt::Key_Return);
  EXPECT_TRUE(Link.Instrument_Connected);
  Press_Connect(Link_Path::Gpib488);
  ASSERT_FALSE(Link.Instrument_Connected);

  Choose(Link_Path::Visa_Lan);
  // Key_Enter, the keypad key, connects from the host box as Return does, and the host used enters
  // the history.
  QTest::keyClick(Remote().cmbHost_IPAddr->lineEdit(), Qt::Key_Enter);
  EXPECT_TRUE(Link.Instrument_Connected);
  EXPECT_EQ(Link.Remote_Interface, Remote_Interface::Visa_Lan);
  EXPECT_EQ(Remote().cmbHost_IPAddr->count(), 1);
}

// ---------------------------------------------------------------- calibration warning

struct Calibration_Case {
  const char* name;
  // The cases pair 0x400 with the 2.4 GHz band, 0x800 with 5 GHz, and both bits with both bands.
  unsigned self_test_bits;
  // With NCW among the words the warning is left out even with both bits set.
  QStringList words;
  std::string band;  // empty: no warning
};
void PrintTo(const Calibration_Case& c, std::ostream* out) { *out << c.name; }

const Calibration_Case calibration_cases[] = {
    {"Calibrated", 0, {}, ""},
    {"Missing2G4", 0x400, {}, "2.4 GHz band."},
    {"Missing5G", 0x800, {}, "5 GHz band."},
    {"MissingBoth", 0xC00, {}, "2.4 GHz or 5 GHz bands."},
    {"SuppressedAnyCase", 0xC00, {"NCW"}, ""},
};

class Remote_Calibration_Test : public System_Utilities_Test_Base,
                                public ::testing::WithParamInterface<Calibration_Case> {};

TEST_P(Remote_Calibration_Test, WarnsOfMissing40MHzCalibrationUnlessSuppressed) {
  const Calibration_Case& c = GetParam();
  Instrument_Options options;
  options.self_test_bits = c.self_test_bits;
  link.bus.Attach(Sim_Link::Address, options);
  // Set before connecting so the check made during the connect sees them.
  Remote().Command_Words = c.words;
  Choose(Link_Path::Gpib488);
  Press_Connect(Link_Path::Gpib488);

  // The warning never stops the connect; it only adds a box.
  ASSERT_TRUE(Link.Instrument_Connected);
  if (c.band.empty()) {
    EXPECT_THAT(link.Message_Texts(), IsEmpty());
  } else {
    ASSERT_EQ(link.ui->messages.size(), 1u);
    EXPECT_EQ(link.ui->messages[0].text, "This instrument has not been calibrated for\n802.11n 40 MHz channel "
                                         "measurements\nin the " +
                                             c.band + "\n\nThese measurements are unwarranted.");
    EXPECT_EQ(link.ui->messages[0].title, "Calibration Warning");
  }
}

INSTANTIATE_TEST_SUITE_P(SelfTest, Remote_Calibration_Test, ::testing::ValuesIn(calibration_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
