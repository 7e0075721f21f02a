// The NI-488.2 call wrapper: thread registration, status copies, the protocol
// warning and the inter-call delay.

#include "link/GPIB_utils.h"
#include "link/GpibPort.h"
#include "link/Link_State.h"
#include "simulator/standin/Standin.h"
#include "tests/support/Sim_Link_Fixture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Counts the unregister calls the wrapper makes, forwarding to the stand-in.
int unregister_calls = 0;
int (*standin_unregister)() = nullptr;
int Counting_Unregister() {
  ++unregister_calls;
  return standin_unregister();
}

struct Registration_Case {
  int returned;
  bool registered;
  int unregisters;
};

class Gpib_Registration : public ::testing::TestWithParam<Registration_Case> {};

TEST_P(Gpib_Registration, FollowsTheLibrarysReturnCode) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  standin_unregister = sim.gpib_api.UnregisterGpibGlobalsForThread;
  sim.gpib_api.UnregisterGpibGlobalsForThread = &Counting_Unregister;
  // The counter is global and survives between parameter runs, so each run starts it again from
  // zero.
  unregister_calls = 0;
  // Set after Connect, so the chosen code applies to the registration made by the Gpib_Send below.
  Standin_Set_Register_Result(GetParam().returned);

  const bool sent = GpibPort::Gpib_Send(0, Sim_Link::Address, "*CLS");
  EXPECT_EQ(Gpib.Gpib_Registered, GetParam().registered);
  EXPECT_EQ(unregister_calls, GetParam().unregisters);
  EXPECT_EQ(sent, GetParam().registered);
  if (GetParam().registered) {
    // The copies come from the registered variables: five bytes, "*CLS" and the line feed.
    EXPECT_EQ(Gpib.Gpib_Count_Long, 5);
    EXPECT_EQ(Gpib.Gpib_Count, 5);
    EXPECT_FALSE(GpibPort::Last_Call_Failed());
  } else {
    EXPECT_TRUE(GpibPort::Last_Call_Failed());
    EXPECT_EQ(Gpib.Gpib_Error, 0);
    EXPECT_EQ(static_cast<std::uint32_t>(Gpib.Gpib_Count_Long), GpibPort::Registration_Failed_Count);
    EXPECT_EQ(Gpib.Gpib_Count, 0x37F0);
  }
}

// Code 0 registers without unregistering, code 1 registers and unregisters once, codes 2 and 3
// fail after one unregister, and code 7 fails without touching unregister.
INSTANTIATE_TEST_SUITE_P(Codes, Gpib_Registration,
                         ::testing::Values(Registration_Case{0, true, 0}, Registration_Case{1, true, 1},
                                           Registration_Case{2, false, 1}, Registration_Case{3, false, 1},
                                           Registration_Case{7, false, 0}),
                         [](const auto& info) { return "Returns" + std::to_string(info.param.returned); });

TEST(GpibPort, LibraryWithoutRegistrationReportsThroughItsThreadAccessors) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  // With both entry points null the wrapper still reports itself registered and copies the
  // five-byte count through the library's thread accessors.
  sim.gpib_api.RegisterGpibGlobalsForThread = nullptr;
  sim.gpib_api.UnregisterGpibGlobalsForThread = nullptr;

  EXPECT_TRUE(GpibPort::Gpib_Send(0, Sim_Link::Address, "*CLS"));
  EXPECT_TRUE(Gpib.Gpib_Registered);
  EXPECT_EQ(Gpib.Gpib_Count_Long, 5);
  // Nobody listens at address 7.
  EXPECT_FALSE(GpibPort::Gpib_Send(0, 7, "*CLS"));
  // The failed send shows up through the same copies: ENOL in the error and the ERR bit in the
  // status.
  EXPECT_EQ(Gpib.Gpib_Error, gpib::ENOL);
  EXPECT_TRUE(Gpib.Gpib_Status & gpib::ERR);
}

TEST(GpibPort, WithoutALibraryEveryCallFailsQuietly) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  // Removing the library turns every call into a quiet failure with ENEB, including the
  // higher-level query in GPIB_utils.
  GpibPort::Use_Api(nullptr);

  EXPECT_FALSE(GpibPort::Gpib_Send(0, Sim_Link::Address, "*CLS"));
  EXPECT_EQ(Gpib.Gpib_Error, gpib::ENEB);
  EXPECT_FALSE(GpibPort::Gpib_Test_SRQ(0));
  short status_byte = 1;
  EXPECT_FALSE(GpibPort::Gpib_Read_Status_Byte(0, Sim_Link::Address, status_byte));
  std::vector<std::string> parts;
  int last_index = 0;
  EXPECT_EQ(GPIB_utils::Query_Instrument(0, Sim_Link::Address, "*IDN?", parts, last_index, 20s, 1),
            Query_Result::Failed);
  // Nothing at all reached the simulated bus.
  EXPECT_TRUE(sim.Wire().empty());
}

TEST(GpibPort, AddressMinusOneSendsNothing) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  // An address of -1 makes the send fail before anything is written to the bus.
  EXPECT_FALSE(GpibPort::Gpib_Send(0, -1, "*CLS"));
  EXPECT_TRUE(sim.Wire().empty());
}

TEST(GpibPort, ChoosingVisaForGpibWarnsOncePerNi4882Call) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  Link.Remote_Interface = Remote_Interface::Visa_Gpib;
  // Three separate NI-488.2 calls are made here, so three identical messages must be recorded, one
  // per call.
  GpibPort::Gpib_Device_Clear(0, Sim_Link::Address);
  GpibPort::Gpib_Test_SRQ(0);
  short status_byte = 0;
  GpibPort::Gpib_Read_Status_Byte(0, Sim_Link::Address, status_byte);
  ASSERT_EQ(sim.ui->messages.size(), 3u);
  for (const Recorded_Message& message : sim.ui->messages) {
    EXPECT_EQ(message.text, "Invalid GPIB 488.2 Communication with selected Cotrol Interface");
    EXPECT_EQ(message.title, "Quorvel Internal Error");
    EXPECT_EQ(message.icon, Msg_Icon::Information);
  }
}

TEST(GpibPort, InsertedDelayFollowsEveryCall) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  // Each call is followed by a 35 ms sleep: two calls give 70. Once the delay is disabled, the
  // third call adds nothing and the total stays at 70.
  Link.Gpib_Delay_Enabled = true;
  Link.Gpib_Delay_Ms = 35;
  GpibPort::Gpib_Device_Clear(0, Sim_Link::Address);
  GpibPort::Gpib_Test_SRQ(0);
  EXPECT_EQ(sim.ui->slept_ms, 70);
  Link.Gpib_Delay_Enabled = false;
  GpibPort::Gpib_Test_SRQ(0);
  EXPECT_EQ(sim.ui->slept_ms, 70);
}

TEST(GpibPort, BoardSettingsRoundTrip) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  // Starting from -1 shows that Gpib_Ask really wrote a value. The simulated board reports 1 at
  // first and reads back 0 after the Config call.
  int autopoll = -1;
  ASSERT_TRUE(GpibPort::Gpib_Ask(0, gpib::IbcAUTOPOLL, autopoll));
  EXPECT_EQ(autopoll, 1);
  ASSERT_TRUE(GpibPort::Gpib_Config(0, gpib::IbcAUTOPOLL, 0));
  ASSERT_TRUE(GpibPort::Gpib_Ask(0, gpib::IbcAUTOPOLL, autopoll));
  EXPECT_EQ(autopoll, 0);
}

TEST(GpibPort, FindListenersReturnsTheInstrumentsOnTheBus) {
  Sim_Link sim;
  sim.Connect(Link_Path::Gpib488);
  sim.bus.Attach(5, Instrument_Options{});
  std::vector<gpib::Addr4882_t> addresses;
  for (gpib::Addr4882_t address = 0; address <= 30; ++address) addresses.push_back(address);
  // NOADDR closes the address list, as NI-488.2 address lists require.
  addresses.push_back(gpib::NOADDR);
  std::vector<gpib::Addr4882_t> found;
  ASSERT_TRUE(GpibPort::Gpib_Find_Listeners(0, addresses, found, 30));
  // Only two addresses answer: the instrument attached at 5 and the simulator's own instrument,
  // with 5 listed first.
  EXPECT_EQ(found, (std::vector<gpib::Addr4882_t>{5, Sim_Link::Address}));
}

}  // namespace
