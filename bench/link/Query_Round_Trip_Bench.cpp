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

using bench::Address;
constexpr int Rounds = 301;
constexpr int Calls_Per_Round = 10;
constexpr double Goal = 1.5;
const std::string Command = "MEASCFG? 1,TXPWR";
// What Query_Instrument puts on the wire for it.
const std::string Wire_Text = "*CLS;*ESE 57;*SRE 49;" + Command;

bool Query_Once(std::vector<std::string>& parts) {
  int last_index = 0;
  return GPIB_utils::Query_Instrument(0, Address, Command, parts, last_index, 20s, GPIB_utils::Mode_Read_At_Once) ==
         Query_Result::Ok;
}

// Readies the link on one path; false, after saying why, when a first query fails.
bool Open_Path(Remote_Interface remote_interface) {
  bench::Use_Path(remote_interface);
  std::vector<std::string> parts;
  if (Query_Once(parts) && parts.size() == 3) return true;
  std::printf("query through the link failed on interface %d\n", static_cast<int>(remote_interface));
  return false;
}

}  // namespace

int main() {
  bench::Bench_Link link;
  if (!link.Ready()) {
    bench::Report_Unmeasured("Query_Instrument round trip", "no simulator");
    return 1;
  }
  const auto raw_query = link.Raw_Query(Wire_Text, "TXPWR");
  if (!raw_query) return 1;

  for (const bench::Link_Path_Row& row : bench::Link_Paths) {
    const std::string name = std::string("Query_Instrument mode 1, ") + row.name;
    if (!Open_Path(row.remote_interface)) {
      bench::Report_Unmeasured(name, "the first query failed");
      continue;
    }
    std::vector<std::string> parts;
    bench::Report_Goal(name, bench::Compare([&] { Query_Once(parts); }, *raw_query, Rounds, Calls_Per_Round),
                              "raw socket", Goal);
    VisaPort::Visa_Close_All();
  }
  // Where the time goes when the link misses its goal: the library's own Send and
  // Receive with nothing of Quorvel around them.
  const Gpib_Api& api = link.Gpib();
  std::string reply(8192, '\0');
  const auto library_only = [&] {
    api.Send(0, Address, Wire_Text.data(), static_cast<long>(Wire_Text.size()), gpib::NLend);
    api.Receive(0, Address, reply.data(), static_cast<long>(reply.size()), gpib::STOPend);
  };
  const auto alone = bench::Compare(library_only, *raw_query, Rounds, Calls_Per_Round);
  std::printf("stand-in Send + Receive alone (diagnostic): ratio %.2f to the raw socket\n", alone.ratio.median);
  return 0;
}
