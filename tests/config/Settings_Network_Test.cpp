// The DUT network queries, the instrument-wide settings, the status registers,
// external levelling and the path loss tables.

#include "tests/config/Settings_Fixture.h"

namespace {

using namespace KR2270CSettings;

// Get_Networks_Available returns the number after the NWAVAIL echo. A reply that starts with
// anything else returns 0 and raises one message box: its text is the reply's first field and its
// title names the bad keyword.
TEST_F(Settings_Test, NetworksAvailable) {
  Reply("MEASCFG? 1,NWAVAIL", "NWAVAIL,1,3");
  EXPECT_EQ(Get_Networks_Available(), 3);
  EXPECT_TRUE(link.ui->messages.empty());

  Reply("MEASCFG? 1,NWAVAIL", "ERROR,1,3");
  EXPECT_EQ(Get_Networks_Available(), 0);
  ASSERT_EQ(link.ui->messages.size(), 1u);
  EXPECT_EQ(link.ui->messages[0].text, "ERROR");
  EXPECT_EQ(link.ui->messages[0].title, "Bad NWAVAIL Response.");

  link.ui->messages.clear();
  script.replies.clear();
  // With the queued replies cleared and never_reply set, the query goes unanswered. The test
  // expects 0 with no message box, so a missing reply is handled differently from a malformed one.
  link.Instrument().Faults().never_reply = true;
  EXPECT_EQ(Get_Networks_Available(), 0);
  EXPECT_TRUE(link.ui->messages.empty());
}

// Get_Network_Info accepts "NWINFO 1,<n>,SSID,BSSID" for the requested n. The second reply has 2
// in the first slot and is rejected even though the network number matches. Unlike NWAVAIL, the
// text and title of the message box are the other way round.
TEST_F(Settings_Test, NetworkInfo) {
  Reply("MEASCFG? 1,NWINFO,2", "NWINFO 1,2,LAB-AP,00A0C9000002");
  const auto entry = Get_Network_Info(2);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Number, 2);
  EXPECT_EQ(entry->SSID, "LAB-AP");
  EXPECT_EQ(entry->BSSID, "00A0C9000002");

  Reply("MEASCFG? 1,NWINFO,3", "NWINFO 2,3,LAB-AP,00A0C9000002");
  EXPECT_FALSE(Get_Network_Info(3));
  ASSERT_EQ(link.ui->messages.size(), 1u);
  EXPECT_EQ(link.ui->messages[0].text, "Bad NWINFO Response.");
  EXPECT_EQ(link.ui->messages[0].title, "GPIB error");
}

// Each case is a reply paired with the expected result. A list is returned only when the second
// field is 1, the count is numeric and exactly that many addresses follow. Every other shape gives
// nullopt rather than a partial list. A count of 0 gives an empty vector, not nullopt.
TEST_F(Settings_Test, NetworkMACList) {
  const std::vector<std::tuple<const char*, std::optional<std::vector<std::string>>>> cases = {
      {"NWMACADDR,1,2,00A0C9000001,00A0C9000002", std::vector<std::string>{"00A0C9000001", "00A0C9000002"}},
      {"NWMACADDR,1,0", std::vector<std::string>{}},
      {"NWMACADDR,1,3,00A0C9000001", std::nullopt},  // fewer addresses than announced
      {"NWMACADDR,2,1,00A0C9000001", std::nullopt},
      {"NWMACADDR,1,many,00A0C9000001", std::nullopt},
  };
  for (const auto& [reply, addresses] : cases) {
    // Clear_Traffic runs before each case, so Queries() holds only this case's single query.
    Clear_Traffic();
    Reply("MEASCFG? 1,NWMACADDR,5,1", reply);
    EXPECT_EQ(Get_Network_MAC_List(5, 1), addresses) << reply;
    EXPECT_EQ(Queries(), std::vector<std::string>{"MEASCFG? 1,NWMACADDR,5,1"});
  }
}

// STATUS is a string of flags, and only its second character is the network flag. Passing false
// returns the flag but leaves Test_Config.Network_Connected and the display untouched. Passing
// true also stores the flag and writes a status-bar label.
TEST_F(Settings_Test, NetworkStatusReadsTheSecondFlag) {
  link.Instrument().Force_Setting("STATUS", {"01000000000000"});
  EXPECT_TRUE(Get_Network_Status(false));
  EXPECT_FALSE(Test_Config.Network_Connected);
  EXPECT_TRUE(display.calls.empty());
  EXPECT_TRUE(Get_Network_Status(true));
  EXPECT_TRUE(Test_Config.Network_Connected);
  // Here the first character is set and the second is clear. The result is false, which shows the
  // first flag plays no part.
  link.Instrument().Force_Setting("STATUS", {"10000000000000"});
  EXPECT_FALSE(Get_Network_Status(true));
  EXPECT_FALSE(Test_Config.Network_Connected);
  EXPECT_EQ(display.calls, (std::vector<std::string>{"Show_Label StatusBar1_Panel_1: Network Status: Connected",
                                                     "Show_Label StatusBar1_Panel_1: Network Status: Disconnected"}));
}

// EXT maps to Ref_10MHz 1 and ticks opt10MHzRef_1, while INT maps to 2 and ticks opt10MHzRef_0. A
// reply echoing LAN instead of REF is ignored: the value stays 2 and no third display call
// appears.
TEST_F(Settings_Test, TenMHzReference) {
  Reply("SYSCFG? REF", "SYSCFG REF,EXT");
  Get_10MHz_Reference();
  EXPECT_EQ(Test_Config.Ref_10MHz, 1);
  Reply("SYSCFG? REF", "SYSCFG REF,INT");
  Get_10MHz_Reference();
  EXPECT_EQ(Test_Config.Ref_10MHz, 2);
  Reply("SYSCFG? REF", "SYSCFG LAN,EXT");
  Get_10MHz_Reference();
  EXPECT_EQ(Test_Config.Ref_10MHz, 2);
  EXPECT_EQ(display.calls, (std::vector<std::string>{"Show_Check opt10MHzRef_1: on", "Show_Check opt10MHzRef_0: on"}));
}

// Each query fills its own fields. LAN,MODE sets LAN_DHCP from AUTO, LAN,ADDR sets the manual IP
// and mask, and plain LAN with mode AUTO fills the auto IP and mask.
TEST_F(Settings_Test, InstrumentLANSettings) {
  Reply("SYSCFG? LAN,MODE", "SYSCFG LAN,MODE,AUTO");
  Reply("SYSCFG? LAN,ADDR", "SYSCFG LAN,ADDR,10.0.0.5,255.255.0.0");
  Reply("SYSCFG? LAN", "SYSCFG LAN,AUTO,192.168.1.20,255.255.255.0");
  Get_LAN_Mode();
  Get_LAN_Address();
  Get_LAN_Config();
  EXPECT_TRUE(Link.LAN_DHCP);
  EXPECT_EQ(Link.LAN_Manual_IP, "10.0.0.5");
  EXPECT_EQ(Link.LAN_Manual_Mask, "255.255.0.0");
  EXPECT_EQ(Link.LAN_Auto_IP, "192.168.1.20");
  EXPECT_EQ(Link.LAN_Auto_Mask, "255.255.255.0");

  // The reply echoes ADDR for a MODE query, so it is dropped and LAN_DHCP keeps the false set just
  // below.
  Reply("SYSCFG? LAN,MODE", "SYSCFG LAN,ADDR,AUTO");  // wrong echo
  Link.LAN_DHCP = false;
  Get_LAN_Mode();
  EXPECT_FALSE(Link.LAN_DHCP);
  // With mode MANUAL, the address goes to the manual fields and the auto fields keep 192.168.1.20.
  Reply("SYSCFG? LAN", "SYSCFG LAN,MANUAL,10.0.0.6,255.0.0.0");
  Get_LAN_Config();
  EXPECT_EQ(Link.LAN_Manual_IP, "10.0.0.6");
  EXPECT_EQ(Link.LAN_Auto_IP, "192.168.1.20");
}

// The *TST? reply is read as a decimal bit mask. The cases show 256 clearing
// DSSS_Filter_Available, 1024 setting the 2.4 GHz flag and 2048 setting the 5 GHz flag. For
// example, 2304 = 2048 + 256 gives no filter and an uncalibrated 5 GHz.
TEST_F(Settings_Test, SelfTestBits) {
  const std::vector<std::tuple<const char*, bool, bool, bool>> cases = {
      {"0", true, false, false}, {"256", false, false, false}, {"1024", true, true, false}, {"2304", false, false, true}};
  for (const auto& [reply, filter, uncal_2g4, uncal_5g] : cases) {
    Reply("*TST?", reply);
    Read_Self_Test();
    EXPECT_EQ(Test_Config.DSSS_Filter_Available, filter) << reply;
    EXPECT_EQ(Test_Config.Uncalibrated_40MHz_2G4, uncal_2g4) << reply;
    EXPECT_EQ(Test_Config.Uncalibrated_40MHz_5G, uncal_5g) << reply;
  }
  // The test expects the 5 GHz flag still true after a non-numeric reply, as the 2304 case left
  // it.
  Reply("*TST?", "FAIL");
  Read_Self_Test();
  EXPECT_TRUE(Test_Config.Uncalibrated_40MHz_5G);
}

// Read_Instrument_Status sends exactly one *INS? and returns its integer. A non-numeric reply
// gives 0.
TEST_F(Settings_Test, InstrumentStatusRegister) {
  link.Instrument().Set_Instrument_Status(5);
  EXPECT_EQ(Read_Instrument_Status(), 5);
  EXPECT_EQ(Queries(), std::vector<std::string>{"*INS?"});
  Reply("*INS?", "busy");
  EXPECT_EQ(Read_Instrument_Status(), 0);
}

// EXTLEVEL is sent once, then *INS? is polled until its value is 4. The change is scheduled at
// 3500 ms and four polls are expected, which fits one poll per second with the fourth at about
// 4000 ms. The status bar shows "Levelling..." first and is put back to its earlier text, and the
// busy cursor ends balanced.
TEST_F(Settings_Test, ExternalLevelWaitsForTheSettledBit) {
  // The output settles in the fourth second.
  Reply("*INS?", "0");
  link.ui->Schedule(3500, [this] { Reply("*INS?", "4"); });
  display.Set_Box_Text(Box_Id::StatusBar1_Panel_7, "Ready");
  EXPECT_TRUE(Set_External_Level());
  EXPECT_EQ(Commands(), std::vector<std::string>{"MEASCFG 1,EXTLEVEL"});
  EXPECT_EQ(Queries(), (std::vector<std::string>(4, "*INS?")));
  EXPECT_EQ(display.Shown(Box_Id::StatusBar1_Panel_7), "Ready");
  EXPECT_EQ(display.Calls_For(Box_Id::StatusBar1_Panel_7).front(), "Show_Label StatusBar1_Panel_7: Levelling...");
  EXPECT_EQ(link.ui->busy_depth, 0);
}

// When the settled value never arrives, the function stops after 30 polls and returns false. The
// simulated clock must have moved between 30 s and 32 s.
TEST_F(Settings_Test, ExternalLevelGivesUpAfterThirtyTries) {
  Reply("*INS?", "0");
  const std::int64_t start = link.ui->now_ms;
  EXPECT_FALSE(Set_External_Level());
  EXPECT_EQ(Queries().size(), 30u);
  EXPECT_GE(link.ui->now_ms - start, 30000);
  EXPECT_LT(link.ui->now_ms - start, 32000);
}

// Save_On_Instrument sends SHUTDOWN and Preset_Instrument sends SYSCFG RST. The busy cursor is
// pushed at least once and popped back to depth 0.
TEST_F(Settings_Test, SaveOnInstrumentShowsTheBusyCursor) {
  Save_On_Instrument();
  Preset_Instrument();
  EXPECT_EQ(Commands(), (std::vector<std::string>{"SHUTDOWN", "SYSCFG RST"}));
  EXPECT_GE(link.ui->busy_pushes, 1);
  EXPECT_EQ(link.ui->busy_depth, 0);
}

// ---- Path loss tables -----------------------------------------------------------------

TEST_F(Settings_Test, PathLossTablesTxReplacesRxAdds) {
  // Band_Index 1 selects Path_Loss_Tables[1]. After the count, each reply holds channel,loss
  // pairs: TX gives (36,1.5) and (999,4.0), and RX gives (36,2.5) and (40,3.0). TX rebuilds the
  // table, so entry 30 is dropped along with channel 999. RX merges into it: channel 36 gets both
  // losses, and channel 40 is added with Tx_Loss 0. The TX side disables and re-enables
  // cmdPathLossDeleteAll before updating the LED, and the RX side enables it again and updates the
  // LED.
  Test_Config.Channel_Table_Index = 2;  // 802.11a
  Test_Config.Channel_Count = 35;
  Test_Config.Band_Index = 1;
  auto& table = Path_Loss_Tables[1];
  table[30] = Path_Loss_Entry{8, 9.0f, 9.0f, true};  // gone from the instrument
  Reply("MEASCFG? 1,PATHTBL,TX", "MEASCFG 1,PATHTBL,2,36,1.5,999,4.0");  // 999 is no channel
  Reply("MEASCFG? 1,PATHTBL,RX", "MEASCFG 1,PATHTBL,2,36,2.5,40,3.0");
  Get_Path_Loss_Tables();
  EXPECT_EQ(Queries(), (std::vector<std::string>{"MEASCFG? 1,PATHTBL,TX", "MEASCFG? 1,PATHTBL,RX"}));
  EXPECT_FALSE(table[30].In_Use);
  EXPECT_TRUE(table[0].In_Use);
  EXPECT_EQ(table[0].Channel, 36);
  EXPECT_EQ(table[0].Tx_Loss, 1.5f);
  EXPECT_EQ(table[0].Rx_Loss, 2.5f);
  EXPECT_TRUE(table[1].In_Use);
  EXPECT_EQ(table[1].Channel, 40);
  EXPECT_EQ(table[1].Tx_Loss, 0.0f);
  EXPECT_EQ(table[1].Rx_Loss, 3.0f);
  EXPECT_FALSE(Path_Loss_Tables[0][0].In_Use);
  EXPECT_EQ(display.calls,
            (std::vector<std::string>{"Set_Enabled cmdPathLossDeleteAll: off", "Set_Enabled cmdPathLossDeleteAll: on",
                                      "UpdatePLLED", "Set_Enabled cmdPathLossDeleteAll: on", "UpdatePLLED"}));
}

// The TX reply carries PATHSTATE instead of PATHTBL, so the table is not rebuilt. The RX reply
// announces 0 entries, so nothing is merged. Entry 5 survives, and the only display call is one
// UpdatePLLED, with no Delete All button changes.
TEST_F(Settings_Test, PathLossTableFailedSideStaysAsItWas) {
  auto& table = Path_Loss_Tables[0];
  table[5] = Path_Loss_Entry{6, 2.0f, 3.0f, true};
  Reply("MEASCFG? 1,PATHTBL,TX", "MEASCFG 1,PATHSTATE,ON");
  Reply("MEASCFG? 1,PATHTBL,RX", "MEASCFG 1,PATHTBL,0");
  Get_Path_Loss_Tables();
  EXPECT_TRUE(table[5].In_Use);
  EXPECT_EQ(table[5].Tx_Loss, 2.0f);
  EXPECT_EQ(display.calls, std::vector<std::string>{"UpdatePLLED"});
}

}  // namespace
