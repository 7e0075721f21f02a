#pragma once
// The instrument's cross-item rules and the changes it makes on its own: a new
// standard brings its default rate and channel, a new rate may shorten the packet,
// a 40 MHz frame needs a secondary channel... Every change the instrument makes by
// itself raises its flag in "CFGCHG"; a value the controller set raises none.
// Also keeps what is not a setting: path loss tables and the DUT networks found.

#include "simulator/model/Signal_Model.h"
#include "simulator/model/Sim_Settings.h"
#include "simulator/model/Sim_Status.h"
#include "simulator/model/Sim_Types.h"
#include "simulator/model/Sim_Wlan.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Change_Flag {
constexpr int Packet_Length = 1;
constexpr int Standard = 2;
constexpr int Data_Rate = 3;
constexpr int Channel = 4;
constexpr int SSID = 5;
constexpr int Preamble = 6;
constexpr int PPDU_Type = 7;
constexpr int MCS = 8;
constexpr int Test_Mode = 9;
constexpr int Frame_Type = 10;
}  // namespace Change_Flag

// "*INS?" bits.
namespace Instrument_Bit {
constexpr std::uint16_t Scan_Done = 1;
constexpr std::uint16_t Level_Settled = 4;
// Raised while the output is beyond the levelled range, which ends here (dBm).
constexpr std::uint16_t Level_Uncalibrated = 8;
constexpr double Levelled_Top_Dbm = -10.0;
constexpr std::uint16_t Address_Assigned = 32;
}  // namespace Instrument_Bit

// Options of "*TST?".
namespace Self_Test_Bit {
constexpr unsigned No_DSSS_Filter = 0x100;
}

class Instrument_Rules : public Setting_Behaviour {
 public:
  Instrument_Rules(Settings_Store& store, Status_Model& status, const Instrument_Options& options);

  // Power-on state of what the rows cannot say (per-key defaults, tables, networks).
  void Reset();

  std::uint16_t Check(const std::string& path, std::vector<std::string>& values) override;
  void Stored(const std::string& path, const std::vector<std::string>& old_values) override;

  // Replies computed from the state rather than stored (Sim_Queries.cpp). False
  // when `args` name no such query; otherwise `error` is 0 or an Error_Code.
  bool Answer(Config_Group group, const std::vector<std::string>& args, std::string* reply, std::uint16_t* error);

  Wlan::Frame Frame() const;
  // The DUT's association and address assignment complete with time
  // (Sim_Network.cpp); the instrument model calls this before every exchange.
  void Network_Tick(std::int64_t now_ms);
  // The signal the traces show, as far as the settings say (Sim_Signal_Setup.cpp).
  Signal_Model::Signal_Setup Signal() const;
  // Raises or lowers "*INS?" bits (a measurement's level flag, a scan's end...).
  void Set_Instrument_Bits(std::uint16_t bits, bool on);

 private:
  struct Network {
    std::string ssid;
    std::string bssid;
    int channel;
    std::vector<std::string> stations;  // DUT addresses heard in it
  };

  std::string Value(const std::string& path, std::size_t index = 0) const;
  // Puts a setting in a state the instrument chose and raises its flag when it changed.
  void Change(const std::string& path, std::vector<std::string> values, int flag);
  void Raise_Flag(int flag);
  void Set_Connected(bool connected);

  std::uint16_t Check_Channel(std::vector<std::string>& values) const;
  std::uint16_t Check_Trigger(std::vector<std::string>& values) const;
  std::uint16_t Check_Range(std::vector<std::string>& values) const;
  std::uint16_t Check_Packet_Length(const std::vector<std::string>& values) const;
  std::uint16_t Check_Frame_Item(const std::string& path, const std::string& value) const;
  std::uint16_t Check_Other_Item(const std::string& path, const std::vector<std::string>& values) const;

  // Brings channel, rate, MCS, preamble and packet length back into what the frame allows.
  void Follow_Frame(const std::string& path);
  void Take_Action(const std::string& path);
  // Scan, network selection, created network, DUT address and the abort of the
  // address assignment (Sim_Network.cpp).
  void Network_Action(const std::string& path);
  // DUT addresses heard in the selected network, or in the one the instrument created.
  const std::vector<std::string>& Stations() const;
  // "AUTOCFG": capture and gates around a burst of the frame in force.
  void Configure_For_Burst();
  // "EXTLEVEL": the output settles at the level in force.
  void Level_Output();
  int Path_Loss_Band() const;

  // Computed replies.
  std::uint16_t Ranges_Reply(const std::vector<std::string>& args, std::string* reply) const;
  std::uint16_t Info_Reply(const std::vector<std::string>& args, std::string* reply) const;
  std::uint16_t Path_Table_Reply(const std::vector<std::string>& args, std::string* reply) const;
  std::uint16_t Networks_Reply(const std::vector<std::string>& args, std::string* reply) const;
  std::uint16_t Network_Info_Reply(const std::vector<std::string>& args, std::string* reply) const;
  std::uint16_t Stations_Reply(const std::vector<std::string>& args, std::string* reply) const;
  std::uint16_t Changes_Reply(const std::vector<std::string>& args, std::string* reply);
  std::uint16_t Lan_Reply(const std::vector<std::string>& args, std::string* reply) const;

  Settings_Store& store_;
  Status_Model& status_;
  const Instrument_Options& options_;
  // Path loss by band (0 2.4 GHz, 1 5 GHz), direction ("TX", "RX") and channel.
  std::map<int, std::map<std::string, std::map<int, std::string>>> path_loss_;
  std::vector<Network> networks_;  // found by the last scan
  int selected_network_ = 0;       // 1-based; 0 none
  bool created_network_ = false;   // the instrument runs a network of its own (NWSSID)
  std::int64_t now_ms_ = 0;
  std::int64_t associate_at_ms_ = -1;  // the DUT's link comes up then; -1 never
  std::int64_t assign_at_ms_ = -1;     // the DUT gets its IP address then; -1 never
};
