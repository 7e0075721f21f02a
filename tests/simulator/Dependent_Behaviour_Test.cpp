// What the instrument does on its own after a setting changes, and the replies it
// computes: defaults that follow a new standard, change flags that only its own
// changes raise, input ranges per channel, the 802.11n frame information, options,
// preset, path loss tables and the DUT network.
#include "Sim_Bench.h"

#include "simulator/model/Sim_Errors.h"
#include "simulator/server/Simulator_Options.h"

namespace {

// Attaches new options at the bench's own address; the tests then reach that instrument through
// the same bench calls.
void Use_Options(Sim_Bench& bench, const Instrument_Options& options) { bench.bus.Attach(Sim_Bench::Address, options); }

// The CFGCHG reply is CFGCHG,1 followed by a 10-character flag string, and querying it also clears
// the flags.
std::string Flags(Sim_Bench& bench) { return Fields(bench.Query("MEASCFG? 1, CFGCHG")).at(2); }

struct Change_Case {
  const char* name;
  const char* setup;    // flags are read (and so cleared) after it
  const char* command;  // what the controller changes
  const char* flags;    // what the instrument reports it changed on its own
  const char* queries;  // read after the change...
  const char* replies;  // ...and their replies
};

class Own_Changes : public ::testing::TestWithParam<Change_Case> {};

// The setup's own flags are read away first, so only the flags raised by the command remain. Read
// together, the cases tie flag 1 to PKTLEN, 3 to the rate, 4 to the channel, 5 to the network's
// SSID and BSSID, 6 to the preamble, 7 to PPDUTYPE, 8 to MCSINDEX, and 9 and 10 to test mode and
// frame type.
TEST_P(Own_Changes, InstrumentFollowsTheChangeAndFlagsWhatItChanged) {
  const Change_Case& c = GetParam();
  Sim_Bench bench;
  // An empty setup string means there is no setup.
  if (*c.setup) bench.Send(c.setup);
  ASSERT_EQ(bench.Query("*ESR?"), "0") << "setup refused";
  Flags(bench);

  bench.Send(c.command);
  ASSERT_EQ(bench.Query("*ESR?"), "0") << "change refused";
  EXPECT_EQ(Flags(bench), c.flags);
  EXPECT_EQ(bench.Query(c.queries), c.replies);
  // A second read proves that the first one cleared the flags.
  EXPECT_EQ(Flags(bench), "0000000000") << "reading the flags clears them";
}

// Moving to 11b from channel 3 sets channel 6 and rate 11, raising flags 3 and 4. Moving to 11a
// with rate 54 already set moves only the channel, to 36. A 1 Mbit rate forces the long preamble.
// Raising the rate to 54 lifts the shortest packet from 100 to 432 bytes. Receiver mode and ACK
// frames each cap a 3000-byte packet at 1500.
INSTANTIATE_TEST_SUITE_P(
    Dependent, Own_Changes,
    ::testing::Values(
        Change_Case{"ClientValueRaisesNoFlag", "", "MEASCFG 1,TXRATE,24;MEASCFG 1,CHANNELNUM,11", "0000000000",
                    "MEASCFG? 1,TXRATE;MEASCFG? 1,CHANNELNUM", "MEASCFG 1,TXRATE,24;MEASCFG 1,CHANNELNUM,11"},
        Change_Case{"11gTo11bResetsTheRate", "MEASCFG 1,CHANNELNUM,3", "MEASCFG 1,WLANSTD,B", "0011000000",
                    "MEASCFG? 1,TXRATE;MEASCFG? 1,CHANNELNUM", "MEASCFG 1,TXRATE,11;MEASCFG 1,CHANNELNUM,6"},
        Change_Case{"SameDefaultsRaiseNothing", "MEASCFG 1,TXRATE,54", "MEASCFG 1,WLANSTD,A", "0001000000",
                    "MEASCFG? 1,TXRATE;MEASCFG? 1,CHANNELNUM", "MEASCFG 1,TXRATE,54;MEASCFG 1,CHANNELNUM,36"},
        Change_Case{"11nTakesDirectModeAndDataFrames", "MEASCFG 1,FRAMETYPE,ACK", "MEASCFG 1,WLANSTD,N", "0000000011",
                    "MEASCFG? 1,TESTMODE;MEASCFG? 1,FRAMETYPE", "MEASCFG 1,TESTMODE,DIRECT;MEASCFG 1,FRAMETYPE,DATA"},
        Change_Case{"NewBandMovesTheChannel", "MEASCFG 1,WLANSTD,N", "MEASCFG 1,NCONFIG,FREQBAND,5GHZ", "0001000000",
                    "MEASCFG? 1,CHANNELNUM", "MEASCFG 1,CHANNELNUM,36"},
        Change_Case{"FiveGigahertzDropsDsssRates", "MEASCFG 1,WLANSTD,N;MEASCFG 1,NCONFIG,PPDUFORMAT,NONHT;MEASCFG 1,NCONFIG,TXRATE,11",
                    "MEASCFG 1,NCONFIG,FREQBAND,5GHZ", "0011000000", "MEASCFG? 1,NCONFIG,TXRATE", "MEASCFG 1,NCONFIG,TXRATE,54"},
        Change_Case{"FortyMegahertzTakesASecondaryChannel", "MEASCFG 1,WLANSTD,N;MEASCFG 1,CHANNELNUM,11;MEASCFG 1,PKTLEN,2000",
                    "MEASCFG 1,NCONFIG,PPDUTYPE,40MHZ", "0001000000", "MEASCFG? 1,CHANNELNUM", "MEASCFG 1,CHANNELNUM,11,-1"},
        Change_Case{"DuplicateFrameTakesMcs32", "MEASCFG 1,WLANSTD,N", "MEASCFG 1,NCONFIG,PPDUTYPE,40MHZD", "0001000100",
                    "MEASCFG? 1,NCONFIG,MCSINDEX;MEASCFG? 1,CHANNELNUM", "MEASCFG 1,NCONFIG,MCSINDEX,32;MEASCFG 1,CHANNELNUM,6,+1"},
        Change_Case{"LeavingDuplicateDropsMcs32", "MEASCFG 1,WLANSTD,N;MEASCFG 1,NCONFIG,PPDUTYPE,40MHZD",
                    "MEASCFG 1,NCONFIG,PPDUTYPE,20MHZ", "0001000100", "MEASCFG? 1,NCONFIG,MCSINDEX;MEASCFG? 1,CHANNELNUM",
                    "MEASCFG 1,NCONFIG,MCSINDEX,0;MEASCFG 1,CHANNELNUM,6"},
        Change_Case{"NonHtCannotBeFortyMegahertz", "MEASCFG 1,WLANSTD,N;MEASCFG 1,NCONFIG,PPDUTYPE,40MHZ",
                    "MEASCFG 1,NCONFIG,PPDUFORMAT,NONHT", "0001001000", "MEASCFG? 1,NCONFIG,PPDUTYPE",
                    "MEASCFG 1,NCONFIG,PPDUTYPE,20MHZ"},
        Change_Case{"OneMegabitTakesTheLongPreamble", "MEASCFG 1,PREAMBLE,SHORT;MEASCFG 1,PKTLEN,500", "MEASCFG 1,TXRATE,1", "0000010000",
                    "MEASCFG? 1,PREAMBLE", "MEASCFG 1,PREAMBLE,LONG"},
        Change_Case{"FasterRateLengthensTheShortestPacket", "MEASCFG 1,TXRATE,6;MEASCFG 1,PKTLEN,100", "MEASCFG 1,TXRATE,54",
                    "1000000000", "MEASCFG? 1,PKTLEN", "MEASCFG 1,PKTLEN,432"},
        Change_Case{"ReceiverTestsCapThePacket", "MEASCFG 1,TESTMODE,DIRECT;MEASCFG 1,PKTLEN,3000", "MEASCFG 1,MODE,RXMODE",
                    "1000000000", "MEASCFG? 1,PKTLEN", "MEASCFG 1,PKTLEN,1500"},
        Change_Case{"AckFramesCapThePacket", "MEASCFG 1,TESTMODE,DIRECT;MEASCFG 1,PKTLEN,3000", "MEASCFG 1,FRAMETYPE,ACK",
                    "1000000000", "MEASCFG? 1,PKTLEN", "MEASCFG 1,PKTLEN,1500"},
        Change_Case{"SelectedNetworkBringsItsSsidAndChannel", "MEASCFG 1,SCAN", "MEASCFG 1,NWSELECT,2", "0001100000",
                    "MEASCFG? 1,NWSSID;MEASCFG? 1,BSSID;MEASCFG? 1,CHANNELNUM",
                    "MEASCFG 1,NWSSID,9,DUT_ADHOC;MEASCFG 1,BSSID,0290A1B2C3D4;MEASCFG 1,CHANNELNUM,11"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Info_Case {
  const char* name;
  const char* setup;
  const char* fields;  // modulation, coding rate, rate
};

class Frame_Info : public ::testing::TestWithParam<Info_Case> {};

TEST_P(Frame_Info, FollowsMcsPpduTypeAndGuardInterval) {
  Sim_Bench bench;
  // Every case starts from 11n. A case that sets no MCS index gets the default, which these cases
  // show to be 7.
  bench.Send(std::string("MEASCFG 1,WLANSTD,N;") + GetParam().setup);
  ASSERT_EQ(bench.Query("*ESR?"), "0");
  const std::vector<std::string> fields = Fields(bench.Query("MEASCFG? 1,NCONFIG,INFO"));
  // The reply has six fields: field 1 is INFO, and fields 3 to 5 are modulation, coding rate and
  // data rate. Field 2 is not checked.
  ASSERT_EQ(fields.size(), 6u);
  EXPECT_EQ(fields[1], "INFO");
  EXPECT_EQ(fields[3] + "," + fields[4] + "," + fields[5], GetParam().fields);
}

// The short guard interval scales a rate by 10/9, so 65 becomes 72.2 and 26 becomes 28.9. At MCS
// 7, 40 MHz gives 135, or 150 with the short guard. MCS 15 uses two streams, twice the 65 of MCS
// 7. MCS 32 duplicate gives 6, and a non-HT rate reports CCK with no coding rate.
INSTANTIATE_TEST_SUITE_P(
    Dependent, Frame_Info,
    ::testing::Values(Info_Case{"Mcs0", "MEASCFG 1,NCONFIG,MCSINDEX,0", "BPSK,1/2,6.5 Mbps"},
                      Info_Case{"Mcs3ShortGuard", "MEASCFG 1,NCONFIG,MCSINDEX,3;MEASCFG 1,NCONFIG,GUARDINT,SHORT",
                                "16QAM,1/2,28.9 Mbps"},
                      Info_Case{"Mcs7", "MEASCFG 1,NCONFIG,MCSINDEX,7", "64QAM,5/6,65 Mbps"},
                      Info_Case{"Mcs7ShortGuard", "MEASCFG 1,NCONFIG,GUARDINT,SHORT", "64QAM,5/6,72.2 Mbps"},
                      Info_Case{"Mcs5FortyMegahertz", "MEASCFG 1,NCONFIG,PPDUTYPE,40MHZ;MEASCFG 1,NCONFIG,MCSINDEX,5",
                                "64QAM,2/3,108 Mbps"},
                      Info_Case{"Mcs7FortyShortGuard",
                                "MEASCFG 1,NCONFIG,PPDUTYPE,40MHZ;MEASCFG 1,NCONFIG,GUARDINT,SHORT", "64QAM,5/6,150 Mbps"},
                      Info_Case{"Mcs2UpperHalf", "MEASCFG 1,NCONFIG,PPDUTYPE,40MHZU;MEASCFG 1,NCONFIG,MCSINDEX,2",
                                "QPSK,3/4,19.5 Mbps"},
                      Info_Case{"Mcs32Duplicate", "MEASCFG 1,NCONFIG,PPDUTYPE,40MHZD", "BPSK,1/2,6 Mbps"},
                      Info_Case{"Mcs15TwoStreams", "MEASCFG 1,NCONFIG,MCSINDEX,15", "64QAM,5/6,130 Mbps"},
                      Info_Case{"NonHtLegacyRate", "MEASCFG 1,NCONFIG,PPDUFORMAT,NONHT;MEASCFG 1,NCONFIG,TXRATE,5.5",
                                "CCK,NONE,5.5 Mbps"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dependent, ThreeRangesPerChannelAndNoLowVariants) {
  Sim_Bench bench;
  // After RFRANGES, the 1 and the channel come three pairs of values, one pair per range.
  EXPECT_EQ(bench.Query("MEASCFG? 1,RDRANGES,1"), "RFRANGES,1,1,0,30,-20,10,-60,-18");
  bench.Send("MEASCFG 1,WLANSTD,A");
  // On channel 165 under 11a, the second value of each pair is 3 lower than on channel 1, and
  // LOWACP then raises every value by 5.
  EXPECT_EQ(bench.Query("MEASCFG? 1,RDRANGES,165"), "RFRANGES,1,165,0,27,-20,7,-60,-21");
  bench.Send("MEASCFG 1,RFOPT,LOWACP");
  EXPECT_EQ(bench.Query("MEASCFG? 1,RDRANGES,165"), "RFRANGES,1,165,5,32,-15,12,-55,-16");
  // Channel 6 is not an 11a channel, and 2L and 4 do not exist with three ranges, so all three are
  // execution errors (16). RDRANGES without a channel is a command error (32).
  for (const auto& [refused, event] : {std::pair{"MEASCFG? 1,RDRANGES,6", "16"}, {"MEASCFG 1,RANGE,2L", "16"},
                                         {"MEASCFG 1,RANGE,4", "16"}, {"MEASCFG? 1,RDRANGES", "32"}}) {
    bench.Send(refused);
    EXPECT_EQ(bench.Query("*ESR?"), event) << refused;
  }
}

TEST(Dependent, SixRangesNumberTheLowVariantsFourToSix) {
  Sim_Bench bench;
  Instrument_Options options;
  options.ranges_per_channel = 6;
  Use_Options(bench, options);

  // The 15 fields are RFRANGES,1,6 followed by six pairs. The last index is 14, so the count (14 -
  // 2) / 2 gives 6.
  const std::vector<std::string> fields = Fields(bench.Query("MEASCFG? 1,RDRANGES,6"));
  ASSERT_EQ(fields.size(), 15u);  // the controller counts (last index - 2) / 2 ranges
  EXPECT_EQ(fields[0] + "," + fields[1] + "," + fields[2], "RFRANGES,1,6");
  EXPECT_EQ(fields[9] + "," + fields[10], "-5,25");  // 1L after the three plain ranges
  // A low variant nL is reported as n + 3, so 1L is 4 and 3l is 6 regardless of case; plain 5 and
  // 2 stay as they are.
  for (const auto& [sent, reported] : {std::pair{"1L", "4"}, {"3l", "6"}, {"5", "5"}, {"2", "2"}}) {
    bench.Send(std::string("MEASCFG 1,RANGE,") + sent);
    EXPECT_EQ(bench.Query("MEASCFG? 1,RANGE"), std::string("MEASCFG 1,RANGE,") + reported) << sent;
  }
}

TEST(Dependent, SelfTestReportsOptionsAndTheMissingFilterIsRefused) {
  Sim_Bench bench;
  // With the default options, the Gaussian filter is accepted.
  bench.Send("MEASCFG 1,EVMCFG,FILTER,GAUSSIAN");
  EXPECT_EQ(bench.Query("*ESR?"), "0");

  Instrument_Options options;
  options.self_test_bits = 0x100 | 0x800;
  Use_Options(bench, options);
  // *TST? reports the bits as one decimal sum: 0x100 + 0x800 = 2304.
  EXPECT_EQ(bench.Query("*TST?"), "2304");
  bench.Send("MEASCFG 1,EVMCFG,FILTER,GAUSSIAN");
  EXPECT_EQ(bench.Query("*ESR?"), "16");
  // The first entry of the error list starts with the option-missing code in four hex digits.
  EXPECT_EQ(Fields(bench.Query("MEASCFG? 1,ERRLST")).at(2).substr(0, 4), Hex4(Error_Code::Option_Missing));
  bench.Send("MEASCFG 1,EVMCFG,FILTER,NONE");
  EXPECT_EQ(bench.Query("*ESR?"), "0");
}

TEST(Dependent, PresetRestoresEverythingButHowTheInstrumentIsReached) {
  Sim_Bench bench;
  // Changes settings across the measurement and system groups, including the LAN setup, before the
  // preset.
  bench.Send("MEASCFG 1,WLANSTD,N;MEASCFG 1,NCONFIG,PPDUTYPE,40MHZ;MEASCFG 1,GATE,2,0.0001,0.0002;"
             "MEASCFG 1,SMLIM,5,-20,-10;MEASCFG 1,COUNTRY,5GHZB3,10,153,2;MEASCFG 1,EVMCFG,EVMSYM,99;"
             "MEASCFG 1,PATHADD,6,3.5,TX;MEASCFG 1,SCAN;MEASCFG 1,TRGSRC,FR;"
             "SYSCFG LAN,MODE,MANUAL;SYSCFG LAN,ADDR,10.0.0.1,255.0.0.0;SYSCFG REF,EXT");
  ASSERT_EQ(bench.Query("*ESR?"), "0");
  bench.Send("SYSCFG RST");
  // A fresh bench supplies the reference defaults for every query below.
  Sim_Bench fresh;
  for (const char* query :
       {"MEASCFG? 1,WLANSTD", "MEASCFG? 1,NCONFIG,PPDUTYPE", "MEASCFG? 1,CHANNELNUM", "MEASCFG? 1,GATE,2",
        "MEASCFG? 1,SMLIM,5", "MEASCFG? 1,COUNTRY,5GHZB3", "MEASCFG? 1,EVMCFG,EVMSYM", "MEASCFG? 1,PATHTBL,TX",
        "MEASCFG? 1,NWAVAIL", "MEASCFG? 1,TRGSRC", "MEASCFG? 1,TESTMODE", "SYSCFG? REF"}) {
    EXPECT_EQ(bench.Query(query), fresh.Query(query)) << query;
  }
  // The LAN mode and address survive the preset.
  EXPECT_EQ(bench.Query("SYSCFG? LAN"), "SYSCFG LAN,MANUAL,10.0.0.1,255.0.0.0");
}

TEST(Dependent, PathLossTablesArePerBandAndDirection) {
  Sim_Bench bench;
  bench.Send("MEASCFG 1,PATHADD,11,2.5,TX;MEASCFG 1,PATHADD,1,3,TX;MEASCFG 1,PATHADD,1,5,RX;MEASCFG 1,PATHADD,1,4,TX");
  // Entries are sorted by channel, and a second add for the same channel replaces its value: TX
  // reads a count of 2, then 1,4 and 11,2.5.
  EXPECT_EQ(bench.Query("MEASCFG? 1,PATHTBL,TX"), "MEASCFG 1,PATHTBL,2,1,4,11,2.5");
  EXPECT_EQ(bench.Query("MEASCFG? 1,PATHTBL,RX"), "MEASCFG 1,PATHTBL,1,1,5");

  // 11a has its own tables: TX is empty and RX holds only channel 36.
  bench.Send("MEASCFG 1,WLANSTD,A;MEASCFG 1,PATHADD,36,1.25,RX");
  EXPECT_EQ(bench.Query("MEASCFG? 1,PATHTBL,TX;MEASCFG? 1,PATHTBL,RX"), "MEASCFG 1,PATHTBL,0;MEASCFG 1,PATHTBL,1,36,1.25");

  // Back on 11b, the tables filled under the starting standard return, minus the TX entry for
  // channel 1.
  bench.Send("MEASCFG 1,WLANSTD,B;MEASCFG 1,PATHDEL,1,TX;MEASCFG 1,PATHDEL,2,RX");
  EXPECT_EQ(bench.Query("MEASCFG? 1,PATHTBL,TX;MEASCFG? 1,PATHTBL,RX"),
            "MEASCFG 1,PATHTBL,1,11,2.5;MEASCFG 1,PATHTBL,1,1,5");
  // No command in this test raised an event.
  EXPECT_EQ(bench.Query("*ESR?"), "0");
}

TEST(Dependent, ScanSelectAndConnectToTheDut) {
  Sim_Bench bench;
  bench.Send("MEASCFG 1,IPPROP,AUTO;MEASCFG 1,SCAN");
  // *INS? reads 1 once the scan is done.
  EXPECT_EQ(bench.Query("*INS?"), "1");
  EXPECT_EQ(bench.Query("MEASCFG? 1,NWAVAIL"), "NWAVAIL,1,2");
  EXPECT_EQ(bench.Query("MEASCFG? 1,NWINFO,1"), "NWINFO 1,1,KRLAB_AP,00E098F0FBCD");
  bench.Send("MEASCFG? 1,NWINFO,3");
  EXPECT_EQ(bench.Query("*ESR?"), "16");

  bench.Send("MEASCFG 1,NWSELECT,2");
  // Asked for up to 5 addresses, the selected network lists the 2 it has; asked for 1, it lists
  // one.
  EXPECT_EQ(bench.Query("MEASCFG? 1,NWMACADDR,5,1"), "NWMACADDR,1,2,0290A1B2C3D4,0290A1B2C3D5");
  EXPECT_EQ(bench.Query("MEASCFG? 1,NWMACADDR,1,1"), "NWMACADDR,1,1,0290A1B2C3D4");

  // *INE 32 enables the instrument event that later shows as 32 in *INS?, and *SRE 1 lets that
  // event request service.
  bench.Send("*CLS;*INE 32;*SRE 1;MEASCFG 1,MACADDR,0290A1B2C3D4");
  // Character 1 of the status field is the association flag. now_ms is the bench's simulated
  // clock, so time moves only when the test adds to it.
  EXPECT_EQ(Fields(bench.Query("MEASCFG? 1,STATUS")).at(2)[1], '0') << "the DUT takes a moment to associate";
  bench.now_ms += 1500;
  EXPECT_EQ(Fields(bench.Query("MEASCFG? 1,STATUS")).at(2)[1], '1');
  EXPECT_EQ(bench.Query("*INS?"), "1");
  bench.now_ms += 2000;
  // 3.5 s after the MAC address was set, the IP address is assigned and *INS? adds 32, giving 33.
  EXPECT_EQ(bench.Query("*INS?"), "33");
  EXPECT_TRUE(bench.Srq()) << "the address assignment raises a service request";
  EXPECT_EQ(bench.Query("MEASCFG? 1,DUTIP"), "MEASCFG 1,DUTIP,192.0.0.100");

  bench.Send("MEASCFG 1,SCAN");
  // A new scan drops the association.
  EXPECT_EQ(Fields(bench.Query("MEASCFG? 1,STATUS")).at(2)[1], '0');
}

// Only a DUT heard in the network joins; an abort stops the address assignment; a
// network the instrument creates is joined by the DUTs around it.
TEST(Dependent, OnlyADutThatIsThereAssociates) {
  Sim_Bench bench;
  bench.Send("MEASCFG 1,IPPROP,AUTO;MEASCFG 1,SCAN;MEASCFG 1,NWSELECT,1");
  bench.Send("MEASCFG 1,MACADDR,001122334455");
  // A MAC address that no network has heard never associates, however long the clock runs.
  bench.now_ms += 10000;
  EXPECT_EQ(Fields(bench.Query("MEASCFG? 1,STATUS")).at(2)[1], '0');

  bench.Send("MEASCFG 1,MACADDR,00E098F0FBCD");
  bench.now_ms += 1500;
  // An abort after association keeps the association but stops the address assignment, so *INS?
  // stays at 1.
  bench.Send("MEASCFG 1, ABORT");
  bench.now_ms += 10000;
  EXPECT_EQ(Fields(bench.Query("MEASCFG? 1,STATUS")).at(2)[1], '1');
  EXPECT_EQ(bench.Query("*INS?"), "1") << "aborted: no address assigned";

  // When the instrument names its own network, it becomes the BSSID, and both DUTs heard earlier
  // join it.
  bench.Send("MEASCFG 1,NWSSID,5,BENCH");
  EXPECT_EQ(bench.Query("MEASCFG? 1,NWMACADDR,5,1"), "NWMACADDR,1,2,00E098F0FBCD,0290A1B2C3D4");
  EXPECT_EQ(bench.Query("MEASCFG? 1,BSSID"), "MEASCFG 1,BSSID,000B6B01E2A7");
}

TEST(Dependent, NetworkFaults) {
  Sim_Bench bench;
  // Each fault is tried alone; assigning a default Fault_Options clears the previous one.
  bench.instrument.Faults().no_networks = true;
  bench.Send("MEASCFG 1,SCAN");
  // With no_networks the scan finishes (1) but finds zero networks; with scan_fails it does not
  // finish (0).
  EXPECT_EQ(bench.Query("*INS?;MEASCFG? 1,NWAVAIL"), "1;NWAVAIL,1,0");
  bench.instrument.Faults() = Fault_Options{};
  bench.instrument.Faults().scan_fails = true;
  bench.Send("MEASCFG 1,SCAN");
  EXPECT_EQ(bench.Query("*INS?"), "0");
  bench.instrument.Faults() = Fault_Options{};
  bench.instrument.Faults().dut_never_associates = true;
  bench.Send("MEASCFG 1,SCAN;MEASCFG 1,NWSELECT,1;MEASCFG 1,MACADDR,00E098F0FBCD");
  bench.now_ms += 60000;
  // Under the association fault, the DUT stays out even after 60 s.
  EXPECT_EQ(Fields(bench.Query("MEASCFG? 1,STATUS")).at(2)[1], '0');
}

TEST(Dependent, NoScanInDirectMode) {
  Sim_Bench bench;
  bench.Send("MEASCFG 1,TESTMODE,DIRECT;MEASCFG 1,SCAN");
  // In direct mode, SCAN neither finishes nor finds any networks.
  EXPECT_EQ(bench.Query("*INS?"), "0");
  EXPECT_EQ(bench.Query("MEASCFG? 1,NWAVAIL"), "NWAVAIL,1,0");
}

TEST(Dependent, NewGpibAddressMovesTheInstrumentOnTheBus) {
  Sim_Bench bench;
  bench.bus.Attach(9, Instrument_Options{});
  // Address 9 belongs to the instrument attached above, so the address stays at 25.
  bench.Send("SYSCFG GPIBADDR,9");  // taken: stays
  EXPECT_EQ(bench.Query("SYSCFG? GPIBADDR"), "SYSCFG GPIBADDR,25");

  bench.Send("SYSCFG GPIBADDR, 7");
  // After the move, the old address has no listener, the instrument answers at 7, and the LAN side
  // follows the new address.
  EXPECT_EQ(bench.bus.Write(Sim_Bench::Address, "*IDN?\n", true), Bus_Error::No_Listener);
  ASSERT_EQ(bench.bus.Write(7, "SYSCFG? GPIBADDR\n", true), Bus_Error::None);
  EXPECT_EQ(bench.bus.Read(7, 100).data, "SYSCFG GPIBADDR,7\n");
  EXPECT_EQ(bench.bus.Lan_Instrument_Address(), 7);
  EXPECT_EQ(bench.bus.Write(7, "SYSCFG RST\n", true), Bus_Error::None);
  // SYSCFG RST does not move the instrument back to its old address.
  EXPECT_EQ(bench.bus.At(7), &bench.instrument) << "a preset keeps the address";
}

struct Trace_Case {
  const char* name;
  const char* setup;
  const char* trace;
  const char* count;
};

class Traces_Follow_Settings : public ::testing::TestWithParam<Trace_Case> {};

TEST_P(Traces_Follow_Settings, TraceLengthMatchesTheFrameInForce) {
  Sim_Bench bench;
  if (*GetParam().setup) bench.Send(GetParam().setup);
  ASSERT_EQ(bench.Query("*ESR?"), "0");
  const std::vector<std::string> fields =
      Fields(bench.Query(std::string("MEASCFG? 1,RDPROF,") + GetParam().trace + ",ASCII"), 8);
  // Field 6 of the ASCII trace header is the point count.
  ASSERT_GE(fields.size(), 7u);
  EXPECT_EQ(fields[6], GetParam().count);
}

// A legacy OFDM channel trace has 64 points and an 11n trace at 40 MHz has 128. EVMTIME has one
// point per analysed symbol, and a rate of 11 on 11g gives none.
INSTANTIATE_TEST_SUITE_P(
    Dependent, Traces_Follow_Settings,
    ::testing::Values(Trace_Case{"LegacyOfdm", "", "EVMCHAN,MEAN", "64"},
                      Trace_Case{"HtFortyMegahertz", "MEASCFG 1,WLANSTD,N;MEASCFG 1,NCONFIG,PPDUTYPE,40MHZ",
                                 "EVMCHAN,MEAN", "128"},
                      Trace_Case{"AnalysedSymbols", "MEASCFG 1,EVMCFG,EVMSYM,100", "EVMTIME,MEAN", "100"},
                      Trace_Case{"DsssRateOn11g", "MEASCFG 1,TXRATE,11", "EVMCHAN,MEAN", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Dependent, AutomaticConfigurationFitsCaptureAndGatesToTheBurst) {
  Sim_Bench bench;
  // 1000 bytes at 54 Mbit/s: 20 us preamble and 148.1 us of data.
  bench.Send("MEASCFG 1,RANGE,1;MEASCFG 1,AUTOCFG");
  EXPECT_EQ(bench.Query("*ESR?"), "0");
  // The burst ends at 20 + 148.1 = 168.1 us. Gate 1 covers the first 74.1 us of data from 20 us,
  // and gate 2 the next 74.1 us from 94.1 us. AUTOCFG also turns range 1 into AUTO.
  EXPECT_EQ(bench.Query("MEASCFG? 1,PRETRG;MEASCFG? 1,PROFCAP,POWER;MEASCFG? 1,GATE,1;MEASCFG? 1,GATE,2;MEASCFG? 1,RANGE"),
            "MEASCFG 1,PRETRG,-0.0000168;MEASCFG 1,PROFCAP,POWER,0,0.0002018;MEASCFG 1,GATE,1,0.00002,0.0000741;"
            "MEASCFG 1,GATE,2,0.0000941,0.0000741;MEASCFG 1,RANGE,AUTO");
}

TEST(Dependent, ExternalLevelSettlesUntilTheLevelChanges) {
  Sim_Bench bench;
  bench.Send("MEASCFG 1,EXTLEVEL");
  // The external level settles at once, shown as 4, and a new power setting clears it.
  EXPECT_EQ(bench.Query("*INS?"), "4");
  bench.Send("MEASCFG 1,TXPWR,-60");
  EXPECT_EQ(bench.Query("*INS?"), "0");
  // Above the levelled range the level settles, marked as not levelled.
  bench.Send("MEASCFG 1,TXPWR,-5;MEASCFG 1,EXTLEVEL");
  // 12 is the settled 4 plus 8.
  EXPECT_EQ(bench.Query("*INS?"), "12");
}

TEST(Dependent, ExternalLevelNeverSettlesUnderItsFault) {
  Sim_Bench bench;
  bench.instrument.Faults().level_never_settles = true;
  bench.Send("MEASCFG 1,EXTLEVEL");
  // Under this fault, the settled bit never appears.
  EXPECT_EQ(bench.Query("*INS?"), "0");
}

struct Generator_Case {
  const char* name;
  const char* setup;
  const char* esr;    // after the enable
  const char* state;  // read back after it
};

class Generator_State : public ::testing::TestWithParam<Generator_Case> {};

// The generator enables only in direct mode on the internal radio. Otherwise the enable is an
// execution error (16) and the state stays DISABLE; in every case, disabling succeeds.
TEST_P(Generator_State, TransmitsOnlyInDirectModeOnItsOwnRadio) {
  const Generator_Case& c = GetParam();
  Sim_Bench bench;
  bench.Send(c.setup);
  ASSERT_EQ(bench.Query("*ESR?"), "0") << "setup refused";
  bench.Send("MEASCFG 1,SIGGEN,STATE,ENABLE");
  EXPECT_EQ(bench.Query("*ESR?"), c.esr);
  EXPECT_EQ(bench.Query("MEASCFG? 1,SIGGEN,STATE"), c.state);
  bench.Send("MEASCFG 1,SIGGEN,STATE,DISABLE");
  EXPECT_EQ(bench.Query("MEASCFG? 1,SIGGEN,STATE"), "MEASCFG 1,SIGGEN,STATE,DISABLE");
}

INSTANTIATE_TEST_SUITE_P(
    Dependent, Generator_State,
    ::testing::Values(
        Generator_Case{"Direct", "MEASCFG 1,TESTMODE,DIRECT", "0", "MEASCFG 1,SIGGEN,STATE,ENABLE"},
        Generator_Case{"Network", "MEASCFG 1,TESTMODE,NETWORK", "16", "MEASCFG 1,SIGGEN,STATE,DISABLE"},
        Generator_Case{"ExternalRadio", "MEASCFG 1,TESTMODE,DIRECT;MEASCFG 1,RADIOSEL,EXT", "16",
                       "MEASCFG 1,SIGGEN,STATE,DISABLE"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST(Dependent, SimulatorProgramOptionsChooseRangesAndSelfTestBits) {
  Simulator_Options options;
  std::string error;
  // --six-ranges takes no value. --self-test accepts hex with 0x or decimal, either as a separate
  // argument or after "=".
  ASSERT_TRUE(Parse_Simulator_Options({"--six-ranges", "--self-test", "0x900"}, &options, &error)) << error;
  EXPECT_EQ(options.instrument.ranges_per_channel, 6);
  EXPECT_EQ(options.instrument.self_test_bits, 0x900u);
  ASSERT_TRUE(Parse_Simulator_Options({"--self-test=256"}, &options, &error)) << error;
  EXPECT_EQ(options.instrument.self_test_bits, 0x100u);
  // 0x10000 (one past 16 bits), bad hex, an empty value and a negative value are all refused.
  for (const char* bad : {"0x10000", "0xZZ", "", "-1"}) {
    EXPECT_FALSE(Parse_Simulator_Options({"--self-test", bad}, &options, &error)) << bad;
  }
  // Giving a value to the flag-only option is an error.
  EXPECT_FALSE(Parse_Simulator_Options({"--six-ranges=1"}, &options, &error));
}

}  // namespace
