// The full settings read-back for 802.11a (35 channels, so 35 range queries) over
// NI-488.2 through the stand-in library and the simulator program, against the raw
// socket round trip of one query times the number of queries the read-back made:
// reading a hundred settings should cost little more than asking a hundred times.

#include "bench/support/Bench_Link.h"
#include "bench/support/Bench_Timing.h"
#include "config/Globals.h"
#include "config/Settings_Sync.h"
#include "link/GpibPort.h"
#include "link/Link_State.h"

#include <cstdio>

namespace {

using bench::Address;
constexpr double Goal = 2.0;

// The library's Send, counted: every query and command of the read-back passes it.
void (*Library_Send)(int, Gpib_Api::Addr, const void*, long, int) = nullptr;
int Sends = 0;
void Counting_Send(int board, Gpib_Api::Addr address, const void* buffer, long count, int eot_mode) {
  ++Sends;
  Library_Send(board, address, buffer, count, eot_mode);
}

}  // namespace

int main() {
  bench::Bench_Link link;
  if (!link.Ready()) {
    bench::Report_Unmeasured("Request_All_Settings, 802.11a over NI-488.2", "no simulator");
    return 1;
  }
  if (!link.Raw_Command("MEASCFG 1,WLANSTD,A")) {
    std::printf("could not select 802.11a on the simulator\n");
    return 1;
  }

  Gpib_Api counted = link.Gpib();
  Library_Send = counted.Send;
  counted.Send = &Counting_Send;
  GpibPort::Use_Api(&counted);

  Globals::Init_Reference_Tables();
  Link.Remote_Interface = Remote_Interface::Gpib;
  Link.GPIB_Address = Address;
  Link.Instrument_Connected = true;
  Link.Instrument_Identity = {"Tessaly", "KR2270C", "KR0123456", "11.20"};
  App.Firmware_Accepted = true;
  App.Operating_Mode = 1;

  Settings_Sync::Request_All_Settings();
  const int queries = Sends;
  if (Test_Config.WLAN_Std_Code != "A" || Test_Config.Channel_Count != 35) {
    std::printf("the read-back did not find 802.11a with 35 channels\n");
    return 1;
  }
  const auto raw_query = link.Raw_Query("*CLS;*ESE 57;*SRE 49;MEASCFG? 1,TXPWR", "TXPWR");
  if (!raw_query) return 1;
  std::printf("%d exchanges per read-back\n", queries);
  const auto as_many_raw_queries = [&] {
    for (int i = 0; i < queries; ++i) (*raw_query)();
  };
  bench::Report_Goal("Request_All_Settings, 802.11a over NI-488.2",
                     bench::Compare([] { Settings_Sync::Request_All_Settings(); }, as_many_raw_queries, 21),
                     std::to_string(queries) + " raw socket queries", Goal);
  GpibPort::Use_Api(&link.Gpib());
  return 0;
}
