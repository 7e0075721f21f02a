// Clients that misbehave towards KR2270xSimulator (hold places, stop reading, ask
// what the instrument refuses) must not lock or stall it for the others.

#include "tests/support/Simulator_Process.h"
#include "tests/standin/Standin_Fixture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int Places_Per_Port = 32;

// The GPIB stand-in reaches the instrument through the bus port.
bool Bus_Port_Serves(const Simulator_Process& simulator) {
  Scoped_Env env("QUORVEL_SIMULATOR", simulator.Endpoint());
  Library_Copies copies;
  Loaded_Gpib_Library gpib = copies.Gpib();
  short status_byte = -1;
  gpib.api.ReadStatusByte(0, 25, &status_byte);
  return !(gpib.api.ThreadIbsta() & gpib::ERR);
}

bool Raw_Port_Answers(const Simulator_Process& simulator) {
  Raw_Client client(simulator.Raw_Port());
  client.Send("*IDN?\n");
  return client.Receive_Line() == Idn_Reply();
}

TEST(Simulator_Limits, FullRawPortLocksOutNeitherTheBusNorLaterClients) {
  Simulator_Process simulator({"--idle-timeout-ms", "1500"});
  ASSERT_TRUE(simulator.Running());
  std::vector<std::unique_ptr<Raw_Client>> holders;
  for (int i = 0; i < Places_Per_Port; ++i) holders.push_back(std::make_unique<Raw_Client>(simulator.Raw_Port()));
  // The last holder is answered, so all of them have their places.
  holders.back()->Send("*IDN?\n");
  ASSERT_EQ(holders.back()->Receive_Line(), Idn_Reply());

  Raw_Client one_too_many(simulator.Raw_Port());
  one_too_many.Send("*IDN?\n");
  EXPECT_EQ(one_too_many.Receive_Until([](const std::string&) { return false; }, 1s), "")
      << "closed at once rather than queued";
  EXPECT_TRUE(Bus_Port_Serves(simulator)) << "the bus port keeps its own places";

  // Quiet holders are closed after the idle time-out and their places freed.
  auto deadline = Clock::now() + 6s;
  bool served = false;
  while (!served && Clock::now() < deadline) {
    served = Raw_Port_Answers(simulator);
    if (!served) std::this_thread::sleep_for(200ms);
  }
  EXPECT_TRUE(served);
}

TEST(Simulator_Limits, RawPortAnswersTheNextQueryAtOnceAfterARefusedOne) {
  Simulator_Process simulator;  // the I/O time-out stays at its 10 s
  ASSERT_TRUE(simulator.Running());
  Raw_Client client(simulator.Raw_Port());
  for (const char* refused : {"NOPE?", "SYSCFG? A", "*IDN? 5"}) {
    SCOPED_TRACE(refused);
    const auto asked = Clock::now();
    client.Send(std::string(refused) + "\n*IDN?\n");
    EXPECT_EQ(client.Receive_Line(), Idn_Reply());
    EXPECT_LT(Elapsed_Ms(asked), 2000);
  }
}

TEST(Simulator_Limits, EndOfInputEndsTheLastMessage) {
  Simulator_Process simulator;
  ASSERT_TRUE(simulator.Running());
  Raw_Client client(simulator.Raw_Port());
  client.Send("*CLS\n*IDN?");
  client.Close_Sending();
  EXPECT_EQ(client.Receive_Until([](const std::string&) { return false; }, 2s), Idn_Reply())
      << "the reply, then the connection closes";
}

// A client that sends queries and never reads: the simulator stops reading from it
// well before its unread answers grow large, and serves others meanwhile.
TEST(Simulator_Limits, ClientThatNeverReadsIsNoLongerRead) {
  Simulator_Process simulator;
  ASSERT_TRUE(simulator.Running());
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(simulator.Raw_Port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  pollfd connected{fd, POLLOUT, 0};
  ASSERT_EQ(poll(&connected, 1, 2000), 1);

  // Each query brings a reply about nine times its size: without a bound on unread
  // output the simulator would read all of this and hold 16 MiB of answers or more.
  std::string queries;
  for (int i = 0; i < 10000; ++i) queries += "*IDN?\n";
  std::size_t sent_total = 0;
  bool stalled = false;
  const auto deadline = Clock::now() + 8s;
  while (!stalled && sent_total < (64u << 20) && Clock::now() < deadline) {
    const ssize_t sent = send(fd, queries.data(), queries.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      sent_total += static_cast<std::size_t>(sent);
      continue;
    }
    ASSERT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK) << "connection dropped: " << std::strerror(errno);
    pollfd writable{fd, POLLOUT, 0};
    stalled = poll(&writable, 1, 500) == 0;
  }
  EXPECT_TRUE(stalled) << sent_total << " bytes of queries were all taken";
  EXPECT_TRUE(Raw_Port_Answers(simulator));
  close(fd);
}

}  // namespace
