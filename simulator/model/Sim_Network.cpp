// The DUT's side of the network link: networks heard by a scan, the DUTs in them or
// in the network the instrument creates, association and the DHCP exchange, each
// taking the time a real link takes.
#include "simulator/model/Sim_Parser.h"
#include "simulator/model/Sim_Rules.h"

#include <algorithm>

namespace {

// A DUT joins in about a second and a half, well inside the controller's three
// seconds of status polls; asking for its IP address takes it two more.
constexpr std::int64_t Association_Ms = 1500;
constexpr std::int64_t Dhcp_Ms = 2000;

// The DUTs that join a network the instrument creates.
const std::vector<std::string> Joining_Duts = {"00E098F0FBCD", "0290A1B2C3D4"};

long Number_Or(const std::string& text, long fallback) {
  long value = 0;
  return Parse_Integer(text, &value) ? value : fallback;
}

}  // namespace

const std::vector<std::string>& Instrument_Rules::Stations() const {
  static const std::vector<std::string> none;
  if (selected_network_ > 0 && selected_network_ <= static_cast<int>(networks_.size()))
    return networks_[static_cast<std::size_t>(selected_network_ - 1)].stations;
  return created_network_ ? Joining_Duts : none;
}

void Instrument_Rules::Network_Tick(std::int64_t now_ms) {
  now_ms_ = now_ms;
  if (associate_at_ms_ >= 0 && now_ms >= associate_at_ms_) {
    associate_at_ms_ = -1;
    Set_Connected(true);
  }
  if (assign_at_ms_ >= 0 && now_ms >= assign_at_ms_) {
    assign_at_ms_ = -1;
    // The DUT is given the host address 100 of the instrument's own subnet.
    const std::string base = Value("IPPARMS");
    store_.Force("DUTIP", {base.substr(0, base.rfind('.') + 1) + "100"});
    Set_Instrument_Bits(Instrument_Bit::Address_Assigned, true);
  }
}

void Instrument_Rules::Network_Action(const std::string& path) {
  const Fault_Options& faults = options_.faults;
  const bool network_mode = Value("TESTMODE") == "NETWORK";
  if (path == "MACADDR") {
    Set_Connected(false);
    Set_Instrument_Bits(Instrument_Bit::Address_Assigned, false);
    associate_at_ms_ = assign_at_ms_ = -1;
    // Only a DUT that is there answers; in direct mode there is no link to make.
    const std::vector<std::string>& present = Stations();
    const bool there = std::ranges::count(present, Value("MACADDR")) > 0;
    if (network_mode && there && !faults.dut_never_associates) {
      associate_at_ms_ = now_ms_ + Association_Ms;
      if (Value("IPPROP") == "AUTO" && !faults.dhcp_never_assigns) assign_at_ms_ = associate_at_ms_ + Dhcp_Ms;
    }
  }
  if (path == "ABORT") assign_at_ms_ = -1;
  if (path == "NWSSID") {
    store_.Force("BSSID", {Value("UNITMACADDR")});
    created_network_ = true;
    selected_network_ = 0;
  }
  if (path == "SCAN") {
    networks_.clear();
    selected_network_ = 0;
    created_network_ = false;
    associate_at_ms_ = assign_at_ms_ = -1;
    Set_Connected(false);
    const bool possible = network_mode && !Frame().Is_N() && !faults.scan_fails;
    if (possible && !faults.no_networks) {
      const bool five = Frame().Is_5ghz();
      networks_ = {{"KRLAB_AP", "00E098F0FBCD", five ? 36 : 6, {"00E098F0FBCD"}},
                   {"DUT_ADHOC", "0290A1B2C3D4", five ? 44 : 11, {"0290A1B2C3D4", "0290A1B2C3D5"}}};
    }
    Set_Instrument_Bits(Instrument_Bit::Scan_Done, possible);
  }
  if (path == "NWSELECT") {
    selected_network_ = static_cast<int>(Number_Or(Value("NWSELECT"), 0));
    const Network& network = networks_[static_cast<std::size_t>(selected_network_ - 1)];
    Change("NWSSID", {std::to_string(network.ssid.size()), network.ssid}, Change_Flag::SSID);
    store_.Force("BSSID", {network.bssid});
    Change("CHANNELNUM", {std::to_string(network.channel)}, Change_Flag::Channel);
  }
}
