// The instrument's path loss tables: entries added and deleted per channel and
// path, and the tables read back into Path_Loss_Tables.

#include "config/KR2270CSettings_Internal.h"

#include "config/Globals.h"

namespace KR2270CSettings {

using namespace detail;

namespace {

// Mode 0 both paths, Tx first; 1 Tx only; 2 Rx only.
std::vector<std::string> Paths_Of(std::int32_t mode) {
  switch (mode) {
    case 0: return {"TX", "RX"};
    case 1: return {"TX"};
    case 2: return {"RX"};
    default: return {};
  }
}

auto& Current_Table() { return Path_Loss_Tables[Test_Config.Band_Index == 1 ? 1 : 0]; }

// One side of the table from "MEASCFG 1,PATHTBL,<path>,<n>,<channel>,<loss>,...";
// false when the reply does not echo PATHTBL.
bool Read_Path_Table(const std::string& path, bool replace) {
  const auto reply = Ask_Echoed("MEASCFG? 1,PATHTBL," + path, {{1, "PATHTBL"}});
  if (!reply) return false;
  auto& table = Current_Table();
  if (replace) {
    const auto last = static_cast<std::size_t>(std::clamp<std::int32_t>(Test_Config.Channel_Count, 0, static_cast<std::int32_t>(Path_Loss_Positions) - 1));
    for (std::size_t i = 0; i <= last; ++i) table[i] = Path_Loss_Entry{};
    Show().Set_Enabled(Box_Id::cmdPathLossDeleteAll, false);
  }
  const std::int32_t count = std::max(0, Whole_Of((*reply)[2]).value_or(0));
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    const auto channel = Whole_Of((*reply)[2 * i + 3]);
    const auto loss = Number_Of((*reply)[2 * i + 4]);
    if (!channel || !loss) continue;
    const auto position = Globals::Find_Channel_Entry(Test_Config.Channel_Table_Index, *channel);
    if (!position || *position >= Path_Loss_Positions) continue;
    Path_Loss_Entry& entry = table[*position];
    entry.Channel = *channel;
    (path == "TX" ? entry.Tx_Loss : entry.Rx_Loss) = static_cast<float>(*loss);
    entry.In_Use = true;
  }
  if (count > 0) Show().Set_Enabled(Box_Id::cmdPathLossDeleteAll, true);
  Show().UpdatePLLED();
  return true;
}

}  // namespace

void Add_Path_Loss(std::int32_t channel, const std::string& loss, std::int32_t mode) {
  for (const std::string& path : Paths_Of(mode))
    Send("MEASCFG 1,PATHADD," + std::to_string(channel) + "," + Wire_Text(loss) + "," + path);
}

void Delete_Path_Loss(std::int32_t channel, std::int32_t mode) {
  for (const std::string& path : Paths_Of(mode)) Send("MEASCFG 1,PATHDEL," + std::to_string(channel) + "," + path);
}

void Get_Path_Loss_Tables() {
  Read_Path_Table("TX", true);
  Read_Path_Table("RX", false);
}

}  // namespace KR2270CSettings
