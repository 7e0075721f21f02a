// The stand-in NI-488.2 entry points over an in-process bus.

#include "tests/standin/Standin_Fixture.h"

#include <functional>
#include <thread>

namespace {

using namespace gpib;

// The address at which the fixture attached its KR2270C.
constexpr Addr4882_t Instrument = 25;

class Standin_Gpib_Test : public Standin_Fixture {
 protected:
  // NLend appends a line feed, so the sent byte count is one more than text's length.
  void Send_Text(const std::string& text, Addr4882_t address = Instrument) {
    api.Send(0, address, text.data(), static_cast<long>(text.size()), NLend);
  }
  // Reads up to count bytes until END and trims the buffer to the bytes received.
  std::string Receive_Text(long count, Addr4882_t address = Instrument) {
    std::string buffer(static_cast<std::size_t>(count), '\0');
    api.Receive(0, address, buffer.data(), count, STOPend);
    buffer.resize(static_cast<std::size_t>(api.ThreadIbcntl()));
    return buffer;
  }
  // Looks only at the ERR bit of this thread's last call.
  bool Failed() const { return (api.ThreadIbsta() & ERR) != 0; }

  Gpib_Api api = Standin_Gpib_Api();
};

TEST_F(Standin_Gpib_Test, QueryRepliesWithEndAndCountsBytes) {
  Send_Text("*IDN?");
  EXPECT_FALSE(Failed());
  EXPECT_EQ(api.ThreadIbcntl(), 6) << "the line feed added for NLend is sent too";
  // The instrument logs the message without the line feed that was added.
  EXPECT_EQ(bus.At(25)->Received().back(), "*IDN?");

  std::string reply = Receive_Text(8192);
  EXPECT_EQ(reply, Idn_Reply());
  EXPECT_EQ(api.ThreadIbsta() & (ERR | END | CMPL), END | CMPL);
  EXPECT_EQ(api.ThreadIbcnt(), static_cast<int>(reply.size()));
}

// A 7-byte read of a longer reply must not set END. The remainder stays queued and comes whole
// with END on the next read.
TEST_F(Standin_Gpib_Test, PartialReadsLeaveTheRestForTheNextRead) {
  Send_Text("*IDN?");
  std::string first = Receive_Text(7);
  EXPECT_EQ(first, Idn_Reply().substr(0, 7));
  EXPECT_EQ(api.ThreadIbsta() & (ERR | END), 0) << "no END before the last byte";
  std::string rest = Receive_Text(8192);
  EXPECT_EQ(first + rest, Idn_Reply());
  EXPECT_TRUE(api.ThreadIbsta() & END);
}

// The 1 MiB buffer holds the whole block, and a 0x0A byte inside the data must not end the read
// early.
TEST_F(Standin_Gpib_Test, BinaryBlockWithLineFeedsInsideIsReadWhole) {
  Send_Text(Power_Trace_Query());
  std::string block = Receive_Text(1 << 20);
  ASSERT_TRUE(block.starts_with("PROFILE,1,POWER,MEAN,")) << block.substr(0, 60);
  ASSERT_LT(block.find('\n'), block.size() - 1) << "the block must hold a 0x0A byte for this test to mean anything";
  EXPECT_EQ(block.size(), Binary_Block_Length(block));
  EXPECT_TRUE(api.ThreadIbsta() & END);
}

// With ',' as the end byte, the read stops just after the maker's comma, includes it and sets END.
// The rest of the reply waits for the next read.
TEST_F(Standin_Gpib_Test, TerminationByteStopsAtItAndKeepsTheRest) {
  Send_Text("*IDN?");
  std::string buffer(100, '\0');
  api.Receive(0, Instrument, buffer.data(), 100, ',');
  std::string maker = Idn_Reply().substr(0, Idn_Reply().find(',') + 1);
  EXPECT_EQ(buffer.substr(0, static_cast<std::size_t>(api.ThreadIbcntl())), maker);
  EXPECT_TRUE(api.ThreadIbsta() & END);
  EXPECT_EQ(Receive_Text(100), Idn_Reply().substr(maker.size()));
}

// Always fails the same way, as a stand-in library does once the simulator is gone.
class Lost_Transport : public Bus_Transport {
 public:
  Bus_Error Write(int, const std::string&, bool) override { return Bus_Error::Connection_Lost; }
  Bus_Read Read(int, std::size_t) override {
    Bus_Read read;
    read.error = Bus_Error::Connection_Lost;
    return read;
  }
  Bus_Error Device_Clear(int) override { return Bus_Error::Connection_Lost; }
  Bus_Error Interface_Clear() override { return Bus_Error::Connection_Lost; }
  Bus_Error Find_Listeners(const std::vector<int>&, std::vector<int>*) override { return Bus_Error::Connection_Lost; }
  Bus_Error Serial_Poll(int, std::uint8_t*) override { return Bus_Error::Connection_Lost; }
  Bus_Error Srq_Line(bool*) override { return Bus_Error::Connection_Lost; }
  int Lan_Instrument_Address() override { return -1; }
};

// Each case holds the call to make, the iberr it must leave, and whether TIMO must also be set.
struct Failure_Case {
  const char* name;
  std::function<void()> call;
  int error;
  bool timeout;
};

TEST_F(Standin_Gpib_Test, FailuresSetErrAndTheErrorNumber) {
  Lost_Transport lost;
  // Builds a call that sends "*CLS" to the given address with the given end mode.
  auto send_to = [this](Addr4882_t address, int eot) {
    return [=, this] { api.Send(0, address, "*CLS", 4, eot); };
  };
  // Runs prepare and then an ordinary send to the instrument, so the failure comes from the state
  // that prepare set up.
  auto after = [this](std::function<void()> prepare) {
    return [=, this] {
      prepare();
      Send_Text("*CLS");
    };
  };
  const Failure_Case cases[] = {
      {"nobody at the address", send_to(7, NLend), ENOL, false},
      {"address beyond 30", send_to(31, NLend), EARG, false},
      {"no address", send_to(NOADDR, NLend), EARG, false},
      {"secondary address", send_to(Instrument | (0x60 << 8), NLend), ENOL, false},
      {"unknown end mode", send_to(Instrument, 7), EARG, false},
      {"board 1", [this] { api.Send(1, Instrument, "*CLS", 4, NLend); }, ENEB, false},
      {"nothing to read until the I/O time-out", [this] { Receive_Text(100); }, EABO, true},
      {"bus fault", after([this] { bus.At(25)->Faults().bus_error = true; }), EBUS, false},
      {"simulator gone", after([&lost] { Standin_Use_Transport(&lost); }), EDVR, false},
      {"no simulator link at all", after([] { Standin_Use_Transport(nullptr); }), ENEB, false},
  };
  // The transport and the bus fault are reset before each case, because "simulator gone" and "no
  // simulator link at all" would otherwise leave later cases without a working transport.
  for (const Failure_Case& c : cases) {
    SCOPED_TRACE(c.name);
    Standin_Use_Transport(&bus, bus.Clock());
    bus.At(25)->Faults().bus_error = false;
    // Virtual time: the time-out case must move it on by at least the fixture's 3000 ms I/O
    // time-out.
    std::int64_t started = ui->now_ms;
    c.call();
    EXPECT_TRUE(Failed());
    EXPECT_EQ(api.ThreadIberr(), c.error);
    EXPECT_EQ((api.ThreadIbsta() & TIMO) != 0, c.timeout);
    if (c.timeout) {
      EXPECT_GE(ui->now_ms - started, Io_Timeout_Ms) << "the wait runs on the virtual clock";
    }
  }
}

TEST_F(Standin_Gpib_Test, RegisteredVariablesFollowEveryCallOfTheirThreadOnly) {
  int status = -1, error = -1, count = -1;
  long count_long = -1;
  ASSERT_EQ(api.RegisterGpibGlobalsForThread(&status, &error, &count, &count_long), 0);

  Send_Text("*IDN?");
  EXPECT_EQ(status, api.ThreadIbsta());
  // "*IDN?" is 5 bytes plus the added line feed, giving 6.
  EXPECT_EQ(count_long, 6);
  EXPECT_EQ(count, 6);

  Send_Text("*IDN?", 7);
  EXPECT_TRUE(status & ERR);
  EXPECT_EQ(error, ENOL);

  // Another thread's calls leave this thread's status and variables alone.
  std::thread([&] {
    Standin_Gpib_Api().Send(0, 9, "*CLS", 4, NLend);
    EXPECT_EQ(Standin_Gpib_Api().ThreadIberr(), ENOL);
  }).join();
  std::string reply = Receive_Text(8192);
  EXPECT_EQ(status & (ERR | END), END);
  EXPECT_EQ(count_long, static_cast<long>(reply.size()));

  ASSERT_EQ(api.UnregisterGpibGlobalsForThread(), 0);
  Send_Text("*IDN?", 7);
  // status still holds the last registered call's value, which was the successful receive.
  EXPECT_FALSE(status & ERR) << "no writes after unregistering";
}

TEST_F(Standin_Gpib_Test, RefusedRegistrationWritesNothing) {
  // Registration refuses with 3, and the fixture's destructor sets the result back to 0.
  Standin_Set_Register_Result(3);
  int status = -1, error = -1, count = -1;
  long count_long = -1;
  EXPECT_EQ(api.RegisterGpibGlobalsForThread(&status, &error, &count, &count_long), 3);
  Send_Text("*IDN?", 7);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(error, -1);
}

TEST_F(Standin_Gpib_Test, FindListenersReportsThePresentOnesWithinTheLimit) {
  Attach(7, "KR2270B");
  const Addr4882_t pads[] = {1, 7, 25, 30, NOADDR};
  Addr4882_t found[4] = {};
  api.FindLstn(0, pads, found, 4);
  EXPECT_FALSE(Failed());
  ASSERT_EQ(api.ThreadIbcntl(), 2);
  EXPECT_EQ(found[0], 7);
  EXPECT_EQ(found[1], 25);

  Addr4882_t one[1] = {};
  // With room for one listener and two present, FindLstn fails with ETAB but still fills the one
  // slot with the first listener.
  api.FindLstn(0, pads, one, 1);
  EXPECT_TRUE(Failed());
  EXPECT_EQ(api.ThreadIberr(), ETAB) << "more listeners than room";
  EXPECT_EQ(one[0], 7);
}

TEST_F(Standin_Gpib_Test, ServiceRequestIsSeenAndReleasedBySerialPoll) {
  short srq = -1, status_byte = -1;
  api.TestSRQ(0, &srq);
  EXPECT_EQ(srq, 0);

  // *SRE 16 enables the message-available bit for service requests, and the *IDN? reply then
  // waiting asserts SRQ.
  Send_Text("*SRE 16;*IDN?");
  api.TestSRQ(0, &srq);
  EXPECT_EQ(srq, 1);
  api.ReadStatusByte(0, Instrument, &status_byte);
  EXPECT_FALSE(Failed());
  // 0x50 is the request-service bit 0x40 together with the message-available bit 0x10, and the
  // serial poll clears SRQ after it.
  EXPECT_EQ(status_byte & 0x50, 0x50) << "request service and message available";
  api.TestSRQ(0, &srq);
  EXPECT_EQ(srq, 0);
}

TEST_F(Standin_Gpib_Test, AutopollSettingIsKeptAndTheOldValueReported) {
  int value = -1;
  api.ibask(0, IbcAUTOPOLL, &value);
  EXPECT_EQ(value, 1) << "on by default";
  api.ibconfig(0, IbcAUTOPOLL, 0);
  EXPECT_FALSE(Failed());
  // ibconfig reports the previous value (1) through iberr rather than as an error.
  EXPECT_EQ(api.ThreadIberr(), 1) << "the previous value comes back in iberr";
  api.ibask(0, IbcAUTOPOLL, &value);
  EXPECT_EQ(value, 0);

  api.ibask(0, 0x99, &value);
  EXPECT_EQ(api.ThreadIberr(), EARG);
  api.ibask(5, IbcAUTOPOLL, &value);
  EXPECT_EQ(api.ThreadIberr(), EDVR) << "only the board descriptor is offered";
}

TEST_F(Standin_Gpib_Test, SendSetupAddressesTheListenerForIbwrt) {
  const Addr4882_t absent[] = {7, NOADDR};
  api.SendSetup(0, absent);
  EXPECT_EQ(api.ThreadIberr(), ENOL);
  // After the failed setup nobody is addressed, so ibwrt fails in the same way.
  api.ibwrt(0, "*IDN?\n", 6);
  EXPECT_EQ(api.ThreadIberr(), ENOL) << "nobody is addressed";

  const Addr4882_t listener[] = {Instrument, NOADDR};
  api.SendSetup(0, listener);
  EXPECT_FALSE(Failed());
  int status = api.ibwrt(0, "*IDN?\n", 6);
  EXPECT_FALSE(status & ERR);
  EXPECT_EQ(api.ThreadIbcntl(), 6);
  EXPECT_EQ(Receive_Text(100), Idn_Reply());
}

TEST_F(Standin_Gpib_Test, IbwaitEndsAtServiceRequestOrAtTheBoardTimeout) {
  api.ibtmo(0, 11);  // T1s
  EXPECT_EQ(api.ThreadIberr(), 13) << "the previous code (T10s) comes back in iberr";

  std::int64_t started = ui->now_ms;
  // No SRQ is pending, so ibwait runs the whole 1 s board time-out on the virtual clock and
  // reports TIMO without ERR.
  int status = api.ibwait(0, SRQI | TIMO);
  EXPECT_EQ(status & (ERR | TIMO | SRQI), TIMO) << "a time-out is no error";
  EXPECT_GE(ui->now_ms - started, 1000);
  EXPECT_LT(ui->now_ms - started, 1100);

  Send_Text("*SRE 16;*IDN?");
  started = ui->now_ms;
  status = api.ibwait(0, SRQI | TIMO);
  EXPECT_EQ(status & (ERR | TIMO | SRQI), SRQI);
  // SRQ is already asserted, so ibwait returns at once with no virtual time passing.
  EXPECT_EQ(ui->now_ms, started);

  // Code 18 is outside the range of time-out codes and is refused with EARG.
  api.ibtmo(0, 18);
  EXPECT_EQ(api.ThreadIberr(), EARG);
}

TEST_F(Standin_Gpib_Test, DeviceClearDropsTheWaitingReply) {
  Send_Text("*IDN?");
  api.DevClear(0, Instrument);
  EXPECT_FALSE(Failed());
  // The reply was dropped by the clear, so this read runs to the I/O time-out and ends with EABO.
  Receive_Text(100);
  EXPECT_EQ(api.ThreadIberr(), EABO);
}

}  // namespace
