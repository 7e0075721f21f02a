// The IEEE 488.2 status model as the controller's waits see it: event register bits
// after good and bad commands, service requests and their release by serial poll.
#include "Sim_Bench.h"

namespace {

// *ESE 57 enables event bits 0, 3, 4 and 5: operation complete, device error, execution error and
// command error. *SRE 48 enables the event summary and message available, and Query_Prefix's 49
// adds bit 0.
const std::string Command_Prefix = "*CLS;*ESE 57;*SRE 48;";
const std::string Query_Prefix = "*CLS;*ESE 57;*SRE 49;";

struct Event_Case {
  const char* name;
  const char* command;
  int esr;
};

class Event_Register : public ::testing::TestWithParam<Event_Case> {};

// *OPC sets operation complete, which together with any error bit from the command feeds the event
// summary bit 0x20 and, through it, the request.
TEST_P(Event_Register, CommandEndingInOpcRaisesServiceRequestWithItsEventBits) {
  Sim_Bench bench;
  bench.Send(Command_Prefix + GetParam().command + ";*OPC");

  EXPECT_TRUE(bench.Srq());
  EXPECT_EQ(bench.Poll(), 0x60) << "event summary with request service";
  EXPECT_EQ(bench.Poll(), 0x20) << "the poll released the request";
  EXPECT_FALSE(bench.Srq());
  EXPECT_EQ(bench.Query("*ESR?"), std::to_string(GetParam().esr));
  EXPECT_EQ(bench.Query("*ESR?"), "0") << "reading the register clears it";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Event_Register,
    ::testing::Values(Event_Case{"Accepted", "MEASCFG 1,TXPWR,-10", 0x01},
                      Event_Case{"AcceptedSystem", "SYSCFG REF,EXT", 0x01},
                      Event_Case{"UnknownItem", "MEASCFG 1,BOGUS,1", 0x21},
                      Event_Case{"UnknownCommonCommand", "*FOO", 0x21},
                      Event_Case{"UnknownHeader", "MEASURE 1,TXPWR,-10", 0x21},
                      Event_Case{"MissingValue", "MEASCFG 1,TXPWR", 0x21},
                      Event_Case{"TooManyValues", "MEASCFG 1,TXPWR,-10,-20", 0x21},
                      Event_Case{"QueryOnlyItem", "MEASCFG 1,UNITMACADDR,001122334455", 0x21},
                      Event_Case{"OutOfRange", "MEASCFG 1,TXPWR,5", 0x11},
                      Event_Case{"NotANumber", "MEASCFG 1,TXPWR,loud", 0x11},
                      Event_Case{"WordNotAccepted", "SYSCFG REF,SIDEWAYS", 0x11},
                      Event_Case{"WrongChannel", "MEASCFG 2,TXPWR,-10", 0x11},
                      Event_Case{"RegisterOutOfRange", "*SRE 1e300", 0x11},
                      Event_Case{"UnknownTraceKind", "MEASCFG? 1,RDPROF,POWER,MEDIAN,BINARY", 0x11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Status_Model, QueryReplyRaisesMessageAvailableAndRequestUntilPolled) {
  Sim_Bench bench;
  bench.Send(Query_Prefix + "*IDN?");

  EXPECT_TRUE(bench.Srq());
  // The first poll carries the request plus message available (0x50) and drops the line. Message
  // available goes away only when the reply is read.
  EXPECT_EQ(bench.Poll(), 0x50);
  EXPECT_FALSE(bench.Srq());
  EXPECT_EQ(bench.Poll(), 0x10) << "message available stays until the reply is read";
  EXPECT_EQ(bench.Reply(), "Tessaly,KR2270C,KR0123456,11.20");
  EXPECT_EQ(bench.Poll(), 0x00);
}

TEST(Status_Model, NoRequestForBitsTheServiceEnableLeavesOut) {
  Sim_Bench bench;
  // Message available still shows in the status byte; *SRE 0 only keeps it from asserting the
  // request.
  bench.Send("*CLS;*ESE 57;*SRE 0;*IDN?");
  EXPECT_FALSE(bench.Srq());
  EXPECT_EQ(bench.Poll(), 0x10);
}

TEST(Status_Model, ClearStatusDropsTheRequestButKeepsTheErrorLists) {
  Sim_Bench bench;
  bench.Send("*ESE 32;*SRE 32;*FOO");
  ASSERT_TRUE(bench.Srq());

  bench.Send("*CLS");
  EXPECT_FALSE(bench.Srq());
  EXPECT_EQ(bench.Poll(), 0x00);
  // Read after *CLS, the error list still carries the record of *FOO in its third field.
  EXPECT_EQ(Fields(bench.Query("MEASCFG? 1,ERRLST")).at(2).substr(0, 8), "10010000");
}

TEST(Status_Model, EnableRegistersReadBackAndBitSixCannotBeEnabled) {
  Sim_Bench bench;
  // Writing 255 to *SRE reads back 191, that is 255 - 64, because bit 6, the request bit itself,
  // cannot be enabled.
  EXPECT_EQ(bench.Query("*ESE 57;*SRE 255;*ESE?;*SRE?"), "57;191");
  EXPECT_EQ(bench.Query("*INE 32;*INE?"), "32");
}

TEST(Status_Model, InstrumentStatusDrivesBitZeroThroughItsEnable) {
  Sim_Bench bench;
  bench.Send("*CLS;*INE 32;*SRE 1");
  // *INE 32 enables instrument status bit 5 only. Status 0x04 has just bit 2 set, so no request
  // follows. Status 0x24 adds bit 5, which sets status byte bit 0 and is polled as 0x41.
  bench.instrument.Set_Instrument_Status(0x04);
  EXPECT_FALSE(bench.Srq()) << "level settled is not enabled";

  bench.instrument.Set_Instrument_Status(0x24);
  EXPECT_TRUE(bench.Srq());
  EXPECT_EQ(bench.Poll(), 0x41);
  // *INS? returns the whole instrument status, 0x24 = 36, not only the enabled part.
  EXPECT_EQ(bench.Query("*INS?"), "36");
}

TEST(Status_Model, NewMessageDiscardsAnUnreadReplyAsQueryError) {
  Sim_Bench bench;
  bench.Send("*IDN?");
  // The reply to the first *IDN? is never read, so the next message discards it and sets query
  // error, bit 2 (value 4).
  EXPECT_EQ(bench.Query("*ESR?"), "4");
}

TEST(Status_Model, DeviceClearDropsPendingReplyAndKeepsRegisters) {
  Sim_Bench bench;
  bench.Send("*ESE 57;*SRE 49;*FOO;*IDN?");
  ASSERT_EQ(bench.bus.Device_Clear(Sim_Bench::Address), Bus_Error::None);

  EXPECT_TRUE(bench.Nothing_To_Read());
  // Masking with 0x30 looks only at message available and the event summary. The reply is gone,
  // but the command error from *FOO is still summarised, and *ESR? then shows 32 for it.
  EXPECT_EQ(bench.Poll() & 0x30, 0x20) << "no message, the command error still summarised";
  EXPECT_EQ(bench.Query("*ESE?;*SRE?;*ESR?"), "57;49;32");
}

TEST(Status_Model, InterfaceClearKeepsInstrumentState) {
  Sim_Bench bench;
  bench.Send("*ESE 57;MEASCFG 1,TXPWR,-20");
  ASSERT_EQ(bench.bus.Interface_Clear(), Bus_Error::None);
  // Interface clear leaves both the enable register and the power setting as they were set.
  EXPECT_EQ(bench.Query("*ESE?;MEASCFG? 1,TXPWR"), "57;MEASCFG 1,TXPWR,-20.0");
}

}  // namespace
