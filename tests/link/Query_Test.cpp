// Queries, commands and waits on every remote path, against the simulated instrument.

#include "link/GPIB_utils.h"
#include "link/GpibPort.h"
#include "link/Link_State.h"
#include "simulator/model/Sim_Errors.h"
#include "tests/support/Case_Name.h"
#include "tests/support/Sim_Link_Fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

// Tests GPIB_utils queries, commands, waits, ESR reads, device clears and bus-error texts against
// the simulated instrument. The paths are NI-488.2, VISA over GPIB and VISA over LAN. Each test
// connects a Sim_Link, calls the utility, then checks the reply parts, the writes recorded on the
// wire, serial polls, device clears, scripted sleep time and message boxes. Time is measured on
// the scripted clock sim.ui->now_ms, and Schedule fires actions such as a Stop request at a set
// time. Link, Gpib and Run are globals that the tests set directly. Padded_Esr is the ESR query
// with trailing spaces, as it appears on the NI-488.2 wire.
const std::string Padded_Esr = "*ESR?               ";

class Query_On_Path : public ::testing::TestWithParam<Link_Path> {
 protected:
  void SetUp() override { sim.Connect(GetParam()); }
  bool Is_Gpib488() const { return GetParam() == Link_Path::Gpib488; }

  // Calls Query_Instrument with the fixture's parts and last_index as outputs. last_index starts
  // at -2, so a test can see whether the call wrote it: -1 after a failed read, 0 after an abort,
  // otherwise the index of the last part.
  Query_Result Query(const std::string& command, int mode, std::chrono::seconds timeout = 20s) {
    return GPIB_utils::Query_Instrument(0, Sim_Link::Address, command, parts, last_index, timeout, mode);
  }

  Sim_Link sim;
  std::vector<std::string> parts;
  int last_index = -2;
};

std::string Path_Test_Name(const ::testing::TestParamInfo<Link_Path>& info) { return Path_Name(info.param); }

INSTANTIATE_TEST_SUITE_P(Paths, Query_On_Path,
                         ::testing::Values(Link_Path::Gpib488, Link_Path::Visa_Gpib, Link_Path::Visa_Lan),
                         Path_Test_Name);

// Each of the three modes sends the same single write of preamble and query. Each splits the reply
// into four parts with last index 3. Only the measurement mode reads the measurement status, so
// there is one call over all three modes.
TEST_P(Query_On_Path, EveryModeSendsTheQueryPreambleAndSplitsTheReplyWithoutItsTerminator) {
  for (int mode : {GPIB_utils::Mode_Wait, GPIB_utils::Mode_Read_At_Once, GPIB_utils::Mode_Measurement}) {
    SCOPED_TRACE(mode);
    sim.Clear_Wire();
    ASSERT_EQ(Query("*IDN?", mode), Query_Result::Ok);
    EXPECT_THAT(parts, ElementsAre("Tessaly", "KR2270C", "KR0123456", "11.20"));
    EXPECT_EQ(last_index, 3);
    EXPECT_THAT(sim.Wire(), ElementsAre("*CLS;*ESE 57;*SRE 49;*IDN?"));
  }
  EXPECT_TRUE(sim.ui->messages.empty());
  EXPECT_EQ(sim.meas_status.calls, 1);  // mode 2 only
}

// Read-at-once reads the reply directly, with no serial poll and no scripted sleep.
TEST_P(Query_On_Path, ReadAtOnceNeverWaitsForTheServiceRequest) {
  ASSERT_EQ(Query("MEASCFG? 1,TXPWR", GPIB_utils::Mode_Read_At_Once), Query_Result::Ok);
  EXPECT_THAT(parts, ElementsAre("MEASCFG 1", "TXPWR", "-50.0"));
  EXPECT_EQ(sim.transport.serial_polls[Sim_Link::Address], 0);
  EXPECT_EQ(sim.ui->slept_ms, 0);
}

TEST_P(Query_On_Path, ReadAtOnceFailureNeverOpensTheErrorWindow) {
  // "*CLS" has no reply: the read runs into the bus's I/O time-out.
  EXPECT_EQ(Query("*CLS", GPIB_utils::Mode_Read_At_Once), Query_Result::Failed);
  EXPECT_TRUE(parts.empty());
  // A failed read leaves no parts and a last index of -1, and reads neither the error report nor
  // the measurement status.
  EXPECT_EQ(last_index, -1);
  EXPECT_EQ(sim.Error_Reports_Read(), 0);
  EXPECT_EQ(sim.meas_status.calls, 0);
}

// An ERRMESS reply is split into at most five parts, so the message text, which contains commas,
// arrives whole in the last part.
TEST_P(Query_On_Path, ErrorMessageReplyKeepsTheCommasOfItsTextInTheFifthPart) {
  ASSERT_EQ(Query("MEASCFG? 1,ERRMESS,2001", GPIB_utils::Mode_Read_At_Once), Query_Result::Ok);
  const std::string text = Error_Message_Text(*Find_Error(Error_Code::No_Burst));
  ASSERT_THAT(text, ::testing::HasSubstr(","));
  EXPECT_THAT(parts, ElementsAre("ERRMESS", "1", "2001", "DEVICE", text));
  EXPECT_EQ(last_index, 4);
}

// Any other reply splits at each comma. The profile reply has six header fields, a count of 64 at
// index 6, then the 64 values.
TEST_P(Query_On_Path, OtherRepliesSplitAtEveryComma) {
  ASSERT_EQ(Query("MEASCFG? 1,RDPROF,EVMCHAN,MEAN,ASCII", GPIB_utils::Mode_Wait), Query_Result::Ok);
  EXPECT_EQ(parts.size(), 7u + 64u);
  EXPECT_EQ(parts[6], "64");
}

// With never_reply set, the wait runs the full 60 s of scripted time on every path; only the
// outcome differs by path.
TEST_P(Query_On_Path, InstrumentThatNeverRepliesTimesOut) {
  sim.Instrument().Faults().never_reply = true;
  const auto start = sim.ui->now_ms;
  const Query_Result result = Query("*IDN?", GPIB_utils::Mode_Measurement, 60s);
  EXPECT_GE(sim.ui->now_ms - start, 60000);
  EXPECT_TRUE(parts.empty());
  if (Is_Gpib488()) {
    EXPECT_EQ(result, Query_Result::Timed_Out);
    EXPECT_THAT(sim.Message_Texts(), ElementsAre("Command timed out."));
    EXPECT_EQ(sim.ui->messages[0].title, "Quorvel");
    // Recovery: device clear and "*CLS", then the measurement status is still read.
    EXPECT_EQ(sim.transport.device_clears[Sim_Link::Address], 1);
    EXPECT_THAT(sim.Wire(), ElementsAre("*CLS;*ESE 57;*SRE 49;*IDN?", "*CLS"));
    EXPECT_EQ(sim.meas_status.calls, 1);
    EXPECT_EQ(sim.Error_Reports_Read(), 0);
  } else {
    // VISA knows no time-out result: the wait just fails, and the error report
    // reads the instrument's lists (whose own reads then fail too).
    EXPECT_EQ(result, Query_Result::Failed);
    EXPECT_THAT(sim.Message_Texts(), Not(Contains("Command timed out.")));
    EXPECT_EQ(sim.Error_Reports_Read(), 1);
    EXPECT_EQ(sim.meas_status.calls, 0);
  }
}

// Stop is scheduled 3 s in. The query returns Aborted before 5 s have passed, resets the abort
// flag and does a device clear. It reads neither errors nor measurement status. Only NI-488.2 also
// sends the abort command to the instrument.
TEST_P(Query_On_Path, StopDuringTheWaitAbortsAndClearsTheInstrument) {
  sim.Instrument().Faults().never_reply = true;
  const auto start = sim.ui->now_ms;
  sim.ui->Schedule(start + 3000, [] { Link.Abort_Requested = true; });
  EXPECT_EQ(Query("MEASCFG? 1,TXPWR", GPIB_utils::Mode_Measurement, 60s), Query_Result::Aborted);
  EXPECT_LT(sim.ui->now_ms - start, 5000);
  EXPECT_EQ(last_index, 0);
  EXPECT_FALSE(Link.Abort_Requested);
  EXPECT_GE(sim.transport.device_clears[Sim_Link::Address], 1);
  EXPECT_EQ(sim.Error_Reports_Read(), 0);
  EXPECT_EQ(sim.meas_status.calls, 0);
  if (Is_Gpib488()) {
    EXPECT_THAT(sim.Wire(), Contains("MEASCFG 1,ABORT"));
  } else {
    EXPECT_THAT(sim.Wire(), Not(Contains("MEASCFG 1,ABORT")));
  }
}

TEST_P(Query_On_Path, ServiceRequestWithoutMessageAvailableRunsToTheTimeOut) {
  // The instrument raises status bit 0 instead of bit 4.
  sim.Instrument().Faults().never_raise_mav = true;
  const auto start = sim.ui->now_ms;
  const Query_Result result = Query("*IDN?", GPIB_utils::Mode_Wait, 5s);
  EXPECT_GE(sim.ui->now_ms - start, 5000);
  if (Is_Gpib488()) {
    // NI-488.2 warns, then reads the reply anyway.
    EXPECT_EQ(result, Query_Result::Ok);
    EXPECT_THAT(sim.Message_Texts(), ElementsAre("Did not get MAV bit!"));
    EXPECT_THAT(parts, ElementsAre("Tessaly", "KR2270C", "KR0123456", "11.20"));
  } else {
    EXPECT_EQ(result, Query_Result::Failed);
  }
}

TEST_P(Query_On_Path, RefusedQueryReportsTheInstrumentErrors) {
  // Event summary instead of a reply: the error window reads the instrument's queue.
  EXPECT_EQ(Query("MEASCFG? 1,NOSUCHITEM", GPIB_utils::Mode_Wait, 5s), Query_Result::Failed);
  EXPECT_GE(sim.Error_Reports_Read(), 1);
}

// A command and whether the simulated instrument accepts it.
struct Command_Case {
  const char* name;
  const char* command;
  bool accepted;
};

class Command_On_Path : public ::testing::TestWithParam<std::tuple<Link_Path, Command_Case>> {
 protected:
  Sim_Link sim;
};

// Checks the single write of preamble, command and *OPC, then the ESR query (padded on NI-488.2).
// A refused command reads the error report exactly once; an accepted one reads it never.
TEST_P(Command_On_Path, SucceedsOnlyOnOperationCompleteWithoutErrorBits) {
  const auto& [path, command] = GetParam();
  sim.Connect(path);
  EXPECT_EQ(GPIB_utils::Send_Command(0, Sim_Link::Address, command.command), command.accepted);
  ASSERT_FALSE(sim.Wire().empty());
  EXPECT_EQ(sim.Wire()[0], std::string("*CLS;*ESE 57;*SRE 48;") + command.command + ";*OPC");
  EXPECT_THAT(sim.Wire(), Contains(path == Link_Path::Gpib488 ? Padded_Esr : "*ESR?"));
  EXPECT_EQ(sim.Error_Reports_Read(), command.accepted ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Command_On_Path,
    ::testing::Combine(::testing::Values(Link_Path::Gpib488, Link_Path::Visa_Gpib, Link_Path::Visa_Lan),
                       ::testing::Values(Command_Case{"Accepted", "MEASCFG 1,TXPWR,-20.5", true},
                                         Command_Case{"CommandError", "MEASCFG 1,NOSUCHITEM,1", false},
                                         Command_Case{"ExecutionError", "MEASCFG 1,TXPWR,5", false})),
    [](const auto& info) {
      return std::string(Path_Name(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

// Under the Sockets interface each utility returns at once. Read_IQ_Constellation returns Ok,
// Read_ESR returns 0, and the rest return failure. Nothing is written, polled, slept, cleared or
// shown.
TEST(Query_Instrument, SocketsInterfaceDoesNothing) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  Link.Remote_Interface = Remote_Interface::Sockets;
  std::vector<std::string> parts;
  int last_index = 0;
  EXPECT_EQ(GPIB_utils::Query_Instrument(0, Sim_Link::Address, "*IDN?", parts, last_index, 20s, 0),
            Query_Result::Failed);
  EXPECT_FALSE(GPIB_utils::Send_Command(0, Sim_Link::Address, "MEASCFG 1,TXPWR,-20"));
  EXPECT_EQ(GPIB_utils::Wait_For_Reply(20s, Sim_Link::Address, 0), Query_Result::Failed);
  EXPECT_FALSE(GPIB_utils::Wait_For_Completion(20s, Sim_Link::Address, 0));
  EXPECT_EQ(GPIB_utils::Read_ESR(0, Sim_Link::Address), 0);
  std::string reply;
  EXPECT_FALSE(GPIB_utils::Query_Block("*IDN?", reply, 100, 20s));
  std::vector<float> values;
  int count = 0;
  EXPECT_EQ(GPIB_utils::Read_Binary_Profile("POWER", "MEAN", values, count, 20s), Query_Result::Failed);
  EXPECT_EQ(GPIB_utils::Read_IQ_Constellation(20s), Query_Result::Ok);
  GPIB_utils::Read_EVM_Channel_Profiles(20s);
  GPIB_utils::Clear_Device();
  EXPECT_TRUE(sim.Wire().empty());
  EXPECT_EQ(sim.transport.serial_polls[Sim_Link::Address], 0);
  EXPECT_EQ(sim.ui->slept_ms, 0);
  EXPECT_TRUE(sim.transport.device_clears.empty());
  EXPECT_TRUE(sim.ui->messages.empty());
}

// The busy cursor is pushed only while Run.Test_Idle is set, and every push is popped by the time
// the query returns.
TEST(Query_Instrument, HourglassOnlyWhileNoTestRuns) {
  for (bool idle : {true, false}) {
    Sim_Link sim;
    sim.Connect(Link_Path::Gpib488);
    ::Run.Test_Idle = idle;
    std::vector<std::string> parts;
    int last_index = 0;
    ASSERT_EQ(GPIB_utils::Query_Instrument(0, Sim_Link::Address, "*IDN?", parts, last_index, 20s, 0),
              Query_Result::Ok);
    EXPECT_EQ(sim.ui->busy_pushes > 0, idle);
    EXPECT_EQ(sim.ui->busy_depth, 0);
  }
}

TEST(Wait_For_Completion, StopEndsTheWaitAsCompleted) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  // Nothing raises the event summary, so only the user's Stop can end the wait.
  ASSERT_TRUE(GpibPort::Gpib_Send(0, Sim_Link::Address, "*CLS;*ESE 57;*SRE 48"));
  sim.ui->Schedule(sim.ui->now_ms + 3000, [] { Link.Abort_Requested = true; });
  // Returns true even though only the Stop ended the wait, resets the abort flag, and takes less
  // than 5 s of scripted time.
  EXPECT_TRUE(GPIB_utils::Wait_For_Completion(20s, Sim_Link::Address, 0));
  EXPECT_LT(sim.ui->now_ms, 5000);
  EXPECT_FALSE(Link.Abort_Requested);
  EXPECT_TRUE(sim.ui->messages.empty());
}

// A refused command with the enable masks set raises SRQ. Read_ESR sends the padded query and
// returns 32, and the read releases the SRQ line.
TEST(Read_ESR, SendsThePaddedQueryAndReleasesTheServiceRequest) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  ASSERT_TRUE(GpibPort::Gpib_Send(0, Sim_Link::Address, "*ESE 57;*SRE 48;NOSUCHCOMMAND"));
  ASSERT_TRUE(GpibPort::Gpib_Test_SRQ(0));
  EXPECT_EQ(GPIB_utils::Read_ESR(0, Sim_Link::Address), 32);
  EXPECT_EQ(sim.Wire().back(), Padded_Esr);
  EXPECT_FALSE(GpibPort::Gpib_Test_SRQ(0));
}

TEST(Clear_Device, GivesUpWhenTheStatusByteNeverClears) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  // A device clear leaves the event register alone, so the event summary stays up.
  ASSERT_TRUE(GpibPort::Gpib_Send(0, Sim_Link::Address, "*ESE 32;NOSUCHCOMMAND"));
  GPIB_utils::Clear_Device();
  // Clear_Device repeats the clear while the status byte stays set, and gives up after 10
  // attempts.
  EXPECT_EQ(sim.transport.device_clears[Sim_Link::Address], 10);
}

// A clear status byte needs one device clear. With Instrument_Connected false, Clear_Device sends
// none.
TEST(Clear_Device, StopsOnceTheStatusByteIsClear) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  GPIB_utils::Clear_Device();
  EXPECT_EQ(sim.transport.device_clears[Sim_Link::Address], 1);
  Link.Instrument_Connected = false;
  GPIB_utils::Clear_Device();
  EXPECT_EQ(sim.transport.device_clears[Sim_Link::Address], 1);
}

// number is the value put in Gpib.Gpib_Error; text is the expected start of the warning, before
// the context.
struct Bus_Error_Case {
  int number;
  const char* text;
};

class Check_GPIB_Error_Text : public ::testing::TestWithParam<Bus_Error_Case> {};

// Sets ERR in the status along with the case's error number. Check_GPIB_Error must show one
// warning titled "GPIB comms error", whose text is the table entry followed by the context.
TEST_P(Check_GPIB_Error_Text, ShowsTheErrorTextFollowedByTheContext) {
  Sim_Link sim;
  Gpib.Gpib_Status = static_cast<std::uint16_t>(gpib::ERR | gpib::CMPL);
  Gpib.Gpib_Error = GetParam().number;
  const int result = GPIB_utils::Check_GPIB_Error("Data request ");
  // EDVR's number is 0, which must still read as a failure.
  EXPECT_EQ(result, GetParam().number == 0 ? -1 : GetParam().number);
  ASSERT_EQ(sim.ui->messages.size(), 1u);
  EXPECT_EQ(sim.ui->messages[0].text, std::string(GetParam().text) + "Data request ");
  EXPECT_EQ(sim.ui->messages[0].title, "GPIB comms error");
  EXPECT_EQ(sim.ui->messages[0].icon, Msg_Icon::Warning);
}

// A number the table lacks (9 here) gives the "Unknown GPIB error (n)" text. Case_Name turns each
// text into the test's name.
INSTANTIATE_TEST_SUITE_P(Table, Check_GPIB_Error_Text,
                         ::testing::Values(Bus_Error_Case{0, "System error (EDVR) on "},
                                           Bus_Error_Case{1, "Controller error (ECIC) on "},
                                           Bus_Error_Case{2, "No listeners error (ENOL) on "},
                                           Bus_Error_Case{3, "Addressing error (EADR) on "},
                                           Bus_Error_Case{4, "Invalid argument error(EARG) on "},
                                           Bus_Error_Case{5, "Not system controller error (ESAC) on "},
                                           Bus_Error_Case{6, "Timed out (EABO) on "},
                                           Bus_Error_Case{7, "Non existent GPIB board (ENEB) on "},
                                           Bus_Error_Case{8, "DMA error (EDMA) on "},
                                           Bus_Error_Case{10, "Async in progress (EOIP) on "},
                                           Bus_Error_Case{11, "No capability (ECAP) on "},
                                           Bus_Error_Case{12, "File system error (EFSO) on "},
                                           Bus_Error_Case{14, "GPIB bus error (EBUS) on "},
                                           Bus_Error_Case{15, "Serial poll queue overflow (ESTB) on "},
                                           Bus_Error_Case{16, "SRQ stuck ON (ESRQ) on "},
                                           Bus_Error_Case{20, "Table problem (ETAB) on "},
                                           Bus_Error_Case{9, "Unknown GPIB error (9) on "}),
    [](const auto& info) { return Case_Name(info.param.text); });

// Returns 0 with no message when the status lacks ERR, or when ERR is set but the interface is
// VISA over LAN.
TEST(Check_GPIB_Error, SilentWithoutAFailedNi4882Call) {
  Sim_Link sim;
  Gpib.Gpib_Status = gpib::CMPL;
  EXPECT_EQ(GPIB_utils::Check_GPIB_Error("Read ESR"), 0);
  Gpib.Gpib_Status = static_cast<std::uint16_t>(gpib::ERR);
  Link.Remote_Interface = Remote_Interface::Visa_Lan;
  EXPECT_EQ(GPIB_utils::Check_GPIB_Error("Read ESR"), 0);
  EXPECT_TRUE(sim.ui->messages.empty());
}

TEST(Check_GPIB_Error, ReportsARealBusError) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  // Address 7 gives ENOL, and the warning names "Send Command " as the context.
  EXPECT_FALSE(GPIB_utils::Send_Command(0, 7, "MEASCFG 1,TXPWR,-20"));
  EXPECT_THAT(sim.Message_Texts(), ElementsAre("No listeners error (ENOL) on Send Command "));
}

}  // namespace
