// The VISA session: resources and time-outs, single ownership of every handle,
// status polling, error messages and the instrument scan.

#include "link/GPIB_utils.h"
#include "link/Instrument_Session.h"
#include "link/Link_State.h"
#include "link/VisaPort.h"
#include "simulator/standin/Standin.h"
#include "tests/support/Sim_Link_Fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

// What the layer asks of viOpen and viClose, recorded on the way to the stand-in.
struct Visa_Spy {
  // One entry per viOpen attempt, successful or not: the resource string and the time-out asked
  // for.
  std::vector<std::pair<std::string, visa::ViUInt32>> opens;
  // Every handle returned by a successful open of the resource manager or a resource.
  std::vector<visa::ViSession> opened;
  // How often each object was passed to viClose, counted before the call is forwarded.
  std::map<visa::ViObject, int> closes;
  Visa_Api inner;
};
// The spies are plain function pointers and cannot carry state, so they reach the record through
// this pointer, set in SetUp and cleared in TearDown.
Visa_Spy* spy = nullptr;

visa::ViStatus Spy_Open_Default_Rm(visa::ViSession* rm) {
  const visa::ViStatus status = spy->inner.viOpenDefaultRM(rm);
  // VISA success codes are non-negative, so only handles that were really opened are recorded.
  if (status >= 0) spy->opened.push_back(*rm);
  return status;
}

visa::ViStatus Spy_Open(visa::ViSession rm, const char* resource, visa::ViAccessMode mode,
                        visa::ViUInt32 timeout_ms, visa::ViSession* session) {
  spy->opens.emplace_back(resource, timeout_ms);
  const visa::ViStatus status = spy->inner.viOpen(rm, resource, mode, timeout_ms, session);
  if (status >= 0) spy->opened.push_back(*session);
  return status;
}

visa::ViStatus Spy_Close(visa::ViObject object) {
  ++spy->closes[object];
  return spy->inner.viClose(object);
}

class Visa_Session_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    record.inner = sim.visa_api;
    spy = &record;
    sim.visa_api.viOpenDefaultRM = &Spy_Open_Default_Rm;
    sim.visa_api.viOpen = &Spy_Open;
    sim.visa_api.viClose = &Spy_Close;
  }
  void TearDown() override {
    // The layer drops its hold on the API table and the spy pointer is cleared before record and
    // sim are destroyed.
    VisaPort::Use_Api(nullptr);
    spy = nullptr;
  }

  Sim_Link sim;
  Visa_Spy record;
};

TEST_F(Visa_Session_Test, GpibOpensTheInterfaceAndTheInstrumentWithTwoSecondTimeOuts) {
  sim.Connect(Link_Path::Visa_Gpib);
  // The interface session is opened before the instrument, and each gets 2000 ms.
  EXPECT_THAT(record.opens, ElementsAre(Pair("GPIB0::INTFC", 2000u), Pair("GPIB0::25::INSTR", 2000u)));
  EXPECT_EQ(VisaPort::Session.Session_Address, Sim_Link::Address);
  EXPECT_TRUE(VisaPort::Session.Interface_Session.Is_Open());
}

TEST_F(Visa_Session_Test, LanOpensTheHostWithAMinuteTimeOutAndNoInterface) {
  sim.Connect(Link_Path::Visa_Lan);
  EXPECT_THAT(record.opens, ElementsAre(Pair("TCPIP0::192.168.0.20::INSTR", 60000u)));
  EXPECT_FALSE(VisaPort::Session.Interface_Session.Is_Open());
  EXPECT_TRUE(VisaPort::Session.Instrument_Session.Is_Open());
}

TEST_F(Visa_Session_Test, ResourceManagerIsOnlyForTheVisaInterfaces) {
  for (Remote_Interface kind : {Remote_Interface::Gpib, Remote_Interface::Visa_Gpib, Remote_Interface::Sockets,
                                 Remote_Interface::Visa_Lan}) {
    Link.Remote_Interface = kind;
    EXPECT_EQ(VisaPort::Visa_Open_Resource_Manager(), Is_Visa(kind)) << static_cast<int>(kind);
  }
  EXPECT_TRUE(sim.ui->messages.empty());
}

TEST_F(Visa_Session_Test, EveryHandleIsClosedExactlyOnce) {
  sim.Connect(Link_Path::Visa_Gpib);
  // Reopening replaces the old sessions; closing everything twice must not close anything twice.
  ASSERT_TRUE(VisaPort::Visa_Open_Instrument(Sim_Link::Address, ""));
  ASSERT_TRUE(VisaPort::Visa_Open_Resource_Manager());
  ASSERT_TRUE(VisaPort::Visa_Open_Instrument(Sim_Link::Address, ""));
  VisaPort::Visa_Close_Instrument();
  VisaPort::Visa_Close_All();
  VisaPort::Visa_Close_All();
  // All successful opens, from the connect and the reopens, come to seven handles, and each must
  // be closed exactly once.
  ASSERT_EQ(record.opened.size(), 7u);
  for (visa::ViSession handle : record.opened) EXPECT_EQ(record.closes[handle], 1) << handle;
  // A close count for any object outside the opened handles would add a map entry and break this
  // equality.
  EXPECT_EQ(record.closes.size(), record.opened.size());
  EXPECT_EQ(VisaPort::Session.Session_Address, 0);
}

TEST_F(Visa_Session_Test, MovedHandleHasOneOwner) {
  sim.Connect(Link_Path::Visa_Lan);
  // After the move the fixture's session is closed, so Close_All must leave the handle alone, and
  // the second Close on the taken handle must not close it again.
  VisaPort::Visa_Handle taken = std::move(VisaPort::Session.Instrument_Session);
  EXPECT_FALSE(VisaPort::Session.Instrument_Session.Is_Open());
  const visa::ViSession handle = taken.Get();
  VisaPort::Visa_Close_All();
  EXPECT_EQ(record.closes[handle], 0);
  taken.Close();
  taken.Close();
  EXPECT_EQ(record.closes[handle], 1);
}

TEST_F(Visa_Session_Test, MissingInstrumentFailsWithoutAMessage) {
  Link.Remote_Interface = Remote_Interface::Visa_Gpib;
  ASSERT_TRUE(VisaPort::Visa_Open_Resource_Manager());
  // No instrument is attached at address 7.
  EXPECT_FALSE(VisaPort::Visa_Open_Instrument(7, ""));
  EXPECT_EQ(VisaPort::Session.Session_Address, 0);
  EXPECT_FALSE(VisaPort::Session.Instrument_Session.Is_Open());
  EXPECT_TRUE(sim.ui->messages.empty());
}

TEST(Visa_Session, ResourceManagerFailureExplainsWhatMayBeMissing) {
  Sim_Link sim;
  Link.Remote_Interface = Remote_Interface::Visa_Lan;
  // Without a transport, opening the resource manager fails with the system error whose
  // description the message must start with.
  Standin_Use_Transport(nullptr);
  EXPECT_FALSE(VisaPort::Visa_Open_Resource_Manager());
  char description[256] = {};
  sim.visa_api.viStatusDesc(0, visa::VI_ERROR_SYSTEM_ERROR, description);
  ASSERT_EQ(sim.ui->messages.size(), 1u);
  EXPECT_EQ(sim.ui->messages[0].text, std::string(description) +
                                          " (Error No. -1073807360)\n\nGPIB hardware or driver software may be missing.");
  EXPECT_EQ(sim.ui->messages[0].title, "Error: VISA");
  EXPECT_EQ(sim.ui->messages[0].icon, Msg_Icon::Error);
  EXPECT_FALSE(VisaPort::Session.Resource_Manager.Is_Open());
}

TEST(Visa_Session, WithoutALibraryOperationsFailWithAMessage) {
  Sim_Link sim;
  sim.Connect(Link_Path::Visa_Lan);
  VisaPort::Use_Api(nullptr);
  EXPECT_FALSE(VisaPort::Visa_Write("*CLS"));
  EXPECT_FALSE(VisaPort::Visa_Device_Clear());
  EXPECT_EQ(sim.ui->messages.size(), 2u);
  EXPECT_TRUE(sim.Wire().empty());
}

TEST(Visa_Session, ReadErrorShowsTheLibrarysDescription) {
  Sim_Link sim;
  sim.Connect(Link_Path::Visa_Gpib);
  std::string reply = "stale";
  // Nothing was asked, so the read fails with the library's time-out status, and the stale reply
  // is cleared.
  EXPECT_FALSE(VisaPort::Visa_Read(reply, 100));
  EXPECT_TRUE(reply.empty());
  char description[256] = {};
  sim.visa_api.viStatusDesc(0, visa::VI_ERROR_TMO, description);
  ASSERT_EQ(sim.ui->messages.size(), 1u);
  EXPECT_EQ(sim.ui->messages[0].text, description);
  EXPECT_EQ(sim.ui->messages[0].title, "VISA");
  EXPECT_EQ(sim.ui->messages[0].icon, Msg_Icon::Information);
}

TEST(Visa_Status_Wait, LanNeedsRequestServiceTogetherWithMessageAvailable) {
  Sim_Link sim;
  sim.Connect(Link_Path::Visa_Lan);
  Instrument_Session& session = *Link_Session();
  ASSERT_TRUE(session.Write("*CLS;*ESE 57;*SRE 49;*IDN?"));
  ASSERT_EQ(session.Wait_For_Status(16, 5s, 20ms).Outcome, Wait_Outcome::Seen);
  // That poll released the request; the reply is still unread, so only MAV stays up.
  visa::ViUInt16 status_byte = 0;
  ASSERT_EQ(sim.visa_api.viReadSTB(VisaPort::Session.Instrument_Session.Get(), &status_byte), visa::VI_SUCCESS);
  // The poll took the request bit down, but the unread reply keeps the MAV bit, which is 16, set.
  ASSERT_EQ(status_byte, 16);
  const auto start = sim.ui->now_ms;
  const Status_Wait waited = session.Wait_For_Status(16, 5s, 20ms);
  EXPECT_EQ(waited.Outcome, Wait_Outcome::Timed_Out);
  EXPECT_EQ(waited.Status_Byte, 16);
  // More than the full 5 s passed, so MAV alone never ended the wait on LAN.
  EXPECT_GT(sim.ui->now_ms - start, 5000);
}

TEST(Visa_Status_Wait, GpibPollsOnlyWhileTheSrqLineIsUp) {
  Sim_Link sim;
  sim.Connect(Link_Path::Visa_Gpib);
  Instrument_Session& session = *Link_Session();
  ASSERT_TRUE(session.Write("*CLS;*ESE 57;*SRE 0;*IDN?"));
  EXPECT_EQ(session.Wait_For_Status(16, 2s, 20ms).Outcome, Wait_Outcome::Timed_Out);
  // With *SRE 0 the SRQ line never rises, so no serial poll is made at all.
  EXPECT_EQ(sim.transport.serial_polls[Sim_Link::Address], 0);
  ASSERT_TRUE(session.Write("*CLS;*ESE 57;*SRE 16;*IDN?"));
  EXPECT_EQ(session.Wait_For_Status(16, 2s, 20ms).Outcome, Wait_Outcome::Seen);
  EXPECT_EQ(sim.transport.serial_polls[Sim_Link::Address], 1);
}

TEST(Visa_Status_Wait, StopEndsTheWaitAsItsOwnOutcome) {
  Sim_Link sim;
  sim.Connect(Link_Path::Visa_Lan);
  sim.Instrument().Faults().never_reply = true;
  Instrument_Session& session = *Link_Session();
  ASSERT_TRUE(session.Write("*CLS;*ESE 57;*SRE 49;*IDN?"));
  // The abort comes 500 ms in, and the wait must end long before its 60 s limit.
  sim.ui->Schedule(sim.ui->now_ms + 500, [] { Link.Abort_Requested = true; });
  EXPECT_EQ(session.Wait_For_Status(16, 60s, 20ms).Outcome, Wait_Outcome::Aborted);
  EXPECT_LT(sim.ui->now_ms, 2000);
}

TEST(Visa_Command, EventStatusDecodeLetsTheHighestErrorBitWin) {
  Sim_Link sim;
  sim.Connect(Link_Path::Visa_Lan);
  struct Case {
    const char* command;
    int code;
  };
  // Only code 1 counts as success; each command is followed by an *ESR? query as the second
  // message on the wire.
  for (const Case& c : {Case{"MEASCFG 1,TXPWR,-20", 1}, Case{"MEASCFG 1,TXPWR,5", 3},
                        Case{"NOSUCH;MEASCFG 1,TXPWR,5", 5}}) {
    sim.Clear_Wire();
    EXPECT_EQ(GPIB_utils::Send_Command(0, Sim_Link::Address, c.command), c.code == 1) << c.command;
    EXPECT_EQ(VisaPort::Session.Last_ESR_Code, c.code) << c.command;
    ASSERT_GE(sim.Wire().size(), 2u);
    EXPECT_EQ(sim.Wire()[1], "*ESR?") << c.command;
  }
}

TEST(Visa_Scan_Instruments, RecordsTheIdentityOfEveryInstrumentFound) {
  Sim_Link sim;
  Instrument_Options other;
  other.serial = "KR0999";
  other.firmware = "10.05";
  // A second instrument with its own serial number and firmware is attached at address 5.
  sim.bus.Attach(5, other);
  Link.Remote_Interface = Remote_Interface::Visa_Gpib;
  ASSERT_TRUE(VisaPort::Visa_Open_Resource_Manager());
  EXPECT_EQ(VisaPort::Visa_Scan_Instruments(), 2);
  const auto& five = VisaPort::Found_Instruments[5];
  EXPECT_EQ(five.Address, "5");
  EXPECT_EQ(five.Serial_Number, "KR0999");
  EXPECT_EQ(five.Firmware, "10.05");
  const auto& ours = VisaPort::Found_Instruments[Sim_Link::Address];
  EXPECT_EQ(ours.Maker, "Tessaly");
  EXPECT_EQ(ours.Model, "KR2270C");
  EXPECT_EQ(ours.Firmware, "11.20");
  // Addresses without an instrument keep an empty entry.
  EXPECT_TRUE(VisaPort::Found_Instruments[6].Model.empty());
  EXPECT_TRUE(sim.ui->messages.empty());

  sim.bus.Detach(5);
  sim.bus.Detach(Sim_Link::Address);
  // With no instrument left the scan returns -1 and clears the entries found before.
  EXPECT_EQ(VisaPort::Visa_Scan_Instruments(), -1);
  EXPECT_TRUE(VisaPort::Found_Instruments[5].Model.empty());
}

}  // namespace
