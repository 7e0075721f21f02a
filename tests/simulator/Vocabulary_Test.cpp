// The whole settings vocabulary as the controller speaks it: every query answers in
// the echo form the controller checks, every item takes a valid value and reports it
// back in the instrument's spelling, and refused values raise an execution error
// whose code the instrument can explain, changing nothing.
#include "Sim_Bench.h"

#include "simulator/model/Sim_Errors.h"

namespace {

// One power-on query case; the name becomes the generated test name, and the reply must match the
// instrument's answer exactly, character for character.
struct Echo_Case {
  // Must be unique within an instantiation and use only letters, digits and underscores, because
  // the naming lambdas pass it to GoogleTest unchanged as the test name.
  const char* name;
  // Sent to a freshly built bench, so the reply shows the power-on value; a query may carry odd
  // spacing or mixed case to show that the parser tolerates it.
  const char* query;
  // Expected answer; usually the query with the '?' dropped and the value appended, but some items
  // answer under another keyword.
  const char* reply;
};

// The fixture adds nothing; each test builds its own Sim_Bench, so no setting carries over from
// one case to the next.
class Power_On_Echo : public ::testing::TestWithParam<Echo_Case> {};

// Checks the reply, and also that asking did not itself raise a status event.
TEST_P(Power_On_Echo, ReplyRepeatsTheItemAsTheControllerChecksIt) {
  // A new bench per case puts every item at its power-on value before the query.
  Sim_Bench bench;
  // Exact string comparison, so case, field order, number format and separators are all part of
  // what is checked.
  EXPECT_EQ(bench.Query(GetParam().query), GetParam().reply);
  // The status register must read zero after the query, so the query raised no error bit such as
  // query or execution error.
  EXPECT_EQ(bench.Query("*ESR?"), "0");
}

// Several entries here deliberately differ from the plain echo pattern: RDRANGES answers as
// RFRANGES with the channel first, NWAVAIL, NWMACADDR and CFGCHG answer without the MEASCFG
// prefix, the mixed-case PlINTERVAL reads back upper-cased, and " CFGCHG" with a leading blank is
// still recognised.
INSTANTIATE_TEST_SUITE_P(
    Vocabulary, Power_On_Echo,
    ::testing::Values(
        // Standard, channel and signal.
        Echo_Case{"Standard", "MEASCFG? 1,WLANSTD", "MEASCFG 1,WLANSTD,G"},
        Echo_Case{"TestMode", "MEASCFG? 1,TESTMODE", "MEASCFG 1,TESTMODE,NETWORK"},
        Echo_Case{"MeasMode", "MEASCFG? 1,MODE", "MEASCFG 1,MODE,TXMODE"},
        Echo_Case{"DataRate", "MEASCFG? 1,TXRATE", "MEASCFG 1,TXRATE,54"},
        Echo_Case{"FrameType", "MEASCFG? 1,FRAMETYPE", "MEASCFG 1,FRAMETYPE,DATA"},
        Echo_Case{"DutPower", "MEASCFG? 1,DUTPWR", "MEASCFG 1,DUTPWR,0"},
        Echo_Case{"RefRadio", "MEASCFG? 1,RADIOSEL", "MEASCFG 1,RADIOSEL,INT"},
        Echo_Case{"SigGenMode", "MEASCFG? 1,SIGGEN,MODE", "MEASCFG 1,SIGGEN,MODE,CM"},
        Echo_Case{"SigGenState", "MEASCFG? 1,SIGGEN,STATE", "MEASCFG 1,SIGGEN,STATE,DISABLE"},
        Echo_Case{"Range", "MEASCFG? 1,RANGE", "MEASCFG 1,RANGE,AUTO"},
        Echo_Case{"AutoRangeMode", "MEASCFG? 1,AUTORNGMODE", "MEASCFG 1,AUTORNGMODE,HIGH"},
        Echo_Case{"Ranges", "MEASCFG? 1,RDRANGES,6", "RFRANGES,1,6,0,30,-20,10,-60,-18"},
        Echo_Case{"RfOptimization", "MEASCFG? 1,RFOPT", "MEASCFG 1,RFOPT,LOWNOISE"},
        Echo_Case{"Dither", "MEASCFG? 1,DITHER", "MEASCFG 1,DITHER,OFF"},
        // 802.11n.
        Echo_Case{"FreqBand", "MEASCFG? 1,NCONFIG,FREQBAND", "MEASCFG 1,NCONFIG,FREQBAND,2PT4GHZ"},
        Echo_Case{"PpduFormat", "MEASCFG? 1,NCONFIG,PPDUFORMAT", "MEASCFG 1,NCONFIG,PPDUFORMAT,HTMF"},
        Echo_Case{"PpduType", "MEASCFG? 1,NCONFIG,PPDUTYPE", "MEASCFG 1,NCONFIG,PPDUTYPE,20MHZ"},
        Echo_Case{"McsIndex", "MEASCFG? 1,NCONFIG,MCSINDEX", "MEASCFG 1,NCONFIG,MCSINDEX,7"},
        Echo_Case{"NDataRate", "MEASCFG? 1,NCONFIG,TXRATE", "MEASCFG 1,NCONFIG,TXRATE,54"},
        Echo_Case{"GuardInterval", "MEASCFG? 1,NCONFIG,GUARDINT", "MEASCFG 1,NCONFIG,GUARDINT,LONG"},
        Echo_Case{"NPreamble", "MEASCFG? 1,NCONFIG,PREAMBLE", "MEASCFG 1,NCONFIG,PREAMBLE,LONG"},
        Echo_Case{"NInfoOfTheLegacyFrame", "MEASCFG? 1,NCONFIG,INFO", "MEASCFG 1,INFO,NONHT,64QAM,3/4,54 Mbps"},
        // Packet structure and receiver tests.
        Echo_Case{"PacketLength", "MEASCFG? 1,PKTLEN", "MEASCFG 1,PKTLEN,1000"},
        Echo_Case{"Preamble", "MEASCFG? 1,PREAMBLE", "MEASCFG 1,PREAMBLE,LONG"},
        Echo_Case{"Payload", "MEASCFG? 1,PAYLOAD", "MEASCFG 1,PAYLOAD,0101"},
        Echo_Case{"PacketType", "MEASCFG? 1,PKTTYPE", "MEASCFG 1,PKTTYPE,UNICAST"},
        Echo_Case{"TxInterval", "MEASCFG? 1,TXINTERVAL", "MEASCFG 1,TXINTERVAL,1000"},
        Echo_Case{"IfInterval", "MEASCFG? 1,IFINTERVAL", "MEASCFG 1,IFINTERVAL,5"},
        Echo_Case{"PlIntervalMixedCase", "MEASCFG? 1,PlINTERVAL", "MEASCFG 1,PLINTERVAL,5"},
        Echo_Case{"Packets", "MEASCFG? 1,PERPKTS", "MEASCFG 1,PERPKTS,100"},
        Echo_Case{"DutMac", "MEASCFG? 1,MACADDR", "MEASCFG 1,MACADDR,00E098F0FBCD"},
        // Analysis, capture, trigger and gates (seconds).
        Echo_Case{"Pretrigger", "MEASCFG? 1,PRETRG", "MEASCFG 1,PRETRG,-0.0001"},
        Echo_Case{"ProfileCapture", "MEASCFG? 1,PROFCAP,POWER", "MEASCFG 1,PROFCAP,POWER,0,0.0005"},
        Echo_Case{"Trigger", "MEASCFG? 1,TRGSRC", "MEASCFG 1,TRGSRC,RF,-30,RISE"},
        Echo_Case{"Gate1", "MEASCFG? 1,GATE,1", "MEASCFG 1,GATE,1,0.00002,0.0001"},
        Echo_Case{"Gate2", "MEASCFG? 1,GATE,2", "MEASCFG 1,GATE,2,0.00015,0.0001"},
        Echo_Case{"Averaging", "MEASCFG? 1,NUMMEAS", "MEASCFG 1,NUMMEAS,1"},
        Echo_Case{"ObwPercent", "MEASCFG? 1,OBWPCT", "MEASCFG 1,OBWPCT,99"},
        Echo_Case{"CcdfPercent", "MEASCFG? 1,PDPCT", "MEASCFG 1,PDPCT,0.1"},
        Echo_Case{"FlatnessLimits", "MEASCFG? 1,SFMASK", "MEASCFG 1,SFMASK,2.0,-4.0,-2.0"},
        Echo_Case{"MaskSelection", "MEASCFG? 1,SMSEL", "MEASCFG 1,SMSEL,1"},
        Echo_Case{"MaskLimits2", "MEASCFG? 1,SMLIM,2", "MEASCFG 1,SMLIM,2,-40.0,-28.0"},
        Echo_Case{"MaskLimits5", "MEASCFG? 1,SMLIM,5", "MEASCFG 1,SMLIM,5,-50.0,-32.0"},
        // EVM.
        Echo_Case{"EvmChips", "MEASCFG? 1,EVMCFG,EVMCHIP", "MEASCFG 1,EVMCFG,EVMCHIP,1000"},
        Echo_Case{"EvmChipClock", "MEASCFG? 1,EVMCFG,CHIPCLK", "MEASCFG 1,EVMCFG,CHIPCLK,16500"},
        Echo_Case{"EvmSymbols", "MEASCFG? 1,EVMCFG,EVMSYM", "MEASCFG 1,EVMCFG,EVMSYM,40"},
        Echo_Case{"EvmSymbolClock", "MEASCFG? 1,EVMCFG,SYMCLK", "MEASCFG 1,EVMCFG,SYMCLK,16"},
        Echo_Case{"EvmAuto", "MEASCFG? 1,EVMCFG,MODE", "MEASCFG 1,EVMCFG,MODE,AUTO"},
        Echo_Case{"EvmDsss", "MEASCFG? 1,EVMCFG,EVMDSSS", "MEASCFG 1,EVMCFG,EVMDSSS,1KSAMPLES"},
        Echo_Case{"PilotTracking", "MEASCFG? 1,EVMCFG,TRACKING", "MEASCFG 1,EVMCFG,TRACKING,PHASE"},
        Echo_Case{"ChannelEstimation", "MEASCFG? 1,EVMCFG,CHANEST", "MEASCFG 1,EVMCFG,CHANEST,TRAINSEQ"},
        Echo_Case{"DsssFilter", "MEASCFG? 1,EVMCFG,FILTER", "MEASCFG 1,EVMCFG,FILTER,NONE"},
        Echo_Case{"DsssFilterBt", "MEASCFG? 1,EVMCFG,BT", "MEASCFG 1,EVMCFG,BT,0.5"},
        Echo_Case{"DsssFilterAlpha", "MEASCFG? 1,EVMCFG,ALPHA", "MEASCFG 1,EVMCFG,ALPHA,0.35"},
        // DUT network, beacon, IP and country.
        Echo_Case{"NetworkType", "MEASCFG? 1,NWTYPE", "MEASCFG 1,NWTYPE,ADHOC"},
        Echo_Case{"Ssid", "MEASCFG? 1,NWSSID", "MEASCFG 1,NWSSID,9,KRTESTNET"},
        Echo_Case{"Bssid", "MEASCFG? 1,BSSID", "MEASCFG 1,BSSID,000B6B01E2A7"},
        Echo_Case{"DutIp", "MEASCFG? 1,DUTIP", "MEASCFG 1,DUTIP,192.0.0.2"},
        Echo_Case{"IpParameters", "MEASCFG? 1,IPPARMS", "MEASCFG 1,IPPARMS,192.0.0.1,255.255.255.0"},
        Echo_Case{"IpProperties", "MEASCFG? 1,IPPROP", "MEASCFG 1,IPPROP,MANUAL"},
        Echo_Case{"BeaconInterval", "MEASCFG? 1,BEACONINT", "MEASCFG 1,BEACONINT,100"},
        Echo_Case{"RateSet", "MEASCFG? 1,OPERRATESET", "MEASCFG 1,OPERRATESET,ALL"},
        Echo_Case{"DriverConfig", "MEASCFG? 1,DRVCFG", "MEASCFG 1,DRVCFG,0"},
        Echo_Case{"CountryState", "MEASCFG? 1,COUNTRY,STATE", "MEASCFG 1,COUNTRY,STATE,DISABLE"},
        Echo_Case{"CountryRegion", "MEASCFG? 1,COUNTRY,REGION", "MEASCFG 1,COUNTRY,REGION,US"},
        Echo_Case{"CountryInfo24", "MEASCFG? 1,COUNTRY,2PT4GHZ", "MEASCFG 1,COUNTRY,2PT4GHZ,20.0,1,11"},
        Echo_Case{"CountryInfoBand3", "MEASCFG? 1,COUNTRY,5GHZB3", "MEASCFG 1,COUNTRY,5GHZB3,30.0,149,5"},
        Echo_Case{"NetworksBeforeAScan", "MEASCFG? 1,NWAVAIL", "NWAVAIL,1,0"},
        Echo_Case{"StationsBeforeASelection", "MEASCFG? 1,NWMACADDR,5,1", "NWMACADDR,1,0"},
        Echo_Case{"ChangeFlagsWithBlank", "MEASCFG? 1, CFGCHG", "CFGCHG,1,0000000000"},
        // Path loss.
        Echo_Case{"PathLossState", "MEASCFG? 1,PATHSTATE", "MEASCFG 1,PATHSTATE,OFF"},
        Echo_Case{"PathLossTable", "MEASCFG? 1,PATHTBL,TX", "MEASCFG 1,PATHTBL,0"},
        // System.
        Echo_Case{"LanMode", "SYSCFG? LAN,MODE", "SYSCFG LAN,MODE,AUTO"},
        Echo_Case{"LanAddress", "SYSCFG? LAN,ADDR", "SYSCFG LAN,ADDR,192.168.1.100,255.255.255.0"},
        Echo_Case{"LanConfigAutomatic", "SYSCFG? LAN", "SYSCFG LAN,AUTO,192.168.1.57,255.255.255.0"},
        Echo_Case{"GpibAddress", "SYSCFG? GPIBADDR", "SYSCFG GPIBADDR,25"}),
    [](const auto& info) { return std::string(info.param.name); });

// Read-only identity and status items; the *TST? and *INS? common queries answer a bare "0", and
// the error lists start as all zeros, which the refused-value test relies on when it looks for a
// new entry at the front.
INSTANTIATE_TEST_SUITE_P(
    Basics, Power_On_Echo,
    ::testing::Values(
        Echo_Case{"UnitMacAddress", "MEASCFG? 1,UNITMACADDR", "MEASCFG 1,UNITMACADDR,000B6B01E2A7"},
        Echo_Case{"PowerLevel", "MEASCFG? 1,TXPWR", "MEASCFG 1,TXPWR,-50.0"},
        Echo_Case{"ChannelWithoutOffset", "MEASCFG? 1,CHANNELNUM", "MEASCFG 1,CHANNELNUM,6"},
        Echo_Case{"MeasurementStatus", "MEASCFG? 1,STATUS", "STATUS,1,00000000000000"},
        Echo_Case{"Reference", "SYSCFG? REF", "SYSCFG REF,INT"},
        Echo_Case{"SystemErrors", "SYSCFG? ERRLST", "SYSCFG ERRLST,000000000000000000000000000000000000"},
        Echo_Case{"MeasurementErrors", "MEASCFG? 1,ERRLST",
                  "MEASCFG 1,ERRLST,0000000000000000000000000000000000000000!NO ERROR!NO ERROR"},
        Echo_Case{"RadioError", "MEASCFG? 1,RADIOERR", "MEASCFG 1,RADIOERR,0000,"},
        Echo_Case{"SelfTest", "*TST?", "0"},
        Echo_Case{"InstrumentStatus", "*INS?", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// One accepted setting; command may chain several commands with ';' when the value is only valid
// once another item has been changed first.
struct Set_Case {
  const char* name;
  // Sent between *CLS and *OPC, so every chained part must be accepted for the status check to
  // pass.
  const char* command;
  // May read an item other than the one set, as when a created network is checked through its
  // BSSID.
  const char* query;
  // The instrument's own spelling: words upper-cased, numbers reformatted, such as NUMMEAS 10.0
  // read back as 10 and ALPHA 1 read back as 1.00.
  const char* reply;
};

// Like the echo fixture, it builds a new bench per case so a setting never leaks into another
// case.
class Set_And_Read_Back : public ::testing::TestWithParam<Set_Case> {};

// A successful set is proven twice: by the status register and by reading the item back.
TEST_P(Set_And_Read_Back, InstrumentTakesTheValueAndReportsItInItsSpelling) {
  Sim_Bench bench;
  // *CLS empties the event status register, *OPC then sets its operation-complete bit (value 1 in
  // IEEE 488.2), and *ESR? reads it; "1" therefore means the commands completed and raised no
  // error bit. For example, "*CLS;MEASCFG 1,PKTLEN,1500;*OPC;*ESR?" must answer "1".
  EXPECT_EQ(bench.Query(std::string("*CLS;") + GetParam().command + ";*OPC;*ESR?"), "1");
  // Read back in a separate query so the check covers the stored state, not just acceptance of the
  // command.
  EXPECT_EQ(bench.Query(GetParam().query), GetParam().reply);
}

// Several cases switch the standard first because the value is only legal there: 5.5 Mbps needs
// 11b, channel 184 needs 11a, and the 40MHZU PPDU type follows WLANSTD N. DsssRateOn11g shows that
// a DSSS rate is accepted under the default G. The BSSID case expects the same value that
// UNITMACADDR reports at power-on. DriverConfig sends REFRESH after the value and still reads 9.
INSTANTIATE_TEST_SUITE_P(
    Vocabulary, Set_And_Read_Back,
    ::testing::Values(
        Set_Case{"RateOf11b", "MEASCFG 1,WLANSTD,B;MEASCFG 1,TXRATE,5.5", "MEASCFG? 1,TXRATE", "MEASCFG 1,TXRATE,5.5"},
        Set_Case{"DsssRateOn11g", "MEASCFG 1,TXRATE,2", "MEASCFG? 1,TXRATE", "MEASCFG 1,TXRATE,2"},
        Set_Case{"Channel11aJapan", "MEASCFG 1,WLANSTD,A;MEASCFG 1,CHANNELNUM,184", "MEASCFG? 1,CHANNELNUM",
                 "MEASCFG 1,CHANNELNUM,184"},
        Set_Case{"Channel14On11b", "MEASCFG 1,WLANSTD,B;MEASCFG 1,CHANNELNUM,14", "MEASCFG? 1,CHANNELNUM",
                 "MEASCFG 1,CHANNELNUM,14"},
        Set_Case{"TestModeMixedCase", "MEASCFG 1,TESTMODE,Direct", "MEASCFG? 1,TESTMODE", "MEASCFG 1,TESTMODE,DIRECT"},
        Set_Case{"MeasMode", "MEASCFG 1,MODE,RXMODE", "MEASCFG? 1,MODE", "MEASCFG 1,MODE,RXMODE"},
        Set_Case{"FrameTypeMixedCase", "MEASCFG 1,FRAMETYPE,Ack", "MEASCFG? 1,FRAMETYPE", "MEASCFG 1,FRAMETYPE,ACK"},
        Set_Case{"DutPower", "MEASCFG 1,DUTPWR,-30", "MEASCFG? 1,DUTPWR", "MEASCFG 1,DUTPWR,-30"},
        Set_Case{"RefRadio", "MEASCFG 1,RADIOSEL,EXT", "MEASCFG? 1,RADIOSEL", "MEASCFG 1,RADIOSEL,EXT"},
        Set_Case{"SigGenMode", "MEASCFG 1,SIGGEN,MODE,CS", "MEASCFG? 1,SIGGEN,MODE", "MEASCFG 1,SIGGEN,MODE,CS"},
        Set_Case{"Range", "MEASCFG 1,RANGE,2", "MEASCFG? 1,RANGE", "MEASCFG 1,RANGE,2"},
        Set_Case{"AutoRange", "MEASCFG 1,RANGE,AUTO;MEASCFG 1,AUTORNGMODE,LOW", "MEASCFG? 1,AUTORNGMODE",
                 "MEASCFG 1,AUTORNGMODE,LOW"},
        Set_Case{"RfOptimization", "MEASCFG 1,RFOPT,LOWACP", "MEASCFG? 1,RFOPT", "MEASCFG 1,RFOPT,LOWACP"},
        Set_Case{"Dither", "MEASCFG 1,DITHER,ON", "MEASCFG? 1,DITHER", "MEASCFG 1,DITHER,ON"},
        Set_Case{"FreqBand", "MEASCFG 1,WLANSTD,N;MEASCFG 1,NCONFIG,FREQBAND,5GHZ", "MEASCFG? 1,NCONFIG,FREQBAND",
                 "MEASCFG 1,NCONFIG,FREQBAND,5GHZ"},
        Set_Case{"PpduFormat", "MEASCFG 1,NCONFIG,PPDUFORMAT,HTGF", "MEASCFG? 1,NCONFIG,PPDUFORMAT",
                 "MEASCFG 1,NCONFIG,PPDUFORMAT,HTGF"},
        Set_Case{"PpduType", "MEASCFG 1,WLANSTD,N;MEASCFG 1,NCONFIG,PPDUTYPE,40MHZU", "MEASCFG? 1,NCONFIG,PPDUTYPE",
                 "MEASCFG 1,NCONFIG,PPDUTYPE,40MHZU"},
        Set_Case{"TwoStreamMcs", "MEASCFG 1,NCONFIG,MCSINDEX,15", "MEASCFG? 1,NCONFIG,MCSINDEX",
                 "MEASCFG 1,NCONFIG,MCSINDEX,15"},
        Set_Case{"NDataRate", "MEASCFG 1,NCONFIG,TXRATE,11", "MEASCFG? 1,NCONFIG,TXRATE", "MEASCFG 1,NCONFIG,TXRATE,11"},
        Set_Case{"GuardIntervalBoxText", "MEASCFG 1,NCONFIG,GUARDINT,Short", "MEASCFG? 1,NCONFIG,GUARDINT",
                 "MEASCFG 1,NCONFIG,GUARDINT,SHORT"},
        Set_Case{"NPreamble", "MEASCFG 1,NCONFIG,PREAMBLE,Short", "MEASCFG? 1,NCONFIG,PREAMBLE",
                 "MEASCFG 1,NCONFIG,PREAMBLE,SHORT"},
        Set_Case{"PacketLength", "MEASCFG 1,PKTLEN,1500", "MEASCFG? 1,PKTLEN", "MEASCFG 1,PKTLEN,1500"},
        Set_Case{"PreambleBoxText", "MEASCFG 1,PREAMBLE,Short", "MEASCFG? 1,PREAMBLE", "MEASCFG 1,PREAMBLE,SHORT"},
        Set_Case{"Payload", "MEASCFG 1,PAYLOAD,pn7", "MEASCFG? 1,PAYLOAD", "MEASCFG 1,PAYLOAD,PN7"},
        Set_Case{"PacketTypeMixedCase", "MEASCFG 1,PktType,Broadcast", "MEASCFG? 1,PKTTYPE", "MEASCFG 1,PKTTYPE,BROADCAST"},
        Set_Case{"TxInterval", "MEASCFG 1,TXINTERVAL,65535", "MEASCFG? 1,TXINTERVAL", "MEASCFG 1,TXINTERVAL,65535"},
        Set_Case{"IfInterval", "MEASCFG 1,IFINTERVAL,200", "MEASCFG? 1,IFINTERVAL", "MEASCFG 1,IFINTERVAL,200"},
        Set_Case{"PlInterval", "MEASCFG 1,PLINTERVAL,50", "MEASCFG? 1,PLINTERVAL", "MEASCFG 1,PLINTERVAL,50"},
        Set_Case{"Packets", "MEASCFG 1,PERPKTS,10000", "MEASCFG? 1,PERPKTS", "MEASCFG 1,PERPKTS,10000"},
        Set_Case{"DutMacUpperCased", "MEASCFG 1,MACADDR,00e098f0fbce", "MEASCFG? 1,MACADDR", "MEASCFG 1,MACADDR,00E098F0FBCE"},
        Set_Case{"PretriggerSeconds", "MEASCFG 1,PRETRG,-0.0001", "MEASCFG? 1,PRETRG", "MEASCFG 1,PRETRG,-0.0001"},
        Set_Case{"CaptureWidth", "MEASCFG 1,PROFCAP,POWER,0,0.00595", "MEASCFG? 1,PROFCAP,POWER",
                 "MEASCFG 1,PROFCAP,POWER,0,0.00595"},
        Set_Case{"TriggerRf", "MEASCFG 1,TRGSRC,RF,-20,Fall", "MEASCFG? 1,TRGSRC", "MEASCFG 1,TRGSRC,RF,-20,FALL"},
        Set_Case{"TriggerExternal", "MEASCFG 1,TRGSRC,EXT,Rise", "MEASCFG? 1,TRGSRC", "MEASCFG 1,TRGSRC,EXT,RISE"},
        Set_Case{"TriggerVideo", "MEASCFG 1,TRGSRC,VIDEO,Fall", "MEASCFG? 1,TRGSRC", "MEASCFG 1,TRGSRC,VIDEO,FALL"},
        Set_Case{"TriggerFreeRun", "MEASCFG 1,TRGSRC,FR", "MEASCFG? 1,TRGSRC", "MEASCFG 1,TRGSRC,FR"},
        Set_Case{"Gate", "MEASCFG 1,GATE,2,0.0000125,0.0002", "MEASCFG? 1,GATE,2", "MEASCFG 1,GATE,2,0.0000125,0.0002"},
        Set_Case{"ProfileAveraging", "MEASCFG 1,PROFAVG,POWER,ON;MEASCFG 1,PROFAVG,CCDF2,OFF", "MEASCFG? 1,PROFAVG,CCDF2",
                 "MEASCFG 1,PROFAVG,CCDF2,OFF"},
        Set_Case{"Mute", "MEASCFG 1,MUTE,ENABLE", "MEASCFG? 1,MUTE", "MEASCFG 1,MUTE,ENABLE"},
        Set_Case{"AveragingAsFloat", "MEASCFG 1,NUMMEAS,10.0", "MEASCFG? 1,NUMMEAS", "MEASCFG 1,NUMMEAS,10"},
        Set_Case{"ObwPercent", "MEASCFG 1,OBWPCT,99.5", "MEASCFG? 1,OBWPCT", "MEASCFG 1,OBWPCT,99.5"},
        Set_Case{"CcdfPercent", "MEASCFG 1,PDPCT,0.01", "MEASCFG? 1,PDPCT", "MEASCFG 1,PDPCT,0.01"},
        Set_Case{"FlatnessLimits", "MEASCFG 1,SFMASK,3.0,-5.0,-1.5", "MEASCFG? 1,SFMASK", "MEASCFG 1,SFMASK,3.0,-5.0,-1.5"},
        Set_Case{"MaskSelection", "MEASCFG 1,SMSEL,3", "MEASCFG? 1,SMSEL", "MEASCFG 1,SMSEL,3"},
        Set_Case{"MaskLimits", "MEASCFG 1,SMLIM,4,-50,-30", "MEASCFG? 1,SMLIM,4", "MEASCFG 1,SMLIM,4,-50.0,-30.0"},
        Set_Case{"EvmChips", "MEASCFG 1,EVMCFG,EVMCHIP,11000", "MEASCFG? 1,EVMCFG,EVMCHIP", "MEASCFG 1,EVMCFG,EVMCHIP,11000"},
        Set_Case{"EvmChipClock", "MEASCFG 1,EVMCFG,CHIPCLK,3300", "MEASCFG? 1,EVMCFG,CHIPCLK", "MEASCFG 1,EVMCFG,CHIPCLK,3300"},
        Set_Case{"EvmSymbols", "MEASCFG 1,EVMCFG,EVMSYM,500", "MEASCFG? 1,EVMCFG,EVMSYM", "MEASCFG 1,EVMCFG,EVMSYM,500"},
        Set_Case{"EvmSymbolClock", "MEASCFG 1,EVMCFG,SYMCLK,100", "MEASCFG? 1,EVMCFG,SYMCLK", "MEASCFG 1,EVMCFG,SYMCLK,100"},
        Set_Case{"EvmAuto", "MEASCFG 1,EVMCFG,MODE,MANUAL", "MEASCFG? 1,EVMCFG,MODE", "MEASCFG 1,EVMCFG,MODE,MANUAL"},
        Set_Case{"EvmDsss", "MEASCFG 1,EVMCFG,EVMDSSS,USERDEF", "MEASCFG? 1,EVMCFG,EVMDSSS", "MEASCFG 1,EVMCFG,EVMDSSS,USERDEF"},
        Set_Case{"PilotTracking", "MEASCFG 1,EVMCFG,TRACKING,PHASEMAG", "MEASCFG? 1,EVMCFG,TRACKING",
                 "MEASCFG 1,EVMCFG,TRACKING,PHASEMAG"},
        Set_Case{"ChannelEstimation", "MEASCFG 1,EVMCFG,CHANEST,FULLPKT", "MEASCFG? 1,EVMCFG,CHANEST",
                 "MEASCFG 1,EVMCFG,CHANEST,FULLPKT"},
        Set_Case{"DsssFilter", "MEASCFG 1,EVMCFG,FILTER,RNYQUIST", "MEASCFG? 1,EVMCFG,FILTER", "MEASCFG 1,EVMCFG,FILTER,RNYQUIST"},
        Set_Case{"DsssFilterBt", "MEASCFG 1,EVMCFG,BT,0.3", "MEASCFG? 1,EVMCFG,BT", "MEASCFG 1,EVMCFG,BT,0.3"},
        Set_Case{"DsssFilterAlpha", "MEASCFG 1,EVMCFG,ALPHA,1", "MEASCFG? 1,EVMCFG,ALPHA", "MEASCFG 1,EVMCFG,ALPHA,1.00"},
        Set_Case{"NetworkType", "MEASCFG 1,NWTYPE,AP", "MEASCFG? 1,NWTYPE", "MEASCFG 1,NWTYPE,AP"},
        Set_Case{"SsidKeepsItsCase", "MEASCFG 1,NWSSID,4,Test", "MEASCFG? 1,NWSSID", "MEASCFG 1,NWSSID,4,Test"},
        Set_Case{"SsidWithCommas", "MEASCFG 1,NWSSID,7,Lab,2,3", "MEASCFG? 1,NWSSID", "MEASCFG 1,NWSSID,7,Lab,2,3"},
        Set_Case{"CreatedNetworkHasTheUnitsBssid", "MEASCFG 1,NWSSID,4,Test", "MEASCFG? 1,BSSID", "MEASCFG 1,BSSID,000B6B01E2A7"},
        Set_Case{"DutIp", "MEASCFG 1,DUTIP,10.0.0.255", "MEASCFG? 1,DUTIP", "MEASCFG 1,DUTIP,10.0.0.255"},
        Set_Case{"IpParameters", "MEASCFG 1,IPPARMS,192.168.1.253,255.255.0.0", "MEASCFG? 1,IPPARMS",
                 "MEASCFG 1,IPPARMS,192.168.1.253,255.255.0.0"},
        Set_Case{"IpProperties", "MEASCFG 1,IPPROP,AUTO", "MEASCFG? 1,IPPROP", "MEASCFG 1,IPPROP,AUTO"},
        Set_Case{"BeaconInterval", "MEASCFG 1,BEACONINT,1000", "MEASCFG? 1,BEACONINT", "MEASCFG 1,BEACONINT,1000"},
        Set_Case{"RateSet", "MEASCFG 1,OPERRATESET,SINGLE", "MEASCFG? 1,OPERRATESET", "MEASCFG 1,OPERRATESET,SINGLE"},
        Set_Case{"DriverConfig", "MEASCFG 1,DRVCFG,9;MEASCFG 1,REFRESH", "MEASCFG? 1,DRVCFG", "MEASCFG 1,DRVCFG,9"},
        Set_Case{"CountryState", "MEASCFG 1,COUNTRY,STATE,ENABLE", "MEASCFG? 1,COUNTRY,STATE", "MEASCFG 1,COUNTRY,STATE,ENABLE"},
        Set_Case{"CountryRegion", "MEASCFG 1,COUNTRY,REGION,DE", "MEASCFG? 1,COUNTRY,REGION", "MEASCFG 1,COUNTRY,REGION,DE"},
        Set_Case{"CountryInfoWithBlank", "MEASCFG 1, COUNTRY,5GHZB1,23,8,4", "MEASCFG? 1,COUNTRY,5GHZB1",
                 "MEASCFG 1,COUNTRY,5GHZB1,23.0,8,4"},
        Set_Case{"PathLossState", "MEASCFG 1,PATHSTATE,ON", "MEASCFG? 1,PATHSTATE", "MEASCFG 1,PATHSTATE,ON"},
        Set_Case{"Reference", "SYSCFG REF,EXT", "SYSCFG? REF", "SYSCFG REF,EXT"},
        Set_Case{"LanMode", "SYSCFG LAN,MODE,MANUAL", "SYSCFG? LAN,MODE", "SYSCFG LAN,MODE,MANUAL"},
        Set_Case{"LanConfigManual", "SYSCFG LAN,MODE,MANUAL;SYSCFG LAN,ADDR,10.0.0.1,255.255.255.0", "SYSCFG? LAN",
                 "SYSCFG LAN,MANUAL,10.0.0.1,255.255.255.0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Number and word formatting of read-back values. TXPWR always shows one decimal: -7 reads -7.0,
// +0 reads 0.0, and -0.04 rounds to 0.0 without a minus sign. -100 is accepted at the low end
// while 0.1 is refused below, and lower-case words come back upper-cased.
INSTANTIATE_TEST_SUITE_P(
    Spelling, Set_And_Read_Back,
    ::testing::Values(
        Set_Case{"WholeNumber", "MEASCFG 1,TXPWR,-7", "MEASCFG? 1,TXPWR", "MEASCFG 1,TXPWR,-7.0"},
        Set_Case{"PlusSign", "MEASCFG 1,TXPWR,+0", "MEASCFG? 1,TXPWR", "MEASCFG 1,TXPWR,0.0"},
        Set_Case{"NoNegativeZero", "MEASCFG 1,TXPWR,-0.04", "MEASCFG? 1,TXPWR", "MEASCFG 1,TXPWR,0.0"},
        Set_Case{"LowerLimit", "MEASCFG 1,TXPWR,-100", "MEASCFG? 1,TXPWR", "MEASCFG 1,TXPWR,-100.0"},
        Set_Case{"SecondaryChannel", "MEASCFG 1,WLANSTD,N;MEASCFG 1,NCONFIG,PPDUTYPE,40MHZ;MEASCFG 1,CHANNELNUM,6,-1",
                 "MEASCFG? 1,CHANNELNUM", "MEASCFG 1,CHANNELNUM,6,-1"},
        Set_Case{"WordUpperCased", "SYSCFG REF,ext", "SYSCFG? REF", "SYSCFG REF,EXT"},
        Set_Case{"Standard", "MEASCFG 1,WLANSTD,n", "MEASCFG? 1,WLANSTD", "MEASCFG 1,WLANSTD,N"}),
    [](const auto& info) { return std::string(info.param.name); });

// One refused command; the case is built so the instrument is first put where the value is
// illegal, and then the command is checked against an explained error.
struct Refused_Case {
  const char* name;
  const char* setup;    // sent first, must be accepted
  const char* command;  // refused
  const char* query;    // reads the same before and after
  // The error expected to head the error list; the same code is also used to fetch the error's
  // explanation and to look up the expected text.
  std::uint16_t code;
};

// Each case starts from its own fresh bench, so the error lists and the status register hold only
// what this case produced.
class Refused_Value : public ::testing::TestWithParam<Refused_Case> {};

// The flow is: apply the setup, prove that it raised nothing, snapshot the item, send the refused
// command, then check the status bits, the unchanged item, the error-list entry and the
// explanation text, in that order.
TEST_P(Refused_Value, RaisesAnExplainedExecutionErrorAndChangesNothing) {
  // Bound by reference to the parameter storage, which outlives the test body.
  const Refused_Case& c = GetParam();
  Sim_Bench bench;
  // Cases with an empty setup send nothing; the first-character test skips them.
  if (*c.setup) bench.Send(c.setup);
  // ASSERT stops the case if the setup itself raised an event, because a later error-list check
  // could otherwise see the setup's error rather than the refused command's.
  ASSERT_EQ(bench.Query("*ESR?"), "0") << "setup refused";
  // Captured after the setup, so "unchanged" means unchanged from the prepared state, not from
  // power-on.
  const std::string before = bench.Query(c.query);

  // 17 is the IEEE 488.2 operation-complete bit (1) plus the execution-error bit (16). Any other
  // value means the command was accepted, or refused for a different class of error.
  EXPECT_EQ(bench.Query(std::string("*CLS;") + c.command + ";*OPC;*ESR?"), "17");  // complete + execution error
  // A refused value must leave the item exactly as it was, including its formatting.
  EXPECT_EQ(bench.Query(c.query), before);
  // The query's first letter picks the list: a SYSCFG item uses the system list, where the digits
  // are the second field of "SYSCFG ERRLST,...", and anything else uses the measurement list, the
  // third field of "MEASCFG 1,ERRLST,...". at() throws rather than reading past a short reply.
  const std::string list = Fields(bench.Query(c.query[0] == 'S' ? "SYSCFG? ERRLST" : "MEASCFG? 1,ERRLST")).at(c.query[0] == 'S' ? 1 : 2);
  // The first four characters must be this code as Hex4 renders it and the next four must be
  // zeros, so the refused command is the only entry. This holds only because the setup raised
  // nothing.
  EXPECT_EQ(list.substr(0, 8), Hex4(c.code) + "0000");
  // Asks the instrument to explain the code just logged; the reply is split with a field limit of
  // five, so the last element can hold the message even if it contains commas.
  const std::vector<std::string> message = Fields(bench.Query("MEASCFG? 1,ERRMESS," + Hex4(c.code)), 5);
  // ASSERT keeps the indexing below from running on a shorter reply.
  ASSERT_EQ(message.size(), 5u);
  // The fourth field names the error class, which must agree with the execution-error bit seen in
  // the status register.
  EXPECT_EQ(message[3], "EXECUTION");
  // The text must equal the simulator's own table entry; the lookup is dereferenced, so every code
  // listed below must be present in that table.
  EXPECT_EQ(message[4], Error_Message_Text(*Find_Error(c.code)));
}

// Cases are grouped by the rule they break. Each setup first sets the standard, band or mode that
// makes the value illegal: DSSS rates under A or 5 GHz, channel 14 under N, a secondary channel
// while still 20 MHz. SsidLengthWrong declares 5 characters for the four-letter "Test", while
// SsidTooLong declares a length of 33 that matches its 33 characters but exceeds the limit.
// GateThree reads gate 1 as the unchanged item, and NetworkNotScanned relies on NWAVAIL reporting
// zero networks at power-on.
INSTANTIATE_TEST_SUITE_P(
    Vocabulary, Refused_Value,
    ::testing::Values(
        Refused_Case{"OfdmRateOn11b", "MEASCFG 1,WLANSTD,B", "MEASCFG 1,TXRATE,6", "MEASCFG? 1,TXRATE", Error_Code::Rate_Not_In_Standard},
        Refused_Case{"DsssRateOn11a", "MEASCFG 1,WLANSTD,A", "MEASCFG 1,TXRATE,11", "MEASCFG? 1,TXRATE", Error_Code::Rate_Not_In_Standard},
        Refused_Case{"DsssRateIn5GHz", "MEASCFG 1,WLANSTD,N;MEASCFG 1,NCONFIG,FREQBAND,5GHZ", "MEASCFG 1,NCONFIG,TXRATE,2",
                     "MEASCFG? 1,NCONFIG,TXRATE", Error_Code::Rate_Not_In_Standard},
        Refused_Case{"NoSuchRate", "", "MEASCFG 1,TXRATE,7", "MEASCFG? 1,TXRATE", Error_Code::Bad_Value},
        Refused_Case{"Channel15On11g", "", "MEASCFG 1,CHANNELNUM,15", "MEASCFG? 1,CHANNELNUM", Error_Code::Channel_Not_In_Band},
        Refused_Case{"Channel14On11n", "MEASCFG 1,WLANSTD,N", "MEASCFG 1,CHANNELNUM,14", "MEASCFG? 1,CHANNELNUM",
                     Error_Code::Channel_Not_In_Band},
        Refused_Case{"Channel2400On11a", "MEASCFG 1,WLANSTD,A", "MEASCFG 1,CHANNELNUM,6", "MEASCFG? 1,CHANNELNUM",
                     Error_Code::Channel_Not_In_Band},
        Refused_Case{"SecondaryOffTheBand", "MEASCFG 1,WLANSTD,N;MEASCFG 1,NCONFIG,PPDUTYPE,40MHZ", "MEASCFG 1,CHANNELNUM,11,+1",
                     "MEASCFG? 1,CHANNELNUM", Error_Code::Channel_Not_In_Band},
        Refused_Case{"SecondaryOn20MHz", "", "MEASCFG 1,CHANNELNUM,6,+1", "MEASCFG? 1,CHANNELNUM", Error_Code::Conflicting_Setting},
        Refused_Case{"NetworkModeWith11n", "MEASCFG 1,WLANSTD,N", "MEASCFG 1,TESTMODE,NETWORK", "MEASCFG? 1,TESTMODE",
                     Error_Code::Conflicting_Setting},
        Refused_Case{"ShortPreambleAt1Mbps", "MEASCFG 1,WLANSTD,B;MEASCFG 1,TXRATE,1", "MEASCFG 1,PREAMBLE,SHORT",
                     "MEASCFG? 1,PREAMBLE", Error_Code::Conflicting_Setting},
        Refused_Case{"Mcs32Outside40MHzDuplicate", "MEASCFG 1,WLANSTD,N", "MEASCFG 1,NCONFIG,MCSINDEX,32",
                     "MEASCFG? 1,NCONFIG,MCSINDEX", Error_Code::Conflicting_Setting},
        Refused_Case{"McsBeyondTwoStreams", "", "MEASCFG 1,NCONFIG,MCSINDEX,16", "MEASCFG? 1,NCONFIG,MCSINDEX", Error_Code::Bad_Value},
        Refused_Case{"NonHt40MHz", "MEASCFG 1,NCONFIG,PPDUFORMAT,NONHT", "MEASCFG 1,NCONFIG,PPDUTYPE,40MHZ",
                     "MEASCFG? 1,NCONFIG,PPDUTYPE", Error_Code::Conflicting_Setting},
        Refused_Case{"PacketTooLongForNetwork", "", "MEASCFG 1,PKTLEN,1501", "MEASCFG? 1,PKTLEN", Error_Code::Length_Out_Of_Limits},
        Refused_Case{"PacketTooShortFor54", "", "MEASCFG 1,PKTLEN,100", "MEASCFG? 1,PKTLEN", Error_Code::Length_Out_Of_Limits},
        Refused_Case{"ReceiverPacketTooShort", "MEASCFG 1,MODE,RXMODE", "MEASCFG 1,PKTLEN,59", "MEASCFG? 1,PKTLEN",
                     Error_Code::Length_Out_Of_Limits},
        Refused_Case{"LowRangeWithThreeRanges", "", "MEASCFG 1,RANGE,1L", "MEASCFG? 1,RANGE", Error_Code::Conflicting_Setting},
        Refused_Case{"PowerAboveZero", "", "MEASCFG 1,TXPWR,0.1", "MEASCFG? 1,TXPWR", Error_Code::Out_Of_Range},
        Refused_Case{"DutPower31", "", "MEASCFG 1,DUTPWR,31", "MEASCFG? 1,DUTPWR", Error_Code::Out_Of_Range},
        Refused_Case{"IfInterval201", "", "MEASCFG 1,IFINTERVAL,201", "MEASCFG? 1,IFINTERVAL", Error_Code::Out_Of_Range},
        Refused_Case{"PlInterval4", "", "MEASCFG 1,PLINTERVAL,4", "MEASCFG? 1,PLINTERVAL", Error_Code::Out_Of_Range},
        Refused_Case{"TxInterval65536", "", "MEASCFG 1,TXINTERVAL,65536", "MEASCFG? 1,TXINTERVAL", Error_Code::Out_Of_Range},
        Refused_Case{"AveragingWithFraction", "", "MEASCFG 1,NUMMEAS,1.5", "MEASCFG? 1,NUMMEAS", Error_Code::Bad_Value},
        Refused_Case{"PretriggerAfterTrigger", "", "MEASCFG 1,PRETRG,0.0001", "MEASCFG? 1,PRETRG", Error_Code::Out_Of_Range},
        Refused_Case{"CaptureWiderThanMemory", "", "MEASCFG 1,PROFCAP,POWER,0,0.02", "MEASCFG? 1,PROFCAP,POWER",
                     Error_Code::Out_Of_Range},
        Refused_Case{"TriggerLevelTooHigh", "", "MEASCFG 1,TRGSRC,RF,21,RISE", "MEASCFG? 1,TRGSRC", Error_Code::Out_Of_Range},
        Refused_Case{"TriggerEdgeUnknown", "", "MEASCFG 1,TRGSRC,EXT,UP", "MEASCFG? 1,TRGSRC", Error_Code::Bad_Value},
        Refused_Case{"GateThree", "", "MEASCFG 1,GATE,3,0,0.0001", "MEASCFG? 1,GATE,1", Error_Code::Bad_Value},
        Refused_Case{"EvmChipsTooFew", "", "MEASCFG 1,EVMCFG,EVMCHIP,219", "MEASCFG? 1,EVMCFG,EVMCHIP", Error_Code::Out_Of_Range},
        Refused_Case{"FilterBtTooSmall", "", "MEASCFG 1,EVMCFG,BT,0.2", "MEASCFG? 1,EVMCFG,BT", Error_Code::Out_Of_Range},
        Refused_Case{"SsidLengthWrong", "", "MEASCFG 1,NWSSID,5,Test", "MEASCFG? 1,NWSSID", Error_Code::SSID_Length},
        Refused_Case{"SsidTooLong", "", "MEASCFG 1,NWSSID,33,ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", "MEASCFG? 1,NWSSID",
                     Error_Code::Out_Of_Range},
        Refused_Case{"DutIpField256", "", "MEASCFG 1,DUTIP,10.0.0.256", "MEASCFG? 1,DUTIP", Error_Code::Bad_Address},
        Refused_Case{"MaskWithThreeFields", "", "MEASCFG 1,IPPARMS,10.0.0.1,255.255.0", "MEASCFG? 1,IPPARMS", Error_Code::Bad_Address},
        Refused_Case{"BeaconInterval19", "", "MEASCFG 1,BEACONINT,19", "MEASCFG? 1,BEACONINT", Error_Code::Out_Of_Range},
        Refused_Case{"CountryFirstChannelOffBand", "", "MEASCFG 1,COUNTRY,5GHZB2,20,36,4", "MEASCFG? 1,COUNTRY,5GHZB2",
                     Error_Code::Channel_Not_In_Band},
        Refused_Case{"NetworkNotScanned", "", "MEASCFG 1,NWSELECT,1", "MEASCFG? 1,NWSSID", Error_Code::No_Network},
        Refused_Case{"PathLossAbove100", "", "MEASCFG 1,PATHADD,6,100.1,TX", "MEASCFG? 1,PATHTBL,TX", Error_Code::Out_Of_Range},
        Refused_Case{"PathLossChannelOffBand", "", "MEASCFG 1,PATHADD,36,3,TX", "MEASCFG? 1,PATHTBL,TX",
                     Error_Code::Channel_Not_In_Band},
        Refused_Case{"LanAddressBad", "", "SYSCFG LAN,ADDR,10.0.0,255.255.255.0", "SYSCFG? LAN,ADDR", Error_Code::Bad_Address},
        Refused_Case{"GpibAddress31", "", "SYSCFG GPIBADDR,31", "SYSCFG? GPIBADDR", Error_Code::Out_Of_Range}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
