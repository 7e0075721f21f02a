// The full read-back, the re-read of changed settings, held-back edits and the
// remote status, against the simulated instrument on the real command layer.
#include "config/Globals.h"
#include "config/KR2270CSettings.h"
#include "config/Settings_Display.h"
#include "config/Settings_Sync.h"
#include "link/Connection.h"
#include "link/GPIB_utils.h"
#include "link/Measurement_Status_Check.h"
#include "link/GpibPort.h"
#include "link/Library_Checks.h"
#include "link/Link_State.h"
#include "tests/config/Config_Fixture.h"
#include "tests/support/Case_Name.h"
#include "tests/support/Recording_Settings_Display.h"
#include "tests/support/Sim_Link_Fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The two status preambles differ only in the SRE value: 49 for queries and 48 for commands.
const std::string Query_Prefix = "*CLS;*ESE 57;*SRE 49;";
const std::string Command_Prefix = "*CLS;*ESE 57;*SRE 48;";

// The instrument's received messages without their status preambles.
std::vector<std::string> Stripped(const std::vector<std::string>& wire) {
  // Each message is taken by value so the preamble can be erased from the copy. A message starts
  // with at most one preamble, so at most one of the two erases applies.
  std::vector<std::string> out;
  for (std::string message : wire) {
    for (const std::string& prefix : {Query_Prefix, Command_Prefix})
      if (message.rfind(prefix, 0) == 0) message.erase(0, prefix.size());
    // The VISA path's completion check of every command.
    if (message != "*ESR?") out.push_back(message);
  }
  // Lone "*ESR?" polls are dropped, so the expected lists read the same on the GPIB and VISA
  // paths.
  return out;
}

// There is one RDRANGES query per channel of the current table, stopping at whichever is shorter,
// Channel_Count or the table. For example, 14 channels give 14 queries.
std::vector<std::string> Range_Queries() {
  std::vector<std::string> out;
  const auto& table = Globals::Tables().Channel_Tables[Test_Config.Channel_Table_Index];
  for (int i = 0; i < Test_Config.Channel_Count && i < static_cast<int>(table.size()); ++i)
    out.push_back("MEASCFG? 1,RDRANGES," + std::to_string(table[i].Channel));
  return out;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// Every query of the read-back, in order, for an 802.11a/b/g standard in network
// test mode with the firmware accepted and the DSSS filter fitted.
std::vector<std::string> Expected_Read_Back() {
  // Order matters because the test compares position by position. The LAN queries come first, then
  // the standard, then the channel and frame settings.
  std::vector<std::string> q = {
      "SYSCFG? LAN,MODE", "SYSCFG? LAN", "SYSCFG? LAN,ADDR",
      "MEASCFG? 1,WLANSTD",
      "MEASCFG? 1,CHANNELNUM", "MEASCFG? 1,FRAMETYPE", "MEASCFG? 1,TXRATE",
      "MEASCFG? 1,TESTMODE", "MEASCFG? 1,MODE", "MEASCFG? 1,TXPWR", "MEASCFG? 1,PREAMBLE",
      "MEASCFG? 1,PKTTYPE", "MEASCFG? 1,PKTLEN", "MEASCFG? 1,PAYLOAD", "MEASCFG? 1,BEACONINT",
      "MEASCFG? 1,DRVCFG", "MEASCFG? 1,COUNTRY,STATE", "MEASCFG? 1,COUNTRY,REGION",
      "MEASCFG? 1,COUNTRY,2PT4GHZ", "MEASCFG? 1,COUNTRY,5GHZB1", "MEASCFG? 1,COUNTRY,5GHZB2",
      "MEASCFG? 1,COUNTRY,5GHZB3",
      "MEASCFG? 1,PERPKTS", "MEASCFG? 1,DUTPWR", "MEASCFG? 1,TRGSRC"};
  Append(q, Range_Queries());
  // The instrument starts in automatic range, whose mode follows.
  Append(q, {"MEASCFG? 1,RANGE", "MEASCFG? 1,AUTORNGMODE"});
  Append(q, {"MEASCFG? 1,GATE,1", "MEASCFG? 1,GATE,2", "MEASCFG? 1,PRETRG", "MEASCFG? 1,PROFCAP,POWER",
             "MEASCFG? 1,NUMMEAS", "MEASCFG? 1,RFOPT"});
  // A KR2270C's optimisation mode selects its ranges, so they are read again.
  Append(q, Range_Queries());
  Append(q, {"MEASCFG? 1,SIGGEN,MODE", "MEASCFG? 1,DITHER", "MEASCFG? 1,OBWPCT", "MEASCFG? 1,PDPCT",
             "MEASCFG? 1,DUTIP", "MEASCFG? 1,IPPARMS", "MEASCFG? 1,NWTYPE", "MEASCFG? 1,OPERRATESET",
             "MEASCFG? 1,IPPROP", "MEASCFG? 1,PATHSTATE", "MEASCFG? 1,TXINTERVAL", "MEASCFG? 1,IFINTERVAL",
             "MEASCFG? 1,PlINTERVAL",
             "MEASCFG? 1,SMLIM,2", "MEASCFG? 1,SMLIM,3", "MEASCFG? 1,SMLIM,4", "MEASCFG? 1,SMLIM,5",
             "MEASCFG? 1,SMSEL",
             "MEASCFG? 1,PATHTBL,TX", "MEASCFG? 1,PATHTBL,RX", "SYSCFG? REF", "MEASCFG? 1,RADIOSEL",
             "MEASCFG? 1,MACADDR", "MEASCFG? 1,NWSSID", "MEASCFG? 1,STATUS", "MEASCFG? 1,EVMCFG,TRACKING",
             "MEASCFG? 1,SFMASK", "*TST?",
             "MEASCFG? 1,EVMCFG,FILTER", "MEASCFG? 1,EVMCFG,BT", "MEASCFG? 1,EVMCFG,ALPHA",
             "MEASCFG? 1,EVMCFG,CHIPCLK", "MEASCFG? 1,EVMCFG,SYMCLK", "MEASCFG? 1,EVMCFG,EVMCHIP",
             "MEASCFG? 1,EVMCFG,EVMSYM", "MEASCFG? 1,EVMCFG,MODE", "MEASCFG? 1,EVMCFG,CHANEST",
             "MEASCFG? 1,EVMCFG,EVMDSSS"});
  // The range queries appear twice in the result: once after TRGSRC and again after RFOPT.
  return q;
}

class Settings_Sync_Test : public Config_Test {
 protected:
  // The reference tables are loaded because Range_Queries and the read-back both index
  // Globals::Tables().
  void SetUp() override {
    Config_Test::SetUp();
    Globals::Init_Reference_Tables();
  }
  // Connected to a KR2270C whose firmware passed, with the measurement status read
  // the way the test cycle installs it.
  void Connect(Link_Path path) {
    sim.Connect(path);
    Link.Instrument_Identity = {"Tessaly", "KR2270C", "KR0123456", "11.20"};
    App.Firmware_Accepted = true;
    App.Operating_Mode = 1;
    Use_Measurement_Status_Check(&status_check);
  }
  // Reads the status as the test cycle does; what it applies does not matter here.
  class Status_Query : public Measurement_Status_Check {
   public:
    // The reply and the last-read index are discarded. Only the query itself matters, so that it
    // appears in the wire log where the test cycle would put it.
    void Read_Meas_Status() override {
      std::vector<std::string> reply;
      int last = 0;
      GPIB_utils::Query_Instrument(0, Link.GPIB_Address, "MEASCFG? 1,STATUS", reply, last,
                                   std::chrono::seconds(20), GPIB_utils::Mode_Read_At_Once);
    }
  };
  void TearDown() override {
    // Connection and library state are globals, so they are reset here or the next test would
    // inherit a connection.
    Connection = Connection_State{};
    Remote_Libraries = Remote_Library_State{};
    Config_Test::TearDown();
  }

  // Every message the simulated instrument receives is logged in sim and read back through
  // sim.Wire().
  Sim_Link sim;
  Status_Query status_check;
  // Records which window updates the sync code requests, along with the remote status text and any
  // edits confirmed or refused.
  Recording_Settings_Display windows;
};

class Read_Back_Order_Test : public Settings_Sync_Test, public ::testing::WithParamInterface<Link_Path> {};

TEST_P(Read_Back_Order_Test, AsksEverySettingInTheInstrumentsOrder) {
  Connect(GetParam());
  // One call performs the whole read-back. The wire is inspected only after it returns.
  Settings_Sync::Request_All_Settings();

  const std::vector<std::string> wire = Stripped(sim.Wire());
  const std::vector<std::string> expected = Expected_Read_Back();
  // Only the prefix is compared exactly. The first mismatch stops the test and reports its index.
  ASSERT_GE(wire.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(wire[i], expected[i]) << "query " << i << " of the read-back";
  // Only the error lists may follow: the window opens when errors are waiting.
  for (std::size_t i = expected.size(); i < wire.size(); ++i)
    EXPECT_NE(wire[i].find("ERR"), std::string::npos) << wire[i];

  // Both window updates must be requested and the requesting flag cleared once the read-back ends.
  EXPECT_TRUE(windows.Requested("Fill_Channel_And_Window_Lists"));
  EXPECT_TRUE(windows.Requested("Update_Graphs"));
  EXPECT_FALSE(App.Requesting_Settings);
}

// Two paths are run. The "*ESR?" stripping makes the VISA LAN log comparable with GPIB.
INSTANTIATE_TEST_SUITE_P(Paths, Read_Back_Order_Test, ::testing::Values(Link_Path::Gpib488, Link_Path::Visa_Lan),
    [](const auto& info) { return std::string(Path_Name(info.param)); });

TEST_F(Settings_Sync_Test, WithoutALinkSendsNothingAndClearsHeldEdits) {
  // Held edits are set up with no Connect call, so the sync runs without a link.
  Test_Config.Pending_Channel = true;
  Test_Config.Pending_Gate2 = true;
  Test_Config.Pending_OBW_Percentage = true;
  Test_Config.Pending_CCDF_Percentage = true;
  Test_Config.Spectral_Mask_Selection = 4;

  // With no link, only Setup_Spectral_Masks is requested, and the mask selection is reset to 1.
  Settings_Sync::Request_All_Settings();

  EXPECT_TRUE(sim.Wire().empty());
  EXPECT_EQ(windows.requests, std::vector<std::string>{"Setup_Spectral_Masks"});
  EXPECT_EQ(Test_Config.Spectral_Mask_Selection, 1);
  EXPECT_FALSE(Test_Config.Pending_Channel);
  EXPECT_FALSE(Test_Config.Pending_Gate2);
  // The percentage dialogs keep theirs.
  EXPECT_TRUE(Test_Config.Pending_OBW_Percentage);
  EXPECT_TRUE(Test_Config.Pending_CCDF_Percentage);
}

// The display of a panel whose instrument fails once the lists are filled, as the
// panel's own list fill may go to the wire.
class Display_Failing_After_Lists : public Recording_Settings_Display {
 public:
  // Holds a reference to the simulator's fault flag, so the simulator must outlive this display.
  explicit Display_Failing_After_Lists(bool& fault) : fault_(fault) {}
  void Fill_Channel_And_Window_Lists() override {
    Recording_Settings_Display::Fill_Channel_And_Window_Lists();
    // The base fill is recorded first and only then is the fault raised, so the lists are filled
    // on a working bus.
    fault_ = true;
  }

 private:
  bool& fault_;
};

TEST_F(Settings_Sync_Test, BusErrorMidwayStopsTheQueriesButTheWindowsAreStillLaidOut) {
  Connect(Link_Path::Gpib488);
  // A held edit that must be cleared even though the read-back is cut short.
  Test_Config.Pending_Payload = true;
  // The instrument goes off the bus once the lists are filled.
  Display_Failing_After_Lists windows_then_off_the_bus{sim.Instrument().Faults().bus_error};

  Settings_Sync::Request_All_Settings();

  const std::vector<std::string> wire = Stripped(sim.Wire());
  ASSERT_FALSE(wire.empty());
  // The read-back stops at the TXRATE query, the last one sent before the failure.
  EXPECT_EQ(wire.back(), "MEASCFG? 1,TXRATE");
  EXPECT_TRUE(windows_then_off_the_bus.Requested("Update_Graphs"));
  EXPECT_FALSE(Test_Config.Pending_Payload);
  EXPECT_FALSE(App.Requesting_Settings);
}

TEST_F(Settings_Sync_Test, InstrumentThatStopsAnsweringEndsTheRefreshWithoutHanging) {
  Connect(Link_Path::Visa_Lan);
  // The record is copied so the test can show that no value changed when the instrument went
  // silent.
  const Test_Configuration before = Test_Config;
  Display_Failing_After_Lists windows_then_silence{sim.Instrument().Faults().never_reply};

  Settings_Sync::Request_All_Settings();

  // The record keeps its old values because no replies arrived, and Update_Graphs is still
  // requested.
  EXPECT_EQ(Test_Config.Power_Level, before.Power_Level);
  EXPECT_EQ(Test_Config.Packet_Length, before.Packet_Length);
  EXPECT_TRUE(windows_then_silence.Requested("Update_Graphs"));
}

struct Change_Case {
  // Ten flag characters, one per group of settings the instrument may report as changed.
  const char* flags;
  std::vector<std::string> rereads;
};

class Config_Change_Test : public Settings_Sync_Test, public ::testing::WithParamInterface<Change_Case> {};

TEST_P(Config_Change_Test, RereadsOnlyWhatTheInstrumentChanged) {
  Connect(Link_Path::Visa_Lan);
  // Fixes the CFGCHG reply so each case controls which groups look changed.
  ASSERT_TRUE(sim.Instrument().Force_Setting("CFGCHG", {GetParam().flags}));

  Settings_Sync::Check_Config_Changes();

  // The change query is sent with a space after "1,". With all flags at 0 it is the only message.
  std::vector<std::string> expected = {"MEASCFG? 1, CFGCHG"};
  Append(expected, GetParam().rereads);
  EXPECT_EQ(Stripped(sim.Wire()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, Config_Change_Test,
    ::testing::Values(Change_Case{"0000000000", {}}, Change_Case{"0000000001", {"MEASCFG? 1,FRAMETYPE"}},
                      Change_Case{"1010010000",
                                  {"MEASCFG? 1,PKTLEN", "MEASCFG? 1,TXRATE", "MEASCFG? 1,NCONFIG,TXRATE",
                                   "MEASCFG? 1,PREAMBLE", "MEASCFG? 1,NCONFIG,PREAMBLE"}}),
    [](const auto& info) { return Case_Name("flags", info.param.flags); });

TEST_F(Settings_Sync_Test, HeldEditsGoOutInOrderAndAnInvalidOneStopsTheTest) {
  Connect(Link_Path::Visa_Lan);
  Test_Config.Pending_Packet_Length = true;
  Test_Config.Pending_Dither = true;
  // Dither and gate are held with valid values. Packet length is marked as refused by the display.
  Test_Config.Dither_Mode = "ON";
  Test_Config.Pending_Gate1 = true;
  Test_Config.Gate1_Start = 0.01f;
  Test_Config.Gate1_Stop = 0.05f;
  windows.refused_edits = {&Test_Configuration::Pending_Packet_Length};

  // True means the test may go on even though one held edit was refused.
  EXPECT_TRUE(Settings_Sync::Apply_Pending_Edits());

  // Only the box of the length was asked.
  EXPECT_EQ(windows.confirmed_edits.size(), 1u);
  EXPECT_TRUE(windows.confirmed_edits[0] == &Test_Configuration::Pending_Packet_Length);
  // The refused length keeps its flag and sends nothing. The other two are cleared once sent.
  EXPECT_TRUE(Test_Config.Pending_Packet_Length);  // stays until the value is valid
  EXPECT_FALSE(Test_Config.Pending_Dither);
  EXPECT_FALSE(Test_Config.Pending_Gate1);
  const std::vector<std::string> wire = Stripped(sim.Wire());
  // Exactly three messages: the dither command with ";*OPC", the dither read-back, and the gate
  // command, whose numbers are not pinned.
  ASSERT_EQ(wire.size(), 3u) << ::testing::PrintToString(wire);
  EXPECT_EQ(wire[0], "MEASCFG 1,DITHER,ON;*OPC");
  EXPECT_EQ(wire[1], "MEASCFG? 1,DITHER");
  EXPECT_EQ(wire[2].rfind("MEASCFG 1,GATE,1,", 0), 0u) << wire[2];
}

TEST_F(Settings_Sync_Test, SearchLevelsAreEachJudgedByTheirOwnFlag) {
  Connect(Link_Path::Visa_Lan);
  // The start and step flags are set together, but only the step is refused, so only the start is
  // cleared.
  Test_Config.Pending_PER_Search_Start = true;
  Test_Config.Pending_PER_Search_Step = true;
  windows.refused_edits = {&Test_Configuration::Pending_PER_Search_Step};

  EXPECT_TRUE(Settings_Sync::Apply_Pending_Edits());
  EXPECT_FALSE(Test_Config.Pending_PER_Search_Start);
  EXPECT_TRUE(Test_Config.Pending_PER_Search_Step);
}

TEST_F(Settings_Sync_Test, HeldEditsWaitInSimulationMode) {
  // Without Connect the fixture stays in simulation. Apply_Pending_Edits returns false, sends
  // nothing and keeps the flag.
  Test_Config.Pending_Dither = true;
  EXPECT_FALSE(Settings_Sync::Apply_Pending_Edits());
  EXPECT_TRUE(Test_Config.Pending_Dither);
  EXPECT_TRUE(sim.Wire().empty());
}

// One link state to show, and the exact status text expected for it.
struct Status_Case {
  const char* name;
  int mode;
  bool connecting;
  Remote_Interface remote_interface;
  std::string text;
};

class Remote_Status_Test : public Settings_Sync_Test, public ::testing::WithParamInterface<Status_Case> {};

TEST_P(Remote_Status_Test, SaysWhatTheLinkIsDoing) {
  const Status_Case& c = GetParam();
  Remote_Libraries.VISA_Available = true;
  Link.Instrument_Identity = {"Tessaly", "KR2270C", "KR0123456", "11.20"};
  Link.Remote_Interface = c.remote_interface;
  Link.GPIB_Address = 25;
  Link.LAN_DHCP = true;
  Link.LAN_Auto_IP = "10.1.2.3";
  App.Operating_Mode = c.mode;
  Connection.Connecting = c.connecting;

  Settings_Sync::Update_Form();

  EXPECT_EQ(windows.Remote_Status(), c.text);
  // The end-of-simulation banner is requested only for mode 1 while not connecting.
  EXPECT_EQ(windows.Requested("End_Simulation_Banner"), c.mode == 1 && !c.connecting);
}

INSTANTIATE_TEST_SUITE_P(
    States, Remote_Status_Test,
    ::testing::Values(
        Status_Case{"Simulation", 2, false, Remote_Interface::Gpib,
                    "Quorvel is running in Simulation Mode.\n\nMake a remote connection to an KR2270C using the "
                    "controls\nabove before configuring wireless test modes for live operation."},
        Status_Case{"ConnectingGpib", 2, true, Remote_Interface::Gpib,
                    "KR2270C (Serial KR0123456) found at GPIB address 25.\n\nConnecting..."},
        Status_Case{"ConnectedLan", 1, false, Remote_Interface::Visa_Lan,
                    "KR2270C (Serial KR0123456) found at IP address 10.1.2.3.\n\nConnection Established."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
