// The simulated GPIB bus: addresses without a listener, scans, and the timing and
// transport faults a run can switch on.
#include "Sim_Bench.h"

#include <stdexcept>

namespace {

// Address 7 has nothing attached. Every operation must fail at once, so the clock still reads 0
// afterwards.
TEST(Sim_Bus, EveryOperationOnAnEmptyAddressFindsNoListener) {
  Sim_Bench bench;
  std::uint8_t status = 0;
  EXPECT_EQ(bench.bus.Write(7, "*IDN?\n", true), Bus_Error::No_Listener);
  EXPECT_EQ(bench.bus.Read(7, 100).error, Bus_Error::No_Listener);
  EXPECT_EQ(bench.bus.Read_Now(7, 100).error, Bus_Error::No_Listener);
  EXPECT_EQ(bench.bus.Device_Clear(7), Bus_Error::No_Listener);
  EXPECT_EQ(bench.bus.Serial_Poll(7, &status), Bus_Error::No_Listener);
  EXPECT_EQ(bench.now_ms, 0) << "no waiting for an absent device";
}

TEST(Sim_Bus, ListenerScanFindsEveryAttachedModel) {
  Sim_Bench bench;
  Instrument_Options older;
  older.model = "KR2270B";
  older.serial = "KR0099887";
  // The second instrument's options reach its *IDN? reply. Address 30 is attached and then
  // detached, so the scan must not find it.
  bench.bus.Attach(3, older);
  bench.bus.Attach(30, Instrument_Options{});
  bench.bus.Detach(30);

  std::vector<int> all;
  for (int address = 0; address <= 30; ++address) all.push_back(address);
  std::vector<int> found = {99};
  // found is overwritten rather than appended to, and it lists the listeners in ascending address
  // order.
  EXPECT_EQ(bench.bus.Find_Listeners(all, &found), Bus_Error::None);
  EXPECT_EQ(found, (std::vector<int>{3, 25}));

  ASSERT_EQ(bench.bus.Write(3, "*CLS;*ESE 57;*SRE 49;*IDN?\n", true), Bus_Error::None);
  EXPECT_EQ(bench.bus.Read(3, 1000).data, "Tessaly,KR2270B,KR0099887,11.20\n");
  EXPECT_THROW(bench.bus.Attach(31, Instrument_Options{}), std::out_of_range);
  EXPECT_THROW(bench.bus.Attach(0, Instrument_Options{}), std::out_of_range);
}

TEST(Sim_Bus, SrqLineFollowsAnyRequestingInstrument) {
  Sim_Bench bench;
  bench.bus.Attach(3, Instrument_Options{});
  EXPECT_FALSE(bench.Srq());
  // *SRE 16 enables only message available. The poll returns that bit together with the request
  // bit (0x40 + 0x10) and releases the line while the reply is still unread.
  ASSERT_EQ(bench.bus.Write(3, "*SRE 16;*IDN?\n", true), Bus_Error::None);
  EXPECT_TRUE(bench.Srq());
  std::uint8_t status = 0;
  bench.bus.Serial_Poll(3, &status);
  EXPECT_EQ(status, 0x50);
  EXPECT_FALSE(bench.Srq());
}

TEST(Sim_Bus, DelayedReplyIsPendingAndHidesMessageAvailableUntilItsTime) {
  Sim_Bench bench;
  bench.instrument.Faults().reply_delay_ms = 300;
  bench.Send("*SRE 16;*IDN?");

  // The test moves the clock itself. One ms short of the delay, the reply is pending and neither
  // message available nor a request shows.
  bench.now_ms = 299;
  EXPECT_TRUE(bench.Nothing_To_Read());
  EXPECT_EQ(bench.Poll(), 0x00);
  EXPECT_FALSE(bench.Srq());
  bench.now_ms = 300;
  EXPECT_TRUE(bench.Srq());
  EXPECT_EQ(bench.Poll(), 0x50);
}

TEST(Sim_Bus, BlockingReadSleepsOnTheClockUntilTheDelayedReply) {
  Sim_Bench bench;
  bench.instrument.Faults().reply_delay_ms = 300;
  bench.Send("*IDN?");
  EXPECT_EQ(bench.Reply(), "Tessaly,KR2270C,KR0123456,11.20");
  // A blocking read advances the virtual clock through the sleep callback and lands within 10 ms
  // after the delay.
  EXPECT_GE(bench.now_ms, 300);
  EXPECT_LT(bench.now_ms, 310);
}

TEST(Sim_Bus, NeverReplyTimesOutButStillRunsCommands) {
  Sim_Bench bench;
  bench.bus.Set_Io_Timeout_Ms(2000);
  bench.instrument.Faults().never_reply = true;
  bench.Send("*SRE 16;MEASCFG 1,TXPWR,-20;MEASCFG? 1,TXPWR");

  // The read waits out exactly the 2000 ms I/O timeout. With no reply there is no message
  // available, so there is no request either.
  EXPECT_EQ(bench.bus.Read(Sim_Bench::Address, 100).error, Bus_Error::Timeout);
  EXPECT_EQ(bench.now_ms, 2000);
  EXPECT_FALSE(bench.Srq());

  // Clearing the fault shows that the earlier power setting was applied.
  bench.instrument.Faults().never_reply = false;
  EXPECT_EQ(bench.Query("MEASCFG? 1,TXPWR"), "MEASCFG 1,TXPWR,-20.0");
}

TEST(Sim_Bus, NeverRaiseMavShowsBitZeroInsteadAndTheReplyStillReads) {
  Sim_Bench bench;
  bench.instrument.Faults().never_raise_mav = true;
  // *SRE 49 enables bits 0, 4 and 5. The fault reports the reply on bit 0 instead of message
  // available, which gives 0x41 with the request bit.
  bench.Send("*CLS;*ESE 57;*SRE 49;*IDN?");
  EXPECT_TRUE(bench.Srq());
  EXPECT_EQ(bench.Poll(), 0x41);
  EXPECT_EQ(bench.Reply(), "Tessaly,KR2270C,KR0123456,11.20");
  EXPECT_EQ(bench.Poll(), 0x00);
}

TEST(Sim_Bus, BusErrorFaultFailsWritesBeforeTheInstrumentSeesThem) {
  Sim_Bench bench;
  bench.instrument.Faults().bus_error = true;
  EXPECT_EQ(bench.bus.Write(Sim_Bench::Address, "*IDN?\n", true), Bus_Error::Bus_Fault);
  EXPECT_TRUE(bench.instrument.Received().empty());
  EXPECT_TRUE(bench.Nothing_To_Read());
}

TEST(Sim_Bus, LanInstrumentAddressIsConfigurable) {
  Sim_Bench bench;
  EXPECT_EQ(bench.bus.Lan_Instrument_Address(), 25);
  bench.bus.Set_Lan_Instrument_Address(3);
  EXPECT_EQ(bench.bus.Lan_Instrument_Address(), 3);
}

TEST(Sim_Bus, SteadyClockMovesForward) {
  // Steady uses real time, so sleep_ms(2) must move now_ms forward by at least 2 ms.
  const Sim_Clock clock = Sim_Clock::Steady();
  const std::int64_t before = clock.now_ms();
  clock.sleep_ms(2);
  EXPECT_GE(clock.now_ms(), before + 2);
}

}  // namespace
