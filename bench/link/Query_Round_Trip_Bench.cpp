// One settings query, read at once, through the whole link (Query_Instrument, the
// stand-in library loaded with dlopen, the simulator program) against the same query
// written straight to the simulator's raw command port: the link should cost little
// more than the socket round trip it cannot avoid.

#include "bench/support/Bench_Link.h"
#include "bench/support/Bench_Timing.h"
#include "link/GPIB_utils.h"
#include "link/GpibPort.h"
#include "link/Link_State.h"
#include "link/VisaPort.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int Address = 25;
constexpr int Rounds = 301;
constexpr int Calls_Per_Round = 10;
constexpr double Goal = 1.5;
const std::string Command = "MEASCFG? 1,TXPWR";
// What Query_Instrument puts on the wire for it.
const std::string Wire_Text = "*CLS;*ESE 57;*SRE 49;" + Command;

struct Path_Row {
  const char* name;
  Remote_Interface remote_interface;
};

bool Query_Once(std::vector<std::string>& parts) {
  int last_index = 0;
  return GPIB_utils::Query_Instrument(0, Address, Command, parts, last_index, 20s, GPIB_utils::Mode_Read_At_Once) ==
         Query_Result::Ok;
}

double Link_Us(Remote_Interface remote_interface) {
  Link.Remote_Interface = remote_interface;
  Link.GPIB_Address = Address;
  Link.Host_Address = remote_interface == Remote_Interface::Visa_Lan ? "192.168.0.20" : "";
  if (Is_Visa(remote_interface)) {
    VisaPort::Visa_Open_Resource_Manager();
    VisaPort::Visa_Open_Instrument(Address, Link.Host_Address);
  }
  Link.Instrument_Connected = true;
  std::vector<std::string> parts;
  if (!Query_Once(parts) || parts.size() != 3) {
    std::printf("query through the link failed on interface %d\n", static_cast<int>(remote_interface));
    return 0.0;
  }
  const double us = bench::Median_Us([&] { Query_Once(parts); }, Rounds, Calls_Per_Round);
  VisaPort::Visa_Close_All();
  return us;
}

// The library's own Send and Receive with nothing of Quorvel around them: where the
// time goes when the link misses its goal.
double Library_Only_Us(const Gpib_Api& api) {
  std::string reply(8192, '\0');
  return bench::Median_Us(
      [&] {
        api.Send(0, Address, Wire_Text.data(), static_cast<long>(Wire_Text.size()), gpib::NLend);
        api.Receive(0, Address, reply.data(), static_cast<long>(reply.size()), gpib::STOPend);
      },
      Rounds, Calls_Per_Round);
}

}  // namespace

int main() {
  bench::Bench_Link link;
  if (!link.Ready()) return 0;
  const auto raw_us = [&] { return link.Raw_Query_Us(Wire_Text, "TXPWR", Rounds, Calls_Per_Round); };

  // The floor is measured again next to each row: other load on the machine drifts
  // over a run, and a ratio should compare like with like.
  bool met = true;
  for (const Path_Row row : {Path_Row{"NI-488.2", Remote_Interface::Gpib}, Path_Row{"VISA-GPIB", Remote_Interface::Visa_Gpib},
                           Path_Row{"VISA-LAN", Remote_Interface::Visa_Lan}}) {
    const double floor_us = raw_us();
    const double us = Link_Us(row.remote_interface);
    met &= bench::Report_Ratio(std::string("Query_Instrument mode 1, ") + row.name, us, "raw socket", floor_us, Goal);
  }
  const double floor_us = raw_us();
  bench::Report_Ratio("stand-in Send + Receive alone (diagnostic)", Library_Only_Us(link.Gpib()), "raw socket",
                      floor_us, Goal);
  std::printf("%s\n", met ? "all goals met" : "some goals missed");
  return 0;
}
