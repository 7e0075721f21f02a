// Replies the instrument computes rather than stores: input ranges per channel, the
// 802.11n frame information, path loss tables, scan results, the change flags (read
// once) and the LAN state.
#include "simulator/model/Sim_Errors.h"
#include "simulator/model/Sim_Parser.h"
#include "simulator/model/Sim_Rules.h"

#include <algorithm>

namespace {

// The automatic address a DHCP server hands the instrument on the bench network.
constexpr const char* Dhcp_Address = "192.168.1.57";
constexpr const char* Dhcp_Mask = "255.255.255.0";

// args[0] is the item itself, so wanted counts it: "RDRANGES,6" is 2. Zero means the count is
// exact, which lets callers write "if (error)".
std::uint16_t Argument_Count(const std::vector<std::string>& args, std::size_t wanted) {
  if (args.size() < wanted) return Error_Code::Parameter_Missing;
  if (args.size() > wanted) return Error_Code::Too_Many_Parameters;
  return 0;
}

// "abc" gives Bad_Value; "0" and negative numbers give Out_Of_Range.
std::uint16_t Positive_Argument(const std::string& text, long* value) {
  if (!Parse_Integer(text, value)) return Error_Code::Bad_Value;
  return *value < 1 ? Error_Code::Out_Of_Range : 0;
}

}  // namespace

// Returns true when the item is one computed here, with *error set to 0 or a code. False means
// this function does not answer the item. In the System group only a lone "LAN" argument is
// handled.
bool Instrument_Rules::Answer(Config_Group group, const std::vector<std::string>& args, std::string* reply,
                              std::uint16_t* error) {
  const std::string item = args.empty() ? std::string() : Upper(args[0]);
  if (group == Config_Group::System) {
    if (item != "LAN" || args.size() != 1) return false;
    *error = Lan_Reply(args, reply);
    return true;
  }
  using Handler = std::uint16_t (Instrument_Rules::*)(const std::vector<std::string>&, std::string*) const;
  // Items are matched exactly against the upper-cased first argument, and the first match is
  // called through its member pointer.
  static const std::pair<const char*, Handler> handlers[] = {
      {"RDRANGES", &Instrument_Rules::Ranges_Reply},   {"PATHTBL", &Instrument_Rules::Path_Table_Reply},
      {"NWAVAIL", &Instrument_Rules::Networks_Reply},  {"NWINFO", &Instrument_Rules::Network_Info_Reply},
      {"NWMACADDR", &Instrument_Rules::Stations_Reply},
  };
  for (const auto& [name, handler] : handlers) {
    if (item == name) {
      *error = (this->*handler)(args, reply);
      return true;
    }
  }
  // Of the NCONFIG items only INFO is computed; every other NCONFIG item returns false.
  if (item == "NCONFIG" && args.size() >= 2 && Upper(args[1]) == "INFO") {
    *error = Info_Reply(args, reply);
    return true;
  }
  // Kept out of the table because reading the flags also clears them, so Changes_Reply cannot be
  // const.
  if (item == "CFGCHG") {
    *error = Changes_Reply(args, reply);
    return true;
  }
  return false;
}

// The channel must belong to the current frame's band. One lower,upper pair is then appended for
// each input range, in the order Input_Ranges gives them.
std::uint16_t Instrument_Rules::Ranges_Reply(const std::vector<std::string>& args, std::string* reply) const {
  if (const std::uint16_t error = Argument_Count(args, 2)) return error;
  long channel = 0;
  if (!Parse_Integer(args[1], &channel)) return Error_Code::Bad_Value;
  const Wlan::Frame frame = Frame();
  if (!std::ranges::count(Wlan::Channels(frame), channel)) return Error_Code::Channel_Not_In_Band;
  *reply = "RFRANGES,1," + std::to_string(channel);
  for (const auto& [lower, upper] : Wlan::Input_Ranges(frame.Is_5ghz(), options_.ranges_per_channel, Value("RFOPT") == "LOWACP"))
    *reply += "," + Format_Trimmed(lower, 1) + "," + Format_Trimmed(upper, 1);
  return 0;
}

// Field 1 names the item, field 2 the MCS index ("NONHT" for legacy frames), then
// modulation, coding rate and data rate.
std::uint16_t Instrument_Rules::Info_Reply(const std::vector<std::string>& args, std::string* reply) const {
  if (const std::uint16_t error = Argument_Count(args, 2)) return error;
  const Wlan::Frame frame = Frame();
  const Wlan::HT_Info info = Wlan::Frame_Info(frame);
  *reply = "MEASCFG 1,INFO," + (frame.Is_HT() ? std::to_string(frame.mcs) : std::string("NONHT")) + "," +
           info.modulation + "," + info.coding + "," + info.rate + " Mbps";
  return 0;
}

// The table is chosen by the band of the current standard and by direction. With no entries for
// either, the reply carries a count of 0. std::map lists channels in ascending order, and the
// losses are the texts Take_Action stored.
std::uint16_t Instrument_Rules::Path_Table_Reply(const std::vector<std::string>& args, std::string* reply) const {
  if (const std::uint16_t error = Argument_Count(args, 2)) return error;
  const std::string direction = Upper(args[1]);
  if (direction != "TX" && direction != "RX") return Error_Code::Bad_Value;
  std::map<int, std::string> table;
  if (auto band = path_loss_.find(Path_Loss_Band()); band != path_loss_.end()) {
    if (auto side = band->second.find(direction); side != band->second.end()) table = side->second;
  }
  *reply = "MEASCFG 1,PATHTBL," + std::to_string(table.size());
  for (const auto& [channel, loss] : table) *reply += "," + std::to_string(channel) + "," + loss;
  return 0;
}

// Reports only the count of the last scan; each network is read through NWINFO.
std::uint16_t Instrument_Rules::Networks_Reply(const std::vector<std::string>& args, std::string* reply) const {
  if (const std::uint16_t error = Argument_Count(args, 1)) return error;
  *reply = "NWAVAIL,1," + std::to_string(networks_.size());
  return 0;
}

// Networks are numbered from 1. Before any scan networks_ is empty, so every number gives
// No_Network.
std::uint16_t Instrument_Rules::Network_Info_Reply(const std::vector<std::string>& args, std::string* reply) const {
  if (const std::uint16_t error = Argument_Count(args, 2)) return error;
  long number = 0;
  if (const std::uint16_t error = Positive_Argument(args[1], &number)) return error;
  if (number > static_cast<long>(networks_.size())) return Error_Code::No_Network;
  const Network& network = networks_[static_cast<std::size_t>(number - 1)];
  *reply = "NWINFO 1," + std::to_string(number) + "," + network.ssid + "," + network.bssid;
  return 0;
}

// Arguments: how many addresses at most, and the first to report (1-based).
std::uint16_t Instrument_Rules::Stations_Reply(const std::vector<std::string>& args, std::string* reply) const {
  if (const std::uint16_t error = Argument_Count(args, 3)) return error;
  long most = 0;
  long first = 0;
  if (const std::uint16_t error = Positive_Argument(args[1], &most)) return error;
  if (const std::uint16_t error = Positive_Argument(args[2], &first)) return error;
  const std::vector<std::string>& stations = Stations();
  std::string list;
  long count = 0;
  for (long i = first - 1; i < static_cast<long>(stations.size()) && count < most; ++i, ++count)
    list += "," + stations[static_cast<std::size_t>(i)];
  *reply = "NWMACADDR,1," + std::to_string(count) + list;
  return 0;
}

// Reading clears the flags, so two reads in a row return ten zeros the second time unless
// Raise_Flag ran in between.
std::uint16_t Instrument_Rules::Changes_Reply(const std::vector<std::string>& args, std::string* reply) {
  if (const std::uint16_t error = Argument_Count(args, 1)) return error;
  *reply = "CFGCHG,1," + Value("CFGCHG");
  // The controller re-reads what was flagged; the next look shows only newer changes.
  store_.Force("CFGCHG", {std::string(10, '0')});
  return 0;
}

// In AUTO mode the fixed DHCP address and mask are reported whatever LAN,ADDR holds. Otherwise the
// reply gives the first two stored values of LAN,ADDR.
std::uint16_t Instrument_Rules::Lan_Reply(const std::vector<std::string>&, std::string* reply) const {
  const bool automatic = Value("LAN,MODE") == "AUTO";
  *reply = "SYSCFG LAN," + Value("LAN,MODE") + "," +
           (automatic ? std::string(Dhcp_Address) + "," + Dhcp_Mask : Value("LAN,ADDR") + "," + Value("LAN,ADDR", 1));
  return 0;
}
