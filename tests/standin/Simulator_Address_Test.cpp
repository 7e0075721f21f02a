// Where the stand-in libraries may connect, and how the simulator program is told
// where to listen and what to simulate.

#include "simulator/server/Simulator_Options.h"
#include "simulator/standin/Tcp_Bus_Transport.h"

#include <gtest/gtest.h>

namespace {

// Only a dotted IPv4 address inside 127/8 or the bracketed IPv6 "[::1]" is accepted, always with a
// port from 1 to 65535. Host names, other networks, short IPv4 forms, a missing, zero, signed or
// zero-padded port, and stray spaces are all refused.
TEST(Loopback_Endpoint_Test, OnlyNumericLoopbackAddressesAreAccepted) {
  struct Good {
    const char* text;
    bool ipv6;
    unsigned char last_byte;
    std::uint16_t port;
  };
  for (const Good& c : {Good{"127.0.0.1:5025", false, 1, 5025}, Good{"127.9.8.7:1", false, 7, 1},
                        Good{"[::1]:65535", true, 1, 65535}}) {
    SCOPED_TRACE(c.text);
    Loopback_Endpoint endpoint;
    std::string error;
    ASSERT_TRUE(Parse_Loopback_Endpoint(c.text, &endpoint, &error)) << error;
    EXPECT_EQ(endpoint.ipv6, c.ipv6);
    EXPECT_EQ(endpoint.address[c.ipv6 ? 15 : 3], c.last_byte);
    EXPECT_EQ(endpoint.port, c.port);
  }
  for (const char* text : {"10.0.0.1:5025", "192.168.1.1:80", "0.0.0.0:5025", "128.0.0.1:5025", "localhost:5025",
                           "instrument.example.com:5025", "127.1:5025", "127.0.0.1", "127.0.0.1:", "127.0.0.1:0",
                           "127.0.0.1:65536", "127.0.0.1:+5025", "127.0.0.1:05025", "127.0.0.1:5025 ",
                           " 127.0.0.1:5025", "[::ffff:127.0.0.1]:5025", "[::2]:5025", "::1:5025", "[::1]5025",
                           ""}) {
    SCOPED_TRACE(text);
    Loopback_Endpoint endpoint;
    std::string error;
    EXPECT_FALSE(Parse_Loopback_Endpoint(text, &endpoint, &error));
    // Every refusal must say so in its error text, not merely return false.
    EXPECT_NE(error.find("refused"), std::string::npos) << error;
  }
}

// Turns a literal word list into the string vector that Parse_Simulator_Options takes.
std::vector<std::string> Words(std::initializer_list<const char*> words) { return {words.begin(), words.end()}; }

TEST(Simulator_Options_Test, CommandLineSetsInstrumentsPortsAndFaults) {
  Simulator_Options options;
  std::string error;
  // Both the "--flag value" and "--flag=value" forms are used, and port 0 is taken as a valid
  // value.
  ASSERT_TRUE(Parse_Simulator_Options(
      Words({"--instrument", "7:KR2270B", "--instrument=12", "--bus-port=0", "--raw-port", "0", "--firmware", "10.5",
             "--serial", "SN-9", "--io-timeout-ms", "250", "--reply-delay-ms", "1500", "--never-mav",
             "--drop-after", "3", "--bus-error", "--lan-address", "7"}),
      &options, &error))
      << error;
  // "--instrument=12" names no model and gets KR2270C, and the default instrument at 25 stays
  // beside the ones that were added.
  EXPECT_EQ(options.instruments, (std::map<int, std::string>{{7, "KR2270B"}, {12, "KR2270C"}, {25, "KR2270C"}}));
  EXPECT_EQ(options.bus_port, 0);
  EXPECT_EQ(options.raw_port, 0);
  EXPECT_EQ(options.instrument.firmware, "10.5");
  EXPECT_EQ(options.instrument.serial, "SN-9");
  EXPECT_EQ(options.io_timeout_ms, 250);
  EXPECT_EQ(options.lan_address, 7);
  const Fault_Options& faults = options.instrument.faults;
  EXPECT_EQ(faults.reply_delay_ms, 1500);
  EXPECT_TRUE(faults.never_raise_mav);
  // Only the flags that were given change the faults, so never_reply keeps its default of false.
  EXPECT_FALSE(faults.never_reply);
  EXPECT_EQ(faults.drop_after_messages, 3);
  EXPECT_TRUE(faults.bus_error);

  Simulator_Options defaults;
  // An empty command line gives one KR2270C at 25 and the ports 5025 and 5026.
  ASSERT_TRUE(Parse_Simulator_Options({}, &defaults, &error));
  EXPECT_EQ(defaults.instruments, (std::map<int, std::string>{{25, "KR2270C"}}));
  EXPECT_EQ(defaults.bus_port, 5025);
  EXPECT_EQ(defaults.raw_port, 5026);
}

TEST(Simulator_Options_Test, BadCommandLinesAreRefusedWithAReason) {
  // Each line is refused for one reason: an unknown flag, a port past 65535, a missing value,
  // trailing characters, address 31, a comma in the model, a value on a switch, a LAN address with
  // no instrument put at 7, a zero time-out, a negative drop count, or a space in the firmware.
  const std::vector<std::string> bad[] = {
      Words({"--bogus"}),           Words({"--bus-port", "70000"}),      Words({"--bus-port"}),
      Words({"--raw-port", "12x"}), Words({"--instrument", "31"}),       Words({"--instrument", "7:KR,2270"}),
      Words({"--never-mav=1"}),     Words({"--lan-address", "7"}),       Words({"--io-timeout-ms", "0"}),
      Words({"--drop-after", "-2"}), Words({"--firmware", "11 20"}),
  };
  for (const auto& arguments : bad) {
    // Only the first word is traced, which is enough to tell the cases apart.
    SCOPED_TRACE(arguments[0]);
    Simulator_Options options;
    std::string error;
    EXPECT_FALSE(Parse_Simulator_Options(arguments, &options, &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
