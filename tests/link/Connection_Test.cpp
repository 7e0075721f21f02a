// Connecting to the instrument on every remote path, the identity and firmware
// checks, the bus scans, the address and host checks, and the disconnect.

#include "link/Connection.h"
#include "link/GpibPort.h"
#include "link/Library_Checks.h"
#include "link/Link_State.h"
#include "link/Misc.h"
#include "link/VisaPort.h"
#include "platform/Folders.h"
#include "platform/Locale_Info.h"
#include "tests/support/Case_Name.h"
#include "tests/support/Sim_Link_Fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Every query sent while connecting carries the same status-register prefix, and the wire record
// is compared with these strings character for character.
const std::string Identity_Query = "*CLS;*ESE 57;*SRE 49;*idn?";
const std::string Version_Query = "*CLS;*ESE 57;*SRE 49;Versinfo?";
const std::string Mac_Query = "*CLS;*ESE 57;*SRE 49;MEASCFG? 1,UNITMACADDR";

// Names each path-parameterised instance after its link path.
std::string Path_Test_Name(const ::testing::TestParamInfo<Link_Path>& info) { return Path_Name(info.param); }

// The simulated instrument plus a record of what the connect changes above the link.
class Connection_Fixture : public Program_Mode {
 public:
  // Clears the connection and library records, then registers this fixture as the program mode, so
  // every mode change connect makes is recorded here. The destructor unregisters before clearing,
  // so no later test reaches a destroyed fixture.
  Connection_Fixture() {
    Connection = {};
    Remote_Libraries = {};
    Use_Program_Mode(this);
  }
  ~Connection_Fixture() override {
    Use_Program_Mode(nullptr);
    Connection = {};
    Remote_Libraries = {};
  }
  // Each override only records its call, so tests can count mode changes, firmware acceptances and
  // form updates.
  void Set_QV_Mode(int mode) override { qv_modes.push_back(mode); }
  int Operating_Mode() override { return operating_mode; }
  void Set_Operating_Mode(int mode) override { operating_mode = mode; }
  void Accept_Firmware() override { ++firmware_accepted; }
  void Update_Form() override { ++form_updates; }

  // What the remote tab sets before it connects on `path`.
  void Choose(Link_Path path, short address = Sim_Link::Address) {
    // Sets the same fields the remote tab sets before a connect; a host address is set only for
    // the VISA LAN path and is empty otherwise.
    Link.Remote_Interface = Interface_Of(path);
    Link.GPIB_Address = address;
    Link.Host_Address = path == Link_Path::Visa_Lan ? "192.168.0.20" : "";
  }
  // Attaching at the fixture's address puts this instrument there in place of the default one; the
  // copy kept here lets tests read back the options in use.
  Instrument_Options& Replace_Instrument(Instrument_Options options) {
    sim.bus.Attach(Sim_Link::Address, options);
    instrument = options;
    return instrument;
  }

  Sim_Link sim;
  Instrument_Options instrument;
  std::vector<int> qv_modes;
  // Starts at 2, which the tests read as simulation mode; a failed connect must leave it there.
  int operating_mode = 2;
  int firmware_accepted = 0;
  int form_updates = 0;
};

// ---------------------------------------------------------------- connect sequence

struct Connect_Case {
  // Names the case in test names and in printed output.
  const char* name;
  // Edits default instrument options; an empty body keeps the default instrument.
  std::function<void(Instrument_Options&)> instrument;
  Msg_Answer answer;  // to a Yes/No question, if one comes
  // Whether Connect_Instrument should report success and leave the link marked connected.
  bool connected;
  // Expected messages; "{sep}" stands for the user's decimal separator.
  std::vector<std::string> messages;
  // True when the bootloader should be launched after a Yes to the firmware question.
  bool loader_started;
};
// Test output names the case, not its bytes.
void PrintTo(const Connect_Case& c, std::ostream* out) { *out << c.name; }

// Only the first "{sep}" is replaced. An empty locale separator falls back to ".", so "10{sep}99"
// becomes "10,99" for a "," user and "10.99" for a user with no separator set.
std::string With_Separator(std::string text) {
  const std::string separator = Misc::Get_Locale_Info(platform::Locale_Decimal_Separator);
  if (const auto at = text.find("{sep}"); at != std::string::npos) text.replace(at, 5, separator.empty() ? "." : separator);
  return text;
}

// Every firmware refusal ends with this question, and that question is what offers the bootloader.
const std::string Old_Firmware_Tail =
    "\nThis version of Quorvel does not run with firmware version less than 11.00\n\n"
    "Do you want to launch the Bootloader?";

// Each case runs on all three link paths, 27 instances in all. Model checks use the whole model
// field, so a longer name is refused like another model. Firmware is compared as a double, and
// text with no number reads as 0.
const Connect_Case connect_cases[] = {
    {"CurrentFirmware", [](Instrument_Options&) {}, Msg_Answer::Yes, true, {}, false},
    {"FirmwareExactly11", [](Instrument_Options& o) { o.firmware = "11.00"; }, Msg_Answer::Yes, true, {}, false},
    {"FirmwareWithLetters", [](Instrument_Options& o) { o.firmware = " T12.01EC "; }, Msg_Answer::Yes, true, {}, false},
    {"OtherModel", [](Instrument_Options& o) { o.model = "KR2270B"; }, Msg_Answer::Yes, false,
     {"Device ID Incorrect\n\nID received: Tessaly  KR2270B"}, false},
    {"ModelOnlyStartsRight", [](Instrument_Options& o) { o.model = "KR2270CX"; }, Msg_Answer::Yes, false,
     {"Device ID Incorrect\n\nID received: Tessaly  KR2270CX"}, false},
    {"OldFirmwareLoaderAccepted", [](Instrument_Options& o) { o.firmware = "10.99"; }, Msg_Answer::Yes, false,
     {"The instrument has firmware version 10{sep}99" + Old_Firmware_Tail}, true},
    // Single precision would round this up to 11 and let it through.
    {"FirmwareJustBelow11", [](Instrument_Options& o) { o.firmware = "10.99999999"; }, Msg_Answer::No, false,
     {"The instrument has firmware version 10{sep}99999999" + Old_Firmware_Tail}, false},
    {"OldFirmwareLoaderDeclined", [](Instrument_Options& o) { o.firmware = "T9.5"; }, Msg_Answer::No, false,
     {"The instrument has firmware version 9{sep}5" + Old_Firmware_Tail}, false},
    {"FirmwareNotANumber", [](Instrument_Options& o) { o.firmware = "Beta2"; }, Msg_Answer::No, false,
     {"The instrument has firmware version 0" + Old_Firmware_Tail}, false},
};

class Connect_Test : public ::testing::TestWithParam<std::tuple<Link_Path, Connect_Case>> {
 protected:
  Connection_Fixture f;
};

// Builds the case's instrument, picks the path, queues the one answer, then connects. The answer
// stays unused when no question comes.
TEST_P(Connect_Test, ChecksIdentityAndFirmwareBeforeGoingLive) {
  const auto& [path, c] = GetParam();
  Instrument_Options options;
  c.instrument(options);
  f.Replace_Instrument(options);
  f.Choose(path);
  f.sim.ui->answers.push_back(c.answer);

  // The return value and the link flag must agree with the case.
  EXPECT_EQ(Connect_Instrument(), c.connected);
  EXPECT_EQ(Link.Instrument_Connected, c.connected);

  std::vector<std::string> expected_messages;
  // Expected texts are written with "{sep}" and localised here, because the firmware number is
  // shown in the user's decimal form.
  for (const std::string& text : c.messages) expected_messages.push_back(With_Separator(text));
  EXPECT_EQ(f.sim.Message_Texts(), expected_messages);
  // Every message the connect shows, refusal or question, carries this one title.
  for (const Recorded_Message& message : f.sim.ui->messages) EXPECT_EQ(message.title, "Remote Connection Error");
  // A depth of 0 means every busy indication the connect started was ended, on success and on
  // refusal alike.
  EXPECT_EQ(f.sim.ui->busy_depth, 0);

  // The identity fields are kept whatever the verdict.
  ASSERT_EQ(Link.Instrument_Identity.size(), 4u);
  // Field 1 of the identity reply is the model, kept even when the model is refused.
  EXPECT_EQ(Link.Instrument_Identity[1], options.model);

  if (c.connected) {
    // Only a full connect goes on to the version and MAC queries, in this order, and switches the
    // mode once with value 1.
    EXPECT_THAT(f.sim.Wire(), ElementsAre(Identity_Query, Version_Query, Mac_Query));
    EXPECT_EQ(f.qv_modes, std::vector<int>{1});
    EXPECT_EQ(f.firmware_accepted, 1);
    EXPECT_EQ(Connection.Unit_MAC_Address, "000B6B01E2A7");
    ASSERT_GE(Connection.Version_Info.size(), 4u);
    EXPECT_EQ(Connection.Version_Info[1], "KR2270C");
  } else {
    // Nothing beyond the identity query reaches the instrument, and the mode stays simulation.
    EXPECT_THAT(f.sim.Wire(), ElementsAre(Identity_Query));
    EXPECT_THAT(f.qv_modes, IsEmpty());
    EXPECT_EQ(f.firmware_accepted, 0);
    EXPECT_EQ(f.operating_mode, 2);
  }
  // A firmware refusal is recognised by its message prefix. Only that refusal updates the form,
  // once, and asks with Yes and No buttons.
  const bool old_firmware = !c.messages.empty() && c.messages[0].starts_with("The instrument has firmware");
  EXPECT_EQ(f.form_updates, old_firmware ? 1 : 0);
  if (old_firmware) { EXPECT_EQ(f.sim.ui->messages[0].buttons, Msg_Buttons::Yes_No); }
  if (c.loader_started) {
    ASSERT_EQ(f.sim.ui->started_programs.size(), 1u);
    // The loader is started from the program folder with no arguments.
    EXPECT_EQ(f.sim.ui->started_programs[0].first, platform::Program_Folder() + "/KR2270xBootloader");
    EXPECT_THAT(f.sim.ui->started_programs[0].second, IsEmpty());
  } else {
    EXPECT_THAT(f.sim.ui->started_programs, IsEmpty());
  }
}

// Instance names join the path name and the case name, for example the Gpib488 path with
// "OldFirmwareLoaderAccepted".
INSTANTIATE_TEST_SUITE_P(
    Cases, Connect_Test,
    ::testing::Combine(::testing::Values(Link_Path::Gpib488, Link_Path::Visa_Gpib, Link_Path::Visa_Lan),
                       ::testing::ValuesIn(connect_cases)),
    [](const ::testing::TestParamInfo<std::tuple<Link_Path, Connect_Case>>& info) {
      return std::string(Path_Name(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

class Connect_On_Path : public ::testing::TestWithParam<Link_Path> {
 protected:
  Connection_Fixture f;
};

INSTANTIATE_TEST_SUITE_P(Paths, Connect_On_Path,
                         ::testing::Values(Link_Path::Gpib488, Link_Path::Visa_Gpib, Link_Path::Visa_Lan),
                         Path_Test_Name);

// Only the GPIB-488 path clears the interface before connecting; both paths clear the device once.
// GPIB-488 registers the status variables, while the VISA paths instead keep an instrument session
// open.
TEST_P(Connect_On_Path, NiPathClearsTheBusFirstAndKeepsTheStatusVariablesRegistered) {
  f.Choose(GetParam());
  ASSERT_TRUE(Connect_Instrument());
  const bool gpib488 = GetParam() == Link_Path::Gpib488;
  EXPECT_EQ(f.sim.transport.interface_clears, gpib488 ? 1 : 0);
  // VISA clears the device when it opens the session.
  EXPECT_EQ(f.sim.transport.device_clears[Sim_Link::Address], 1);
  EXPECT_EQ(Gpib.Gpib_Registered, gpib488);
  EXPECT_EQ(VisaPort::Session.Instrument_Session.Is_Open(), !gpib488);
}

// A silent instrument fails after the identity query alone and no mode change is made; every busy
// indication is ended.
TEST_P(Connect_On_Path, InstrumentThatNeverAnswersLeavesSimulationMode) {
  f.sim.Instrument().Faults().never_reply = true;
  f.Choose(GetParam());
  EXPECT_FALSE(Connect_Instrument());
  EXPECT_FALSE(Link.Instrument_Connected);
  EXPECT_THAT(f.qv_modes, IsEmpty());
  EXPECT_THAT(f.sim.Wire(), ElementsAre(Identity_Query));
  EXPECT_EQ(f.sim.ui->busy_depth, 0);
  if (GetParam() == Link_Path::Gpib488) {
    // The failed identity query ends with a second interface clear and no registration.
    EXPECT_EQ(f.sim.transport.interface_clears, 2);
    EXPECT_FALSE(Gpib.Gpib_Registered);
  }
}

// Address 7 has no instrument attached; for LAN the simulated LAN instrument is moved to 7 as
// well. Nothing is sent, the message names the host or the address, and the typed address is kept.
TEST_P(Connect_On_Path, NobodyAtTheAddressFailsWithTheCarryOnMessage) {
  const bool lan = GetParam() == Link_Path::Visa_Lan;
  f.Choose(GetParam(), 7);
  if (lan) f.sim.bus.Set_Lan_Instrument_Address(7);
  const bool connected = lan ? Connect_Lan_Instrument() : Connect_Gpib_Instrument(7);
  EXPECT_FALSE(connected);
  EXPECT_FALSE(Link.Instrument_Connected);
  EXPECT_THAT(f.qv_modes, IsEmpty());
  EXPECT_TRUE(f.sim.Wire().empty());
  ASSERT_FALSE(f.sim.ui->messages.empty());
  const Recorded_Message& last = f.sim.ui->messages.back();
  EXPECT_EQ(last.text, "Unable to connect to KR2270C at address " + std::string(lan ? "192.168.0.20" : "7") +
                           ". \n\nQuorvel will continue in Simulation Mode.");
  EXPECT_EQ(last.title, lan ? "LAN Communication Error" : "GPIB Communication Error");
  EXPECT_EQ(last.icon, Msg_Icon::Error);
  EXPECT_EQ(Link.GPIB_Address, 7);
}

// After a good connect the instrument is swapped for another model. The reconnect must fail, clear
// the connected flag, and show two messages, the second with the GPIB title.
TEST(Connect, FailedReconnectDoesNotReportTheEarlierLink) {
  Connection_Fixture f;
  f.Choose(Link_Path::Gpib488);
  ASSERT_TRUE(Connect_Instrument());
  f.Replace_Instrument([] {
    Instrument_Options options;
    options.model = "KR2270B";
    return options;
  }());
  EXPECT_FALSE(Connect_Gpib_Instrument(Sim_Link::Address));
  EXPECT_FALSE(Link.Instrument_Connected);
  ASSERT_EQ(f.sim.ui->messages.size(), 2u);
  EXPECT_EQ(f.sim.ui->messages[1].title, "GPIB Communication Error");
}

// The Sockets interface returns false before any exchange or message.
TEST(Connect, SocketsInterfaceNeverConnects) {
  Connection_Fixture f;
  Link.Remote_Interface = Remote_Interface::Sockets;
  EXPECT_FALSE(Connect_Instrument());
  EXPECT_TRUE(f.sim.Wire().empty());
  EXPECT_TRUE(f.sim.ui->messages.empty());
}

TEST(Connect, ConnectedTextsNameTheInstrument) {
  Connection_Fixture f;
  f.Choose(Link_Path::Gpib488);
  ASSERT_TRUE(Connect_Instrument());
  EXPECT_EQ(Gpib_Connected_Status(), "KR2270C (Serial KR0123456) found at GPIB address 25.\n\nConnection Established.");
  EXPECT_EQ(Lan_Connected_Status("10.1.2.3"),
            "KR2270C (Serial KR0123456) found at IP address 10.1.2.3.\n\nConnection Established.");
  // The label is "A" followed by the serial number with its first two characters dropped:
  // "KR0123456" gives "A0123456". A three-character serial "K12" is taken whole and gives "AK12".
  EXPECT_EQ(Lan_Hostname_Label(), "A0123456");
  // The label of a short serial number does not run off its start.
  Link.Instrument_Identity[2] = "K12";
  EXPECT_EQ(Lan_Hostname_Label(), "AK12");
}

struct Firmware_Case {
  const char* field;
  double number;
};
void PrintTo(const Firmware_Case& c, std::ostream* out) { *out << '"' << c.field << '"'; }

class Firmware_Number : public ::testing::TestWithParam<Firmware_Case> {};

// Spaces and the letters T, E and C are dropped before the leading number is read. Trailing text
// is ignored, and text that yields no finite number, "nan" and "inf" included, reads as 0.
TEST_P(Firmware_Number, DropsTheLettersTECAndReadsTheLeadingNumber) {
  EXPECT_DOUBLE_EQ(Firmware_Version_Number(GetParam().field), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Fields, Firmware_Number,
                         ::testing::Values(Firmware_Case{"11.20", 11.2}, Firmware_Case{"11.00", 11.0},
                                           Firmware_Case{"10.99", 10.99}, Firmware_Case{"10.99999999", 10.99999999},
                                           Firmware_Case{" T11.5 ", 11.5}, Firmware_Case{"C E T 12.1", 12.1},
                                           Firmware_Case{"11.20 build 7", 11.2}, Firmware_Case{"Beta2", 0.0},
                                           Firmware_Case{"", 0.0}, Firmware_Case{"nan", 0.0},
                                           Firmware_Case{"inf", 0.0}),
    [](const auto& info) { return Case_Name(info.param.field); });

// ---------------------------------------------------------------- calibration warning

struct Calibration_Case {
  bool band_2g4;
  bool band_5g;
  bool suppressed;
  // The band phrase expected in the message; a null value means no warning at all.
  const char* band;  // nullptr: no warning
};
void PrintTo(const Calibration_Case& c, std::ostream* out) { *out << "2.4 GHz " << c.band_2g4 << ", 5 GHz " << c.band_5g << ", suppressed " << c.suppressed; }

class Calibration_Warning : public ::testing::TestWithParam<Calibration_Case> {};

// The message names the flagged bands, one or both; suppression silences it even when both bands
// are flagged.
TEST_P(Calibration_Warning, NamesTheUncalibratedBands) {
  Connection_Fixture f;
  Connection.Not_Calibrated_2G4_40MHz = GetParam().band_2g4;
  Connection.Not_Calibrated_5G_40MHz = GetParam().band_5g;
  Warn_If_Not_Calibrated(GetParam().suppressed);
  if (!GetParam().band) {
    EXPECT_TRUE(f.sim.ui->messages.empty());
    return;
  }
  ASSERT_EQ(f.sim.ui->messages.size(), 1u);
  EXPECT_EQ(f.sim.ui->messages[0].text, std::string("This instrument has not been calibrated for\n802.11n 40 MHz channel "
                                                    "measurements\nin the ") +
                                            GetParam().band + "\n\nThese measurements are unwarranted.");
  EXPECT_EQ(f.sim.ui->messages[0].title, "Calibration Warning");
}

INSTANTIATE_TEST_SUITE_P(Flags, Calibration_Warning,
                         ::testing::Values(Calibration_Case{false, false, false, nullptr},
                                           Calibration_Case{true, false, false, "2.4 GHz band."},
                                           Calibration_Case{false, true, false, "5 GHz band."},
                                           Calibration_Case{true, true, false, "2.4 GHz or 5 GHz bands."},
                                           Calibration_Case{true, true, true, nullptr}),
                         [](const auto& info) {
                           const auto& c = info.param;
                           return Case_Name(c.band_2g4 ? "2G4" : "no_2G4", c.band_5g ? "5G" : "no_5G",
                                            c.suppressed ? "suppressed" : "shown");
                         });

// ---------------------------------------------------------------- scans

class Scan_On_Path : public ::testing::TestWithParam<Link_Path> {
 protected:
  // Adds an older model at 7 and another maker's instrument at 12 to the default instrument at the
  // fixture's address, so a scan meets all three kinds.
  void SetUp() override {
    f.Choose(GetParam());
    Instrument_Options older;
    older.model = "KR2270B";
    older.serial = "KR0000007";
    f.sim.bus.Attach(7, older);
    Instrument_Options stranger;
    stranger.maker = "Other";
    stranger.model = "DMM4050";
    stranger.serial = "X12";
    f.sim.bus.Attach(12, stranger);
  }
  Connection_Fixture f;
  // Starts non-empty, so each test also shows that the scan replaces the list rather than
  // appending to it.
  std::vector<std::string> list{"stale entry"};
};

INSTANTIATE_TEST_SUITE_P(Paths, Scan_On_Path, ::testing::Values(Link_Path::Gpib488, Link_Path::Visa_Gpib),
                         Path_Test_Name);

// Both KR2270 units are listed in address order and the other maker is left out, yet each of the
// three addresses gets exactly one identity query and one device clear. The query has the status
// prefix only on the GPIB-488 path.
TEST_P(Scan_On_Path, ListsEveryKR2270ByAddressAndLeavesOtherInstrumentsOut) {
  EXPECT_TRUE(Scan_For_Instruments(list));
  EXPECT_THAT(list, ElementsAre("KR0000007   Address: 7", "KR0123456   Address: 25"));
  EXPECT_TRUE(f.sim.ui->messages.empty());
  EXPECT_EQ(f.sim.ui->busy_depth, 0);
  const std::string query = GetParam() == Link_Path::Gpib488 ? "*CLS;*ESE 57;*SRE 49;*IDN?" : "*IDN?";
  for (int address : {7, 12, 25}) {
    SCOPED_TRACE(address);
    EXPECT_THAT(f.sim.bus.At(address)->Received(), ElementsAre(query));
    EXPECT_EQ(f.sim.transport.device_clears[address], 1);
  }
  if (GetParam() == Link_Path::Gpib488) {
    EXPECT_EQ(f.sim.transport.interface_clears, 1);
    // The scan settles 100 ms after each device clear.
    EXPECT_GE(f.sim.ui->slept_ms, 300);
    EXPECT_EQ(Gpib.Gpib_Status, gpib::CMPL);
  }
  // The list feeds the address box with the two characters after "Address: ".
  EXPECT_EQ(Address_From_List_Item(list[0]), "7");
  EXPECT_EQ(Address_From_List_Item(list[1]), "25");
}

TEST_P(Scan_On_Path, EmptyBusSaysSo) {
  // With all three addresses empty the scan returns false, leaves the list empty, and shows one
  // message.
  for (int address : {7, 12, Sim_Link::Address}) f.sim.bus.Detach(address);
  EXPECT_FALSE(Scan_For_Instruments(list));
  EXPECT_THAT(list, IsEmpty());
  ASSERT_EQ(f.sim.ui->messages.size(), 1u);
  EXPECT_EQ(f.sim.ui->messages[0].text, "Scan completed with no instruments found");
  EXPECT_EQ(f.sim.ui->messages[0].title, "GPIB Scan");
}

// The bus error at address 7 ends the scan before any query goes out, and the status is left at
// completed.
TEST(Scan, BusErrorEndsTheScanWithAHint) {
  Connection_Fixture f;
  f.Choose(Link_Path::Gpib488);
  Instrument_Options broken;
  broken.faults.bus_error = true;
  f.sim.bus.Attach(7, broken);
  std::vector<std::string> list;
  EXPECT_FALSE(Scan_GPIB_Instruments(list));
  ASSERT_FALSE(f.sim.ui->messages.empty());
  EXPECT_EQ(f.sim.ui->messages[0].text, "Please check if there are any instruments on the GPIB Bus.");
  EXPECT_EQ(f.sim.ui->messages[0].title, "GPIB Bus error");
  // The instrument after the faulty one is never asked.
  EXPECT_TRUE(f.sim.Wire().empty());
  EXPECT_EQ(Gpib.Gpib_Status, gpib::CMPL);
}

// LAN has no bus to walk, so the list is emptied and the scan returns false with no message and no
// traffic.
TEST(Scan, LanInterfaceHasNoBusToScan) {
  Connection_Fixture f;
  f.Choose(Link_Path::Visa_Lan);
  std::vector<std::string> list{"old"};
  EXPECT_FALSE(Scan_For_Instruments(list));
  EXPECT_THAT(list, IsEmpty());
  EXPECT_TRUE(f.sim.ui->messages.empty());
  EXPECT_TRUE(f.sim.Wire().empty());
}

TEST(Scan, ListItemsWithoutAnAddressGiveNothing) {
  EXPECT_EQ(Address_From_List_Item("KR0123456"), "");
  EXPECT_EQ(Address_From_List_Item("KR0123456   Address: "), "");
  // Only the two characters after "Address: " are taken, so "301" yields "30".
  EXPECT_EQ(Address_From_List_Item("KR0123456   Address: 301"), "30");
}

// ---------------------------------------------------------------- what the user typed

struct Ip_Case {
  const char* text;
  bool subnet_mask;
  bool valid;
};
void PrintTo(const Ip_Case& c, std::ostream* out) { *out << '"' << c.text << '"' << (c.subnet_mask ? " as mask" : ""); }

class Ip_Address_Check : public ::testing::TestWithParam<Ip_Case> {};

// Addresses need exactly four dot-separated decimal bytes without padding or spaces. The first
// byte must lie between 1 and 223 and must not be 127, and the last byte must be neither 0 nor
// 255. Masks accept any byte value from 0 to 255 in any position.
TEST_P(Ip_Address_Check, AcceptsOnlyUsableDottedAddresses) {
  EXPECT_EQ(IsValid_LAN_IP_Address(GetParam().text, GetParam().subnet_mask), GetParam().valid) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Ip_Address_Check,
    ::testing::Values(Ip_Case{"10.255.0.1", false, true}, Ip_Case{"192.168.0.20", false, true},
                      Ip_Case{"223.1.1.1", false, true}, Ip_Case{"0.1.2.3", false, false},
                      Ip_Case{"127.0.0.1", false, false}, Ip_Case{"224.0.0.1", false, false},
                      Ip_Case{"255.255.255.1", false, false}, Ip_Case{"10.0.0.0", false, false},
                      Ip_Case{"10.0.0.255", false, false}, Ip_Case{"10.0.0", false, false},
                      Ip_Case{"10.0.0.256", false, false}, Ip_Case{"10.0.0.1.5", false, false},
                      Ip_Case{"10..0.1", false, false}, Ip_Case{"10.0.0.-1", false, false},
                      Ip_Case{"10.0.0.1 ", false, false}, Ip_Case{"a.b.c.d", false, false},
                      Ip_Case{"", false, false}, Ip_Case{"10.0.0.0001", false, false},
                      // Masks may start and end with any byte.
                      Ip_Case{"255.255.255.0", true, true}, Ip_Case{"0.0.0.0", true, true},
                      Ip_Case{"255.255.255.256", true, false}, Ip_Case{"255.255.0", true, false}),
    [](const auto& info) { return Case_Name(info.param.subnet_mask ? "mask" : "address", info.param.text); });

struct Host_Case {
  const char* text;
  bool valid;
};
void PrintTo(const Host_Case& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class Host_Name_Check : public ::testing::TestWithParam<Host_Case> {};

// Accepted only as uppercase "A0" followed by exactly six digits, eight characters in all.
TEST_P(Host_Name_Check, AcceptsA0AndSixDigits) {
  EXPECT_EQ(IsValid_Hostname(GetParam().text), GetParam().valid) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, Host_Name_Check,
                         ::testing::Values(Host_Case{"A0123456", true}, Host_Case{"A0000000", true},
                                           Host_Case{"A1234567", false}, Host_Case{"a0123456", false},
                                           Host_Case{"A012345", false}, Host_Case{"A01234567", false},
                                           Host_Case{"A012345X", false}, Host_Case{"A0 12345", false},
                                           Host_Case{"", false}),
    [](const auto& info) { return Case_Name(info.param.text); });

struct Address_Entry_Case {
  const char* text;
  Entry_Check check;
  short address;            // when valid
  const char* message;      // nullptr: none
  const char* title;
};
void PrintTo(const Address_Entry_Case& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class Gpib_Address_Entry : public ::testing::TestWithParam<Address_Entry_Case> {};

// Empty text is reported as missing and out-of-range or non-integer text as invalid, each with its
// own message and title. Only 1 to 30 yields an address; nothing is ever sent.
TEST_P(Gpib_Address_Entry, OnlyAddressesOneToThirtyReachTheInstrument) {
  Connection_Fixture f;
  short address = -1;
  EXPECT_EQ(Check_Gpib_Address_Entry(GetParam().text, address), GetParam().check);
  if (GetParam().check == Entry_Check::Valid) { EXPECT_EQ(address, GetParam().address); }
  if (GetParam().message) {
    ASSERT_EQ(f.sim.ui->messages.size(), 1u);
    EXPECT_EQ(f.sim.ui->messages[0].text, GetParam().message);
    EXPECT_EQ(f.sim.ui->messages[0].title, GetParam().title);
  } else {
    EXPECT_TRUE(f.sim.ui->messages.empty());
  }
  EXPECT_TRUE(f.sim.Wire().empty());
}

constexpr const char* Range_Message = "GPIB address must be between 1 and 30 inclusive.";

INSTANTIATE_TEST_SUITE_P(
    Texts, Gpib_Address_Entry,
    ::testing::Values(Address_Entry_Case{"", Entry_Check::Missing, 0, "No GPIB Address entered.", "GPIB Connection"},
                      Address_Entry_Case{"0", Entry_Check::Invalid, 0, Range_Message, "GPIB Address Error"},
                      Address_Entry_Case{"31", Entry_Check::Invalid, 0, Range_Message, "GPIB Address Error"},
                      Address_Entry_Case{"2.5", Entry_Check::Invalid, 0, Range_Message, "GPIB Address Error"},
                      Address_Entry_Case{"x", Entry_Check::Invalid, 0, Range_Message, "GPIB Address Error"},
                      Address_Entry_Case{"1", Entry_Check::Valid, 1, nullptr, nullptr},
                      Address_Entry_Case{"30", Entry_Check::Valid, 30, nullptr, nullptr}),
    [](const auto& info) { return Case_Name("address", info.param.text); });

// The invalid text is still stored as the host address, and a valid hostname or IP address
// replaces it. Empty text shows a message but is not stored.
TEST(Host_Entry, InvalidHostIsRefusedButRemembered) {
  Connection_Fixture f;
  EXPECT_EQ(Check_Host_Entry(""), Entry_Check::Missing);
  EXPECT_EQ(Check_Host_Entry("lab-kr2270"), Entry_Check::Invalid);
  EXPECT_EQ(Link.Host_Address, "lab-kr2270");
  EXPECT_EQ(Check_Host_Entry("A0123456"), Entry_Check::Valid);
  EXPECT_EQ(Check_Host_Entry("10.1.2.3"), Entry_Check::Valid);
  EXPECT_EQ(Link.Host_Address, "10.1.2.3");
  ASSERT_EQ(f.sim.ui->messages.size(), 2u);
  EXPECT_EQ(f.sim.ui->messages[0].text, "No IP Address or Hostname entered.");
  EXPECT_EQ(f.sim.ui->messages[0].title, "Ethernet Connection");
  EXPECT_EQ(f.sim.ui->messages[1].text, "The IP Address or Hostname is invalid.\nPlease correct this before proceeding.");
  EXPECT_EQ(f.sim.ui->messages[1].title, "Connect (LAN)");
  EXPECT_EQ(f.sim.ui->messages[1].icon, Msg_Icon::Error);
}

TEST(Host_History, EleventhHostPushesTheOldestOutAndRepeatsStayPut) {
  std::vector<std::string> history;
  for (int i = 1; i <= 10; ++i) Remember_Host(history, "10.0.0." + std::to_string(i));
  Remember_Host(history, "10.0.0.5");
  ASSERT_EQ(history.size(), 10u);
  EXPECT_EQ(history.front(), "10.0.0.10");
  Remember_Host(history, "A0123456");
  ASSERT_EQ(history.size(), 10u);
  EXPECT_EQ(history.front(), "A0123456");
  EXPECT_EQ(history.back(), "10.0.0.2");
  // Exact matches only: another spelling is another entry.
  Remember_Host(history, "a0123456");
  EXPECT_EQ(history.front(), "a0123456");
}

// ---------------------------------------------------------------- disconnect

struct Disconnect_Case {
  const char* name;
  bool test_idle;
  int operating_mode;
  bool clears_instrument;
};
void PrintTo(const Disconnect_Case& c, std::ostream* out) { *out << c.name; }

class Disconnect_Gpib : public ::testing::TestWithParam<Disconnect_Case> {};

// Connects on GPIB-488 and clears the records, so only the disconnect's own traffic is checked.
// Every case unregisters. The device clear, "*CLS" and one serial poll come only when a test is
// running in operating mode 1.
TEST_P(Disconnect_Gpib, ClearsARunningExchangeAndUnregisters) {
  Connection_Fixture f;
  f.Choose(Link_Path::Gpib488);
  ASSERT_TRUE(Connect_Instrument());
  f.sim.Clear_Wire();
  f.sim.transport.device_clears.clear();
  f.sim.transport.serial_polls.clear();
  ::Run.Test_Idle = GetParam().test_idle;
  f.operating_mode = GetParam().operating_mode;

  Disconnect_Instrument();
  EXPECT_FALSE(Gpib.Gpib_Registered);
  EXPECT_TRUE(f.sim.ui->messages.empty());
  if (GetParam().clears_instrument) {
    EXPECT_EQ(f.sim.transport.device_clears[Sim_Link::Address], 1);
    EXPECT_THAT(f.sim.Wire(), ElementsAre("*CLS"));
    EXPECT_EQ(f.sim.transport.serial_polls[Sim_Link::Address], 1);
  } else {
    EXPECT_EQ(f.sim.transport.device_clears[Sim_Link::Address], 0);
    EXPECT_TRUE(f.sim.Wire().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(States, Disconnect_Gpib,
                         ::testing::Values(Disconnect_Case{"IdleLive", true, 1, false},
                                           Disconnect_Case{"RunningLive", false, 1, true},
                                           Disconnect_Case{"RunningSimulation", false, 2, false}),
                         [](const ::testing::TestParamInfo<Disconnect_Case>& info) { return info.param.name; });

// On both VISA paths, disconnecting closes the instrument, interface and resource manager sessions
// and resets the session address to 0.
TEST(Disconnect, VisaClosesEverySession) {
  for (Link_Path path : {Link_Path::Visa_Gpib, Link_Path::Visa_Lan}) {
    SCOPED_TRACE(Path_Name(path));
    Connection_Fixture f;
    f.Choose(path);
    ASSERT_TRUE(Connect_Instrument());
    Disconnect_Instrument();
    EXPECT_FALSE(VisaPort::Session.Instrument_Session.Is_Open());
    EXPECT_FALSE(VisaPort::Session.Interface_Session.Is_Open());
    EXPECT_FALSE(VisaPort::Session.Resource_Manager.Is_Open());
    EXPECT_EQ(VisaPort::Session.Session_Address, 0);
  }
}

// ---------------------------------------------------------------- automatic serial polling

struct Autopoll_Case {
  const char* name;
  bool vendor_known;
  Msg_Answer answer;
  int autopoll_after;
  bool questioned;
};
void PrintTo(const Autopoll_Case& c, std::ostream* out) { *out << c.name; }

class Visa_Protocol_Choice : public ::testing::TestWithParam<Autopoll_Case> {};

// With a known GPIB vendor the user is asked, and Yes switches board autopolling to 0. Without a
// known vendor nothing is asked and autopolling stays 1. The resource manager is opened either
// way.
TEST_P(Visa_Protocol_Choice, OffersToSwitchAutomaticSerialPollingOffUntilExit) {
  Connection_Fixture f;
  f.Choose(Link_Path::Visa_Gpib);
  Remote_Libraries.GPIB_Vendor_Known = GetParam().vendor_known;
  f.sim.ui->answers.push_back(GetParam().answer);

  Gpib_Visa_Protocol_Chosen();
  // Board settings are no exchange with the instrument: no wrong-protocol warning.
  ASSERT_EQ(f.sim.ui->messages.size(), GetParam().questioned ? 1u : 0u);
  if (GetParam().questioned) {
    EXPECT_EQ(f.sim.ui->messages[0].title, "Visa Remote Protocol");
    EXPECT_EQ(f.sim.ui->messages[0].buttons, Msg_Buttons::Yes_No);
    EXPECT_THAT(f.sim.ui->messages[0].text, ::testing::StartsWith("Warning: Automatic serial polling is enabled"));
  }
  EXPECT_TRUE(VisaPort::Session.Resource_Manager.Is_Open());

  // The interface is switched to GPIB so the board setting can be read through GpibPort. After the
  // restore it reads 1 again and the switched-off flag is cleared, whichever answer was given.
  Link.Remote_Interface = Remote_Interface::Gpib;
  int autopoll = -1;
  ASSERT_TRUE(GpibPort::Gpib_Ask(0, gpib::IbcAUTOPOLL, autopoll));
  EXPECT_EQ(autopoll, GetParam().autopoll_after);
  Restore_Automatic_Serial_Polling();
  ASSERT_TRUE(GpibPort::Gpib_Ask(0, gpib::IbcAUTOPOLL, autopoll));
  EXPECT_EQ(autopoll, 1);
  EXPECT_FALSE(Connection.Autopoll_Switched_Off);
}

INSTANTIATE_TEST_SUITE_P(Answers, Visa_Protocol_Choice,
                         ::testing::Values(Autopoll_Case{"KnownVendorYes", true, Msg_Answer::Yes, 0, true},
                                           Autopoll_Case{"KnownVendorNo", true, Msg_Answer::No, 1, true},
                                           Autopoll_Case{"UnknownVendor", false, Msg_Answer::Yes, 1, false}),
                         [](const ::testing::TestParamInfo<Autopoll_Case>& info) { return info.param.name; });

}  // namespace
