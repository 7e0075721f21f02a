// The real pieces together: KR2270xSimulator as a child process, the two stand-in
// shared libraries loaded the way Quorvel loads them, and plain loopback sockets.

#include "tests/support/Simulator_Process.h"
#include "tests/standin/Standin_Fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

namespace {

using namespace gpib;
using namespace visa;
using Clock = std::chrono::steady_clock;

// Sends on board 0 with NLend, then receives up to 8192 bytes until END. On ERR it returns a
// message naming the failed step and its iberr instead of a reply, so tests can compare one string
// such as "receive failed, error " plus EDVR.
std::string Gpib_Query(const Gpib_Api& api, Addr4882_t address, const std::string& text) {
  api.Send(0, address, text.data(), static_cast<long>(text.size()), NLend);
  if (api.ThreadIbsta() & ERR) return "send failed, error " + std::to_string(api.ThreadIberr());
  std::string buffer(8192, '\0');
  api.Receive(0, address, buffer.data(), 8192, STOPend);
  if (api.ThreadIbsta() & ERR) return "receive failed, error " + std::to_string(api.ThreadIberr());
  // ThreadIbcntl holds the bytes actually received, so the zero padding is cut off.
  buffer.resize(static_cast<std::size_t>(api.ThreadIbcntl()));
  return buffer;
}

// Reads only if the write succeeded, and returns an empty string on any failure. The status of
// whichever call failed goes to *status when asked for.
std::string Visa_Query(const Visa_Api& api, ViSession session, const std::string& text, ViStatus* status = nullptr) {
  ViUInt32 count = 0;
  ViStatus result = api.viWrite(session, reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<ViUInt32>(text.size()), &count);
  std::string buffer(4095, '\0');
  if (result == VI_SUCCESS) result = api.viRead(session, reinterpret_cast<unsigned char*>(buffer.data()), 4095, &count);
  if (status) *status = result;
  buffer.resize(result == VI_SUCCESS ? count : 0);
  return buffer;
}

// A failed open is only recorded, so the test goes on with session 0.
ViSession Visa_Open(const Visa_Api& api, ViSession rm, const char* resource) {
  ViSession session = 0;
  EXPECT_EQ(api.viOpen(rm, resource, VI_NO_LOCK, 2000, &session), VI_SUCCESS) << resource;
  return session;
}

TEST(Simulator_End_To_End, BothLibrariesAndTheRawPortReachTheInstruments) {
  // Adds a KR2270B at 7 to the default KR2270C at 25, so both GPIB addresses answer.
  Simulator_Process simulator({"--instrument", "7:KR2270B"});
  ASSERT_TRUE(simulator.Running());
  // Set before the libraries are loaded below, and it points both of them at this simulator's bus
  // port.
  Scoped_Env env("QUORVEL_SIMULATOR", simulator.Endpoint());
  Library_Copies copies;

  Loaded_Gpib_Library gpib = copies.Gpib();
  ASSERT_TRUE(gpib.Compatible());
  int status = 0, error = 0, count = 0;
  long count_long = 0;
  // Once registered, count_long follows this thread's calls, which the length check just below
  // relies on.
  ASSERT_EQ(gpib.api.RegisterGpibGlobalsForThread(&status, &error, &count, &count_long), 0);
  EXPECT_EQ(Gpib_Query(gpib.api, 25, "*IDN?"), Idn_Reply());
  EXPECT_EQ(count_long, static_cast<long>(Idn_Reply().size()));
  // Only 7 and 25 have instruments, so FindLstn reports two, in the order of the list.
  const Addr4882_t pads[] = {1, 7, 25, 30, NOADDR};
  Addr4882_t found[30] = {};
  gpib.api.FindLstn(0, pads, found, 30);
  ASSERT_EQ(gpib.api.ThreadIbcntl(), 2);
  EXPECT_EQ(found[0], 7);
  EXPECT_EQ(found[1], 25);
  gpib.api.UnregisterGpibGlobalsForThread();

  Loaded_Visa_Library visa = copies.Visa();
  ASSERT_TRUE(visa.Compatible());
  ViSession rm = 0;
  ASSERT_EQ(visa.api.viOpenDefaultRM(&rm), VI_SUCCESS);
  // Any host reaches the simulator's LAN instrument; nothing else is ever contacted.
  EXPECT_EQ(Visa_Query(visa.api, Visa_Open(visa.api, rm, "TCPIP0::kr2270.lab.example.com::INSTR"), "*IDN?\n"),
            Idn_Reply());
  // The GPIB resource at 7 reaches the added KR2270B, not the default model.
  EXPECT_EQ(Visa_Query(visa.api, Visa_Open(visa.api, rm, "GPIB0::7::INSTR"), "*IDN?\n"),
            Idn_Reply("KR2270B"));
  EXPECT_EQ(visa.api.viClose(rm), VI_SUCCESS);

  Raw_Client raw(simulator.Raw_Port());
  ASSERT_TRUE(raw.Connected());
  raw.Send("*IDN?\n");
  EXPECT_EQ(raw.Receive_Line(), Idn_Reply());

  EXPECT_EQ(simulator.Stop(), 0) << "SIGTERM ends the program cleanly";
}

// Both clients get the same binary block. The header must hold ",BINARY," before
// Binary_Block_Length can read the count from it, so the predicate waits for that first.
TEST(Simulator_End_To_End, RawPortSendsBinaryBlocksWholeToSeveralClients) {
  Simulator_Process simulator;
  ASSERT_TRUE(simulator.Running());
  Raw_Client first(simulator.Raw_Port());
  Raw_Client second(simulator.Raw_Port());
  for (Raw_Client* client : {&first, &second}) {
    client->Send(Power_Trace_Query());
    std::string block = client->Receive_Until([](const std::string& data) {
      return data.find(",BINARY,") != std::string::npos && data.size() >= Binary_Block_Length(data);
    });
    ASSERT_TRUE(block.starts_with("PROFILE,1,POWER,MEAN,TRUE,BINARY,")) << block.substr(0, 60);
    EXPECT_EQ(block.size(), Binary_Block_Length(block));
    EXPECT_EQ(block.back(), '\n');
  }
  // Several lines at once: each query is answered whole and in order.
  first.Send("*CLS\n*IDN?\n*IDN?\n");
  // *CLS has no reply, so exactly two identification lines come back, joined in order.
  EXPECT_EQ(first.Receive_Until([](const std::string& d) { return d.size() >= 2 * Idn_Reply().size(); }),
            Idn_Reply() + Idn_Reply());

  // A client that drops out leaves the others served.
  { Raw_Client quitter(simulator.Raw_Port()); quitter.Send("*IDN?"); }
  second.Send("*IDN?\r\n");
  EXPECT_EQ(second.Receive_Line(), Idn_Reply());

  // One that stops sending still gets the answers to what it asked.
  Raw_Client one_shot(simulator.Raw_Port());
  one_shot.Send("*IDN?\n");
  // After the half-close the predicate never ends the wait, so only the 2 s limit or the server's
  // close does.
  one_shot.Close_Sending();
  EXPECT_EQ(one_shot.Receive_Until([](const std::string&) { return false; }, std::chrono::seconds(2)), Idn_Reply())
      << "the reply, then the connection closes";
}

TEST(Simulator_End_To_End, DelayedReplyHoldsUpNoOtherConnection) {
  // Every reply is held back one second. The bus serial poll must still finish in under 700 ms,
  // while the raw reply arrives only after at least 950 ms.
  Simulator_Process simulator({"--reply-delay-ms", "1000"});
  ASSERT_TRUE(simulator.Running());
  Scoped_Env env("QUORVEL_SIMULATOR", simulator.Endpoint());
  Library_Copies copies;
  Loaded_Gpib_Library gpib = copies.Gpib();

  Raw_Client raw(simulator.Raw_Port());
  auto asked = Clock::now();
  raw.Send("*IDN?\n");
  short status_byte = -1;
  gpib.api.ReadStatusByte(0, 25, &status_byte);
  EXPECT_FALSE(gpib.api.ThreadIbsta() & ERR);
  EXPECT_LT(Elapsed_Ms(asked), 700) << "the serial poll did not wait for the other client's reply";
  EXPECT_EQ(raw.Receive_Line(), Idn_Reply());
  EXPECT_GE(Elapsed_Ms(asked), 950);
}

TEST(Simulator_End_To_End, RawClientTakesNoReplyMeantForTheBus) {
  // The raw client's *CLS gets no reply. The twenty bus queries that follow must all be answered
  // on the bus, and none of their replies may reach the raw socket within 100 ms.
  Simulator_Process simulator({"--io-timeout-ms", "2000"});
  ASSERT_TRUE(simulator.Running());
  Scoped_Env env("QUORVEL_SIMULATOR", simulator.Endpoint());
  Library_Copies copies;
  Loaded_Gpib_Library gpib = copies.Gpib();
  Raw_Client raw(simulator.Raw_Port());
  raw.Send("*CLS\n");  // no reply: the raw client is left waiting for one
  for (int round = 0; round < 20; ++round) ASSERT_EQ(Gpib_Query(gpib.api, 25, "*IDN?"), Idn_Reply());
  EXPECT_EQ(raw.Receive_Until([](const std::string& d) { return !d.empty(); }, std::chrono::milliseconds(100)), "");
}

TEST(Simulator_End_To_End, KilledSimulatorGivesErrorsAndARestartIsPickedUp) {
  // With no replies and a 20 s I/O time-out, the pending receive can only end early because of the
  // kill, which the 3000 ms check proves.
  auto simulator = std::make_unique<Simulator_Process>(
      std::vector<std::string>{"--never-reply", "--io-timeout-ms", "20000"});
  ASSERT_TRUE(simulator->Running());
  // Kept so the restart listens on the same port that QUORVEL_SIMULATOR still names.
  const int port = simulator->Bus_Port();
  Scoped_Env env("QUORVEL_SIMULATOR", simulator->Endpoint());
  Library_Copies copies;
  Loaded_Gpib_Library gpib = copies.Gpib();
  Loaded_Visa_Library visa = copies.Visa();
  ViSession rm = 0;
  ASSERT_EQ(visa.api.viOpenDefaultRM(&rm), VI_SUCCESS);
  ViSession session = Visa_Open(visa.api, rm, "GPIB0::25::INSTR");

  // The read waits for a reply that never comes; the simulator dies meanwhile.
  auto started = Clock::now();
  // The kill comes 300 ms in, while the main thread is blocked in Gpib_Query's receive.
  std::thread killer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    simulator->Kill();
  });
  std::string reply = Gpib_Query(gpib.api, 25, "*IDN?");
  killer.join();
  EXPECT_EQ(reply, "receive failed, error " + std::to_string(EDVR));
  EXPECT_LT(Elapsed_Ms(started), 3000) << "an error, not a hang";

  ViStatus status = VI_SUCCESS;
  Visa_Query(visa.api, session, "*IDN?\n", &status);
  // VISA reports the same loss as VI_ERROR_CONN_LOST on the session that is already open.
  EXPECT_EQ(status, VI_ERROR_CONN_LOST);
  EXPECT_LT(Elapsed_Ms(started), 3000);

  // The same loaded libraries and the open VISA session must reach the restarted process without
  // being reopened.
  simulator = std::make_unique<Simulator_Process>(std::vector<std::string>{"--bus-port", std::to_string(port)});
  ASSERT_TRUE(simulator->Running());
  EXPECT_EQ(Gpib_Query(gpib.api, 25, "*IDN?"), Idn_Reply());
  EXPECT_EQ(Visa_Query(visa.api, session, "*IDN?\n"), Idn_Reply()) << "the open session carries on";
}

TEST(Simulator_End_To_End, DroppedConnectionFailsOneCallAndTheNextReconnects) {
  // The connection is dropped part way, so one query fails and the one after it reconnects.
  Simulator_Process simulator({"--drop-after", "2"});
  ASSERT_TRUE(simulator.Running());
  Scoped_Env env("QUORVEL_SIMULATOR", simulator.Endpoint());
  Library_Copies copies;
  Loaded_Gpib_Library gpib = copies.Gpib();
  EXPECT_EQ(Gpib_Query(gpib.api, 25, "*IDN?"), Idn_Reply());
  // Writes to an instrument known to listen go out unanswered, so the receive that
  // collects the write's reply is the call that finds the connection gone.
  EXPECT_EQ(Gpib_Query(gpib.api, 25, "*IDN?"), "receive failed, error " + std::to_string(EDVR));
  EXPECT_EQ(Gpib_Query(gpib.api, 25, "*IDN?"), Idn_Reply());
}

// A write may go out without waiting for its reply only while the instrument is known
// to listen at that address: where nobody listens, or after the instrument moved away,
// the write itself still fails, and a LAN session still follows its instrument.
TEST(Simulator_End_To_End, WritesReportAnEmptyAddressThemselves) {
  Simulator_Process simulator;
  ASSERT_TRUE(simulator.Running());
  Scoped_Env env("QUORVEL_SIMULATOR", simulator.Endpoint());
  Library_Copies copies;
  Loaded_Gpib_Library gpib = copies.Gpib();
  // Returns iberr when the Send failed, or -1 when it succeeded.
  const auto send = [&](Addr4882_t address, const std::string& text) {
    gpib.api.Send(0, address, text.data(), static_cast<long>(text.size()), NLend);
    return gpib.api.ThreadIbsta() & ERR ? gpib.api.ThreadIberr() : -1;
  };
  // Runs twice to show that a refused write to an empty address leaves the next query at 25
  // unharmed, again and again.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(send(9, "*IDN?"), ENOL) << round;
    EXPECT_EQ(Gpib_Query(gpib.api, 25, "*IDN?"), Idn_Reply()) << round;
  }
  // Moves the instrument from 25 to 12. The write itself succeeds, since 25 still listened when it
  // was sent.
  EXPECT_EQ(send(25, "SYSCFG GPIBADDR,12"), -1);
  EXPECT_EQ(send(25, "*IDN?"), ENOL) << "the instrument left address 25";
  EXPECT_EQ(Gpib_Query(gpib.api, 12, "*IDN?"), Idn_Reply());
  EXPECT_EQ(Gpib_Query(gpib.api, 12, "*IDN?"), Idn_Reply());

  Loaded_Visa_Library visa = copies.Visa();
  ViSession rm = 0;
  ASSERT_EQ(visa.api.viOpenDefaultRM(&rm), VI_SUCCESS);
  // A LAN resource reaches the LAN instrument whatever the host, here while that instrument sits
  // at 12.
  ViSession lan = Visa_Open(visa.api, rm, "TCPIP0::192.168.0.20::INSTR");
  EXPECT_EQ(Visa_Query(visa.api, lan, "*IDN?\n"), Idn_Reply());
  const std::string move = "SYSCFG GPIBADDR,25\n";
  ViUInt32 count = 0;
  EXPECT_EQ(visa.api.viWrite(lan, reinterpret_cast<const unsigned char*>(move.data()),
                             static_cast<ViUInt32>(move.size()), &count),
            VI_SUCCESS);
  EXPECT_EQ(Visa_Query(visa.api, lan, "*IDN?\n"), Idn_Reply()) << "the session followed to address 25";
  EXPECT_EQ(Visa_Query(visa.api, lan, "*IDN?\n"), Idn_Reply());
}

// Each address carries the running simulator's real port, so only the form of the address causes
// the refusal. GPIB fails with ENEB and VISA's resource manager with VI_ERROR_SYSTEM_ERROR.
TEST(Simulator_End_To_End, SimulatorAddressMustBeNumericLoopback) {
  Simulator_Process simulator;
  ASSERT_TRUE(simulator.Running());
  for (std::string address :
       {std::string("192.0.2.1:") + std::to_string(simulator.Bus_Port()), "localhost:" + std::to_string(simulator.Bus_Port()),
        std::string("0.0.0.0:") + std::to_string(simulator.Bus_Port())}) {
    SCOPED_TRACE(address);
    Scoped_Env env("QUORVEL_SIMULATOR", address);
    Library_Copies copies;
    Loaded_Gpib_Library gpib = copies.Gpib();
    Loaded_Visa_Library visa = copies.Visa();
    auto started = Clock::now();
    EXPECT_EQ(Gpib_Query(gpib.api, 25, "*IDN?"), "send failed, error " + std::to_string(ENEB));
    ViSession rm = 0;
    EXPECT_EQ(visa.api.viOpenDefaultRM(&rm), VI_ERROR_SYSTEM_ERROR);
    EXPECT_LT(Elapsed_Ms(started), 500) << "refused without trying to connect";
  }
}

// A standard VISA client (pyvisa with its pure-Python backend) speaks to the raw port
// as to any LAN instrument's socket.
TEST(Simulator_End_To_End, StandardVisaClientQueriesTheRawPort) {
  // Skipped when this python3 cannot import both pyvisa and pyvisa_py.
  const char* python = "/usr/bin/python3";
  if (std::system((std::string(python) + " -c 'import pyvisa, pyvisa_py' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "pyvisa with pyvisa-py is not installed";
  Simulator_Process simulator;
  ASSERT_TRUE(simulator.Running());
  // Opens the raw port as a SOCKET resource with line feed terminations and a 3 s time-out. query
  // strips the read termination and print adds a line feed back, so the output equals Idn_Reply
  // exactly.
  std::string script = "import pyvisa; rm = pyvisa.ResourceManager('@py'); "
                       "i = rm.open_resource('TCPIP0::127.0.0.1::" + std::to_string(simulator.Raw_Port()) +
                       "::SOCKET', read_termination='\\n', write_termination='\\n', timeout=3000); "
                       "print(i.query('*IDN?'))";
  // timeout bounds the child at 15 s, and 2>&1 puts any Python error into the compared output,
  // where it shows on failure.
  std::string command = "timeout 15 " + std::string(python) + " -c \"" + script + "\" 2>&1";
  std::string output;
  // If popen fails, output stays empty and the check below fails.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  EXPECT_EQ(output, Idn_Reply());
}

}  // namespace
