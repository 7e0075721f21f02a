// The DUT network (country information, scans, the networks found) and the
// instrument-wide settings and status registers.

#include "config/KR2270CSettings_Internal.h"

#include "config/Globals.h"
#include "link/Link_State.h"
#include "link/Ui_Services.h"

namespace KR2270CSettings {

using namespace detail;

namespace {

// Index into the global country band words. Nothing is returned for a negative or too-large band,
// so the callers then send or ask nothing.
const std::string* Country_Band(std::int32_t band) {
  const auto& bands = Globals::Tables().Country_Bands;
  if (band < 0 || band >= static_cast<std::int32_t>(bands.size())) return nullptr;
  return &bands[static_cast<std::size_t>(band)];
}

}  // namespace

// ---- Country information ---------------------------------------------------------

void Set_Country_Info(std::int32_t band, const Country_Band_Info& info) {
  const std::string* word = Country_Band(band);
  if (!word) return;
  // The blank after "1," is what the instrument has always been sent.
  Send("MEASCFG 1, COUNTRY," + *word + "," + Wire::Text(info.Max_Tx_Power) + "," +
       std::to_string(info.First_Channel) + "," + std::to_string(info.Number_Of_Channels));
}

// Field 1 must be COUNTRY and field 2 the band word. Power, first channel and channel count are
// fields 3 to 5. The record changes only when all three parse, and the two counts must fit in 16
// bits.
void Get_Country_Info(std::int32_t band) {
  const std::string* word = Country_Band(band);
  if (!word) return;
  const auto reply = Ask_Echoed("MEASCFG? 1,COUNTRY," + *word, {{1, "COUNTRY"}, {2, *word}});
  if (!reply) return;
  const auto power = Number_Of((*reply)[3]);
  const auto first = Short_Of((*reply)[4]);
  const auto count = Short_Of((*reply)[5]);
  if (!power || !first || !count) return;
  // The band is known to lie within the bands table here. The power is narrowed from double to
  // float.
  Test_Config.Country_Info[static_cast<std::size_t>(band)] = {static_cast<float>(*power), *first, *count};
}

// ---- Networks found by a scan --------------------------------------------------------

void Select_Network(std::int32_t n) { Send("MEASCFG 1,NWSELECT," + std::to_string(n)); }
void Start_Network_Scan() { Send("MEASCFG 1,SCAN"); }

// 0 stands both for no networks and for a failed or malformed reply. Field 0 must be NWAVAIL and
// field 2 a whole number; otherwise a message box showing field 0 appears first.
std::int32_t Get_Networks_Available() {
  const auto reply = Ask("MEASCFG? 1,NWAVAIL");
  if (!reply) return 0;
  const auto count = Whole_Of((*reply)[2]);
  if (!reply->Is(0, "NWAVAIL") || !count) {
    Ui().Message_Box((*reply)[0], "Bad NWAVAIL Response.", Msg_Buttons::Ok, Msg_Icon::None);
    return 0;
  }
  return *count;
}

// Field 0 must be exactly "NWINFO 1", field 1 must fit in 16 bits and field 3 must exist. The
// entry takes field 1 as its number and fields 2 and 3 as they stand.
std::optional<Network_Entry> Get_Network_Info(std::int32_t n) {
  const auto reply = Ask("MEASCFG? 1,NWINFO," + std::to_string(n));
  if (!reply) return std::nullopt;
  const auto number = Short_Of((*reply)[1]);
  if (!reply->Is(0, "NWINFO 1") || !number || !reply->Has(3)) {
    Ui().Message_Box("Bad NWINFO Response.", "GPIB error", Msg_Buttons::Ok, Msg_Icon::None);
    return std::nullopt;
  }
  return Network_Entry{*number, (*reply)[2], (*reply)[3]};
}

// Field 2 holds the count, and the addresses follow in fields 3 to count+2. A count of 2 needs
// fields 3 and 4, which Has(4) checks. A count of 0 gives an empty list.
std::optional<std::vector<std::string>> Get_Network_MAC_List(std::int32_t a, std::int32_t b) {
  const auto reply =
      Ask_Echoed("MEASCFG? 1,NWMACADDR," + std::to_string(a) + "," + std::to_string(b), {{0, "NWMACADDR"}, {1, "1"}});
  if (!reply) return std::nullopt;
  const auto count = Whole_Of((*reply)[2]);
  if (!count || *count < 0 || !reply->Has(static_cast<std::size_t>(*count) + 2)) return std::nullopt;
  std::vector<std::string> addresses;
  for (std::size_t i = 0; i < static_cast<std::size_t>(*count); ++i) addresses.push_back((*reply)[i + 3]);
  return addresses;
}

// Without a reply nothing is updated, even when update is set. The second character of field 2
// gives the DUT link, and a field shorter than two characters counts as disconnected. Without
// update the result is only returned.
bool Get_Network_Status(bool update) {
  const auto reply = Ask("MEASCFG? 1,STATUS");
  if (!reply) return false;
  // The second status flag is the DUT link.
  const std::string& flags = (*reply)[2];
  const bool connected = flags.size() > 1 && flags[1] == '1';
  if (update) {
    Test_Config.Network_Connected = connected;
    Show().Show_Label(Box_Id::StatusBar1_Panel_1,
                      connected ? "Network Status: Connected" : "Network Status: Disconnected");
  }
  return connected;
}

// ---- Instrument-wide settings ----------------------------------------------------------

void Set_10MHz_Reference(const std::string& text) { Send("SYSCFG REF," + text); }

// "INT" stores 2 and checks option 0; any other word stores 1 and checks option 1.
void Get_10MHz_Reference() {
  const auto reply = Ask_Echoed("SYSCFG? REF", {{0, "SYSCFG REF"}});
  if (!reply || !reply->Has(1)) return;
  const bool internal = (*reply)[1] == "INT";
  Test_Config.Ref_10MHz = internal ? 2 : 1;
  Show().Show_Check(internal ? Box_Id::opt10MHzRef_0 : Box_Id::opt10MHzRef_1, true);
}

void Set_LAN_Mode(bool automatic) { Send(std::string("SYSCFG LAN,MODE,") + (automatic ? "AUTO" : "MANUAL")); }

// Waits with Long_Timeout. Any word other than AUTO in field 2 means manual addressing.
void Get_LAN_Mode() {
  const auto reply = Ask_Echoed("SYSCFG? LAN,MODE", {{1, "MODE"}}, Long_Timeout);
  if (!reply || !reply->Has(2)) return;
  Link.LAN_DHCP = (*reply)[2] == "AUTO";
}

// Nothing is sent unless both address and mask pass Sendable.
void Set_LAN_Address(const std::string& address, const std::string& mask) {
  if (!Sendable(address) || !Sendable(mask)) return;
  Send("SYSCFG LAN,ADDR," + address + "," + mask);
}

void Get_LAN_Address() {
  const auto reply = Ask_Echoed("SYSCFG? LAN,ADDR", {{1, "ADDR"}});
  if (!reply || !reply->Has(3)) return;
  Link.LAN_Manual_IP = (*reply)[2];
  Link.LAN_Manual_Mask = (*reply)[3];
}

// Field 1 decides which pair is written: AUTO fills the automatic address and mask, and any other
// word fills the manual ones, from fields 2 and 3.
void Get_LAN_Config() {
  const auto reply = Ask("SYSCFG? LAN");
  if (!reply || !reply->Has(3)) return;
  const bool automatic = reply->Is(1, "AUTO");
  (automatic ? Link.LAN_Auto_IP : Link.LAN_Manual_IP) = (*reply)[2];
  (automatic ? Link.LAN_Auto_Mask : Link.LAN_Manual_Mask) = (*reply)[3];
}

void Preset_Instrument() { Send("SYSCFG RST"); }

// The busy cursor lasts for the duration of the send.
void Save_On_Instrument() {
  Busy_Cursor_Scope busy;
  Send("SHUTDOWN");
}

// ---- Status registers --------------------------------------------------------------------

std::int16_t Read_Instrument_Status() {
  // Waits with Status_Timeout. 0 comes back for no reply or an unreadable number, so every status
  // bit then reads as clear.
  const auto reply = Ask("*INS?", Status_Timeout);
  if (!reply) return 0;
  return Short_Of((*reply)[0]).value_or(0);
}

// Bit 0x100 clear means the DSSS filter is available. Bits 0x400 and 0x800 mark the 40 MHz
// uncalibrated flags for 2.4 and 5 GHz. An unreadable reply leaves all three flags as they were.
void Read_Self_Test() {
  const auto reply = Ask("*TST?");
  if (!reply) return;
  const auto bits = Whole_Of((*reply)[0]);
  if (!bits) return;
  Test_Config.DSSS_Filter_Available = (*bits & 0x100) == 0;
  Test_Config.Uncalibrated_40MHz_2G4 = (*bits & 0x400) != 0;
  Test_Config.Uncalibrated_40MHz_5G = (*bits & 0x800) != 0;
}

// Up to 30 rounds, each about one second of pumping UI events every 20 ms, then a status read. It
// stops as soon as status bit 4 is set, so it takes at most about 30 seconds. The panel text saved
// beforehand is put back either way.
bool Set_External_Level() {
  Send("MEASCFG 1,EXTLEVEL");
  const std::string panel_text = Show().Box_Text(Box_Id::StatusBar1_Panel_7);
  bool settled = false;
  for (int attempt = 0; attempt < 30 && !settled; ++attempt) {
    Busy_Cursor_Scope busy;
    Show().Show_Label(Box_Id::StatusBar1_Panel_7, "Levelling...");
    const std::int64_t start = Ui().Monotonic_Ms();
    while (Ui().Monotonic_Ms() - start < 1000) {
      Ui().Process_Events();
      Ui().Sleep_Ms(20);
    }
    settled = (Read_Instrument_Status() & 4) != 0;
  }
  Show().Show_Label(Box_Id::StatusBar1_Panel_7, panel_text);
  return settled;
}

}  // namespace KR2270CSettings
