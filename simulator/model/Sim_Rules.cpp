/*
 * Keeps the settings store and status model consistent the way the instrument does. Check
 * validates a write's values before they are stored and may rewrite them in place: it fills in the
 * channel side, formats the trigger level and renumbers low ranges. Stored must be called after
 * the store holds the new values, because it compares them with old_values. It then applies the
 * defaults of a new standard, runs the item's action and lets Follow_Frame pull dependent settings
 * back into line. Those follow-on edits go through Change, which raises a CFGCHG flag only when
 * the stored values really differ.
 */
#include "simulator/model/Sim_Rules.h"

#include "simulator/model/Sim_Errors.h"
#include "simulator/model/Sim_Parser.h"

#include <algorithm>

namespace {

// Index into the STATUS text, so the second character carries the connection state.
constexpr std::size_t Connected_Flag = 1;  // position in the "STATUS" flags

// Empty or unparsable text gives the fallback: Number_Or("", 0) is 0.
long Number_Or(const std::string& text, long fallback) {
  long value = 0;
  return Parse_Integer(text, &value) ? value : fallback;
}

// Only the sign matters: any positive offset gives "+1", any negative "-1", and 0 gives "",
// meaning no secondary channel.
std::string Offset_Word(int offset) { return offset > 0 ? "+1" : offset < 0 ? "-1" : ""; }

// Power-on values that differ by key, which one row cannot say.
struct Keyed_Default {
  const char* path;
  std::vector<std::string> values;
};
// Reset writes these over the single initial that a "#" row gives every key.
const std::vector<Keyed_Default> keyed_defaults = {
    {"GATE,2", {"0.00015", "0.0001"}},
    {"SMLIM,1", {"-50.0", "-30.0"}},  // DSSS transmit mask
    {"SMLIM,2", {"-40.0", "-28.0"}},  // OFDM transmit mask
    {"SMLIM,3", {"-45.0", "-28.0"}},
    {"SMLIM,4", {"-45.0", "-25.0"}},
    {"SMLIM,5", {"-50.0", "-32.0"}},
    {"COUNTRY,2PT4GHZ", {"20.0", "1", "11"}},
    {"COUNTRY,5GHZB1", {"17.0", "36", "8"}},
    {"COUNTRY,5GHZB2", {"24.0", "100", "11"}},
    {"COUNTRY,5GHZB3", {"30.0", "149", "5"}},
};

}  // namespace

// Only references to the store and status model are kept, so both must outlive this object. Reset
// runs at once so the keyed defaults are in place before the first command.
Instrument_Rules::Instrument_Rules(Settings_Store& store, Status_Model& status, const Instrument_Options& options)
    : store_(store), status_(status), options_(options) {
  Reset();
}

// Leaves all other settings untouched. It drops path loss tables and scan results and cancels
// pending association and DHCP timers.
void Instrument_Rules::Reset() {
  for (const Keyed_Default& entry : keyed_defaults) store_.Force(entry.path, entry.values);
  path_loss_.clear();
  networks_.clear();
  selected_network_ = 0;
  created_network_ = false;
  associate_at_ms_ = assign_at_ms_ = -1;
}

// A missing item or index reads as "", so tests such as == "NETWORK" are simply false for it.
std::string Instrument_Rules::Value(const std::string& path, std::size_t index) const {
  const std::vector<std::string> values = store_.Values(path);
  return index < values.size() ? values[index] : std::string();
}

// Built afresh from the store on every call, so a frame taken before a Change goes stale. The rate
// comes from NCONFIG,TXRATE for 802.11n and from TXRATE otherwise.
Wlan::Frame Instrument_Rules::Frame() const {
  Wlan::Frame frame;
  frame.standard = Value("WLANSTD");
  frame.band_5ghz = Value("NCONFIG,FREQBAND") == "5GHZ";
  frame.ppdu_format = Value("NCONFIG,PPDUFORMAT");
  frame.ppdu_type = Value("NCONFIG,PPDUTYPE");
  frame.mcs = static_cast<int>(Number_Or(Value("NCONFIG,MCSINDEX"), 0));
  frame.short_gi = Value("NCONFIG,GUARDINT") == "SHORT";
  frame.rate = Value(frame.Is_N() ? "NCONFIG,TXRATE" : "TXRATE");
  frame.network_mode = Value("TESTMODE") == "NETWORK";
  frame.receiver_test = Value("MODE") == "RXMODE";
  frame.ack_frame = Value("FRAMETYPE") == "ACK";
  return frame;
}

// flag is a 1-based position in a ten-character text of '0' and '1'. Flag 3 on an empty value
// gives "0010000000".
void Instrument_Rules::Raise_Flag(int flag) {
  std::string flags = Value("CFGCHG");
  flags.resize(10, '0');
  flags[static_cast<std::size_t>(flag - 1)] = '1';
  store_.Force("CFGCHG", {flags});
}

// The new values are cut or padded with "" to the stored count, so a one-value Change keeps the
// item's shape. Equal values leave the store and flags untouched. No Check runs here.
void Instrument_Rules::Change(const std::string& path, std::vector<std::string> values, int flag) {
  std::vector<std::string> old_values = store_.Values(path);
  values.resize(old_values.size());
  if (values == old_values) return;
  store_.Force(path, values);
  Raise_Flag(flag);
}

// A STATUS text shorter than two characters is left as it is.
void Instrument_Rules::Set_Connected(bool connected) {
  std::string flags = Value("STATUS");
  if (flags.size() <= Connected_Flag) return;
  flags[Connected_Flag] = connected ? '1' : '0';
  store_.Force("STATUS", {flags});
}

// Read-modify-write of the status word: only the given bits are set or cleared.
void Instrument_Rules::Set_Instrument_Bits(std::uint16_t bits, bool on) {
  const std::uint16_t now = status_.Instrument_Status();
  status_.Set_Instrument_Status(on ? static_cast<std::uint16_t>(now | bits) : static_cast<std::uint16_t>(now & ~bits));
}

// Key into path_loss_: 0 for 2.4 GHz, 1 for 5 GHz.
int Instrument_Rules::Path_Loss_Band() const { return Frame().Is_5ghz() ? 1 : 0; }

// ---- Checks -------------------------------------------------------------------------

std::uint16_t Instrument_Rules::Check(const std::string& path, std::vector<std::string>& values) {
  if (values.empty()) return 0;  // actions take no values
  // The four items with their own checks return from those alone. Every other item passes the
  // frame check and then the remaining checks, and the first error wins.
  if (path == "CHANNELNUM") return Check_Channel(values);
  if (path == "TRGSRC") return Check_Trigger(values);
  if (path == "RANGE") return Check_Range(values);
  if (path == "PKTLEN") return Check_Packet_Length(values);
  if (const std::uint16_t error = Check_Frame_Item(path, values[0])) return error;
  return Check_Other_Item(path, values);
}

// Each test compares the new value with the frame as currently stored, not the frame the write
// would produce.
std::uint16_t Instrument_Rules::Check_Frame_Item(const std::string& path, const std::string& value) const {
  const Wlan::Frame frame = Frame();
  // The reference radio joins networks with legacy frames only, and 802.11n frames
  // are always data.
  if (path == "TESTMODE" && value == "NETWORK" && frame.Is_N()) return Error_Code::Conflicting_Setting;
  if (path == "FRAMETYPE" && value == "ACK" && frame.Is_N()) return Error_Code::Conflicting_Setting;
  if (path == "TXRATE" || path == "NCONFIG,TXRATE") {
    Wlan::Frame target = frame;
    if (path == "NCONFIG,TXRATE") target.standard = "N";
    if (!Wlan::Rate_Allowed(target, value)) return Error_Code::Rate_Not_In_Standard;
  }
  // A 1 Mbit/s frame always goes with the long preamble.
  if ((path == "PREAMBLE" || path == "NCONFIG,PREAMBLE") && value == "SHORT" &&
      Value(path == "PREAMBLE" ? "TXRATE" : "NCONFIG,TXRATE") == "1")
    return Error_Code::Conflicting_Setting;
  // The row allows 0..32, but 16..31 are refused here. MCS 32 is allowed exactly when the PPDU
  // type is 40MHZD, and the reverse holds too.
  if (path == "NCONFIG,MCSINDEX") {
    const long mcs = Number_Or(value, 0);
    if (mcs > 15 && mcs != 32) return Error_Code::Bad_Value;
    if ((mcs == 32) != (frame.ppdu_type == "40MHZD")) return Error_Code::Conflicting_Setting;
  }
  if (path == "NCONFIG,PPDUTYPE" && value == "40MHZ" && frame.ppdu_format == "NONHT")
    return Error_Code::Conflicting_Setting;
  return 0;
}

// NWSSID needs its count to equal the SSID's length: "9,KRTESTNET" passes, "8,KRTESTNET" gives
// SSID_Length. Only the COUNTRY band rows have three values; substr(8) takes the band key after
// "COUNTRY,".
std::uint16_t Instrument_Rules::Check_Other_Item(const std::string& path, const std::vector<std::string>& values) const {
  const std::string& first = values[0];
  if (path == "EVMCFG,FILTER" && first != "NONE" && (options_.self_test_bits & Self_Test_Bit::No_DSSS_Filter))
    return Error_Code::Option_Missing;
  if (path == "NWSSID" && Number_Or(first, -1) != static_cast<long>(values[1].size())) return Error_Code::SSID_Length;
  if (path.starts_with("COUNTRY,") && values.size() == 3 &&
      !Wlan::Country_First_Channel_Allowed(path.substr(8), static_cast<int>(Number_Or(values[1], 0))))
    return Error_Code::Channel_Not_In_Band;
  // Before a scan networks_ is empty, so every selection is refused.
  if (path == "NWSELECT" && Number_Or(first, 0) > static_cast<long>(networks_.size())) return Error_Code::No_Network;
  // The generator transmits on the instrument's own radio, which a network or an
  // external reference radio has in use.
  if (path == "SIGGEN,STATE" && first == "ENABLE" && (Value("TESTMODE") != "DIRECT" || Value("RADIOSEL") != "INT"))
    return Error_Code::Conflicting_Setting;
  // Path loss channels are checked against a whole band's list: that of standard A for 5 GHz and
  // of B otherwise.
  if (path == "PATHADD" || path == "PATHDEL") {
    Wlan::Frame band = Frame();
    band.standard = band.Is_5ghz() ? "A" : "B";
    if (!std::ranges::count(Wlan::Channels(band), Number_Or(first, 0))) return Error_Code::Channel_Not_In_Band;
  }
  return 0;
}

// values[1] is the secondary side. A frame without one refuses a side. For a 40 MHz frame a
// missing side is filled in place with the default, and a channel with no default is refused.
std::uint16_t Instrument_Rules::Check_Channel(std::vector<std::string>& values) const {
  const Wlan::Frame frame = Frame();
  const int channel = static_cast<int>(Number_Or(values[0], 0));
  if (!std::ranges::count(Wlan::Channels(frame), channel)) return Error_Code::Channel_Not_In_Band;
  if (!frame.Needs_Secondary()) return values[1].empty() ? 0 : Error_Code::Conflicting_Setting;
  if (values[1].empty()) {
    // Without a side the instrument picks the one the channel allows.
    values[1] = Offset_Word(Wlan::Default_Secondary(frame, channel));
    return values[1].empty() ? Error_Code::Channel_Not_In_Band : 0;
  }
  return Wlan::Secondary_Allowed(frame, channel, values[1] == "+1" ? 1 : -1) ? 0 : Error_Code::Channel_Not_In_Band;
}

// "EXT,,FALL" counts one given value, as wanted, but the edge is then values[1], which is empty,
// so the result is Bad_Value.
std::uint16_t Instrument_Rules::Check_Trigger(std::vector<std::string>& values) const {
  const std::string& source = values[0];
  const std::size_t wanted = source == "RF" ? 2 : source == "FR" ? 0 : 1;
  // Counts the non-empty values after the source itself.
  const std::size_t given = static_cast<std::size_t>(std::ranges::count_if(values, [](const std::string& v) { return !v.empty(); })) - 1;
  if (given < wanted) return Error_Code::Parameter_Missing;
  if (given > wanted) return Error_Code::Too_Many_Parameters;
  if (source == "RF") {
    double level = 0;
    if (!Parse_Number(values[1], &level)) return Error_Code::Bad_Value;
    if (level < -60 || level > 20) return Error_Code::Out_Of_Range;
    values[1] = Format_Trimmed(level, 1);
  }
  if (wanted > 0) {
    std::string& edge = values[wanted];
    edge = Upper(edge);
    if (edge != "RISE" && edge != "FALL") return Error_Code::Bad_Value;
    if (wanted == 1) values[2].clear();
  }
  return 0;
}

// With six ranges, "2L" is stored as "5" ('2' - '0' + 3). Plain "4".."6" pass unchanged.
std::uint16_t Instrument_Rules::Check_Range(std::vector<std::string>& values) const {
  std::string& range = values[0];
  if (range == "AUTO" || range == "1" || range == "2" || range == "3") return 0;
  if (options_.ranges_per_channel != 6) return Error_Code::Conflicting_Setting;
  // The low variants are numbered after the plain ranges.
  if (range.ends_with("L")) range = std::to_string(range[0] - '0' + 3);
  return 0;
}

// The limits follow the current frame; unparsable text is tested as 0.
std::uint16_t Instrument_Rules::Check_Packet_Length(const std::vector<std::string>& values) const {
  const Wlan::Length_Limits limits = Wlan::Packet_Limits(Frame());
  const long length = Number_Or(values[0], 0);
  return length < limits.min || length > limits.max ? Error_Code::Length_Out_Of_Limits : 0;
}

// ---- Changes the instrument makes on its own ----------------------------------------------

void Instrument_Rules::Stored(const std::string& path, const std::vector<std::string>& old_values) {
  // Comparing with old_values means rewriting the same standard skips the defaults below. The
  // action and Follow_Frame still run on every write.
  const bool changed = store_.Values(path) != old_values;
  if (path == "WLANSTD" && changed) {
    const Wlan::Frame frame = Frame();
    // For 802.11n the rate lives in NCONFIG,TXRATE, which Follow_Frame checks later.
    if (!frame.Is_N()) Change("TXRATE", {Wlan::Default_Rate(frame)}, Change_Flag::Data_Rate);
    const int channel = Wlan::Default_Channel(frame);
    Change("CHANNELNUM", {std::to_string(channel), Offset_Word(Wlan::Default_Secondary(frame, channel))},
           Change_Flag::Channel);
    // The reference radio cannot join a network with 802.11n frames, and 802.11n
    // frames are sent as data, never as acknowledgements.
    if (frame.Is_N()) {
      Change("TESTMODE", {"DIRECT"}, Change_Flag::Test_Mode);
      Change("FRAMETYPE", {"DATA"}, Change_Flag::Frame_Type);
    }
    Set_Connected(false);
  }
  if (path == "TESTMODE" && changed) Set_Connected(false);
  // The action runs first so Follow_Frame corrects what it changed. For example, the channel
  // NWSELECT sets is then checked against the frame.
  Take_Action(path);
  Follow_Frame(path);
}

// Each correction may change what the next one sees, so the frame is read again after the PPDU
// type and after the rate steps. The order is PPDU type, MCS, rate, preamble, channel, then packet
// length.
void Instrument_Rules::Follow_Frame(const std::string& path) {
  Wlan::Frame frame = Frame();
  if (frame.Is_N()) {
    if (frame.ppdu_format == "NONHT" && frame.ppdu_type == "40MHZ")
      Change("NCONFIG,PPDUTYPE", {"20MHZ"}, Change_Flag::PPDU_Type);
    frame = Frame();
    if (frame.Is_HT() && (frame.mcs == 32) != (frame.ppdu_type == "40MHZD"))
      Change("NCONFIG,MCSINDEX", {frame.ppdu_type == "40MHZD" ? "32" : "0"}, Change_Flag::MCS);
  }
  const std::string rate_item = frame.Is_N() ? "NCONFIG,TXRATE" : "TXRATE";
  if (!Wlan::Rate_Allowed(frame, frame.rate)) Change(rate_item, {Wlan::Default_Rate(frame)}, Change_Flag::Data_Rate);
  const std::string preamble_item = frame.Is_N() ? "NCONFIG,PREAMBLE" : "PREAMBLE";
  if (Value(rate_item) == "1") Change(preamble_item, {"LONG"}, Change_Flag::Preamble);

  frame = Frame();
  // A channel just written was already checked by Check_Channel, so it is not revised here.
  if (path != "CHANNELNUM") {
    int channel = static_cast<int>(Number_Or(Value("CHANNELNUM"), 0));
    if (!Wlan::Channel_Allowed(frame, channel)) channel = Wlan::Default_Channel(frame);
    int offset = 0;
    if (frame.Needs_Secondary()) {
      const std::string side = Value("CHANNELNUM", 1);
      offset = !side.empty() && Wlan::Secondary_Allowed(frame, channel, side == "+1" ? 1 : -1)
                   ? (side == "+1" ? 1 : -1)
                   : Wlan::Default_Secondary(frame, channel);
    }
    // Runs on every write, but Change raises the flag only when the channel or side really differ.
    Change("CHANNELNUM", {std::to_string(channel), Offset_Word(offset)}, Change_Flag::Channel);
  }
  // A length outside the new limits is clamped to the nearer end: 65535 under limits of 1..4095
  // becomes 4095.
  if (path != "PKTLEN") {
    const Wlan::Length_Limits limits = Wlan::Packet_Limits(frame);
    const long length = Number_Or(Value("PKTLEN"), limits.min);
    const long kept = std::clamp<long>(length, limits.min, limits.max);
    Change("PKTLEN", {std::to_string(kept)}, Change_Flag::Packet_Length);
  }
}

// Runs for every stored item, and each branch acts only on its own path. PATHADD's values are
// channel, loss and direction, so the direction is index 2; PATHDEL has no loss, so it is index 1.
void Instrument_Rules::Take_Action(const std::string& path) {
  if (path == "EXTLEVEL") Level_Output();
  // A new output level has to settle again before the next "EXTLEVEL" reports it.
  if (path == "TXPWR") Set_Instrument_Bits(Instrument_Bit::Level_Settled, false);
  if (path == "AUTOCFG") Configure_For_Burst();
  Network_Action(path);
  if (path == "PATHADD" || path == "PATHDEL") {
    const bool add = path == "PATHADD";
    auto& table = path_loss_[Path_Loss_Band()][Value(path, add ? 2 : 1)];
    const int channel = static_cast<int>(Number_Or(Value(path), 0));
    double loss = 0;
    if (!add) table.erase(channel);
    else if (Parse_Number(Value(path, 1), &loss)) table[channel] = Format_Trimmed(loss, 2);
  }
}

// With the fault set, Level_Settled stays clear. An unparsable TXPWR is treated as -50 dBm.
void Instrument_Rules::Level_Output() {
  if (options_.faults.level_never_settles) return;
  Set_Instrument_Bits(Instrument_Bit::Level_Settled, true);
  double level = -50;
  Parse_Number(Value("TXPWR"), &level);
  Set_Instrument_Bits(Instrument_Bit::Level_Uncalibrated, level > Instrument_Bit::Levelled_Top_Dbm);
}

// With 20 us of preamble, 54 Mbit/s and 1000 bytes, the burst is 20 + 8000/54, about 168.15 us.
// That gives a pre-trigger of about -0.0000168 s, a capture of about 0.0002018 s, and gates
// starting near 0.00002 and 0.0000941 s, each about 0.0000741 s long.
void Instrument_Rules::Configure_For_Burst() {
  const Wlan::Frame frame = Frame();
  const double rate = Wlan::Rate_Mbps(frame);
  const long length = Number_Or(Value("PKTLEN"), 1000);
  // Preamble and header: 192 us long DSSS, 20 us legacy OFDM, 36 us HT mixed.
  const double preamble_us = !frame.Is_HT() && Wlan::Is_DSSS_Rate(frame.rate) ? 192 : frame.Is_HT() ? 36 : 20;
  // A rate of 0 leaves the burst as the preamble alone; long bursts are capped at 5.5 ms.
  const double burst = std::min(0.0055, (preamble_us + (rate > 0 ? length * 8 / rate : 0)) * 1e-6);
  const auto seconds = [](double value) { return Format_Trimmed(value, 7); };
  // A tenth of the burst before it and after it, the gates over its first and second half.
  store_.Force("PRETRG", {seconds(-std::max(0.00001, burst / 10))});
  store_.Force("PROFCAP,POWER", {"0", seconds(std::min(0.00595, burst * 1.2))});
  store_.Force("GATE,1", {seconds(preamble_us * 1e-6), seconds((burst - preamble_us * 1e-6) / 2)});
  store_.Force("GATE,2", {seconds((burst + preamble_us * 1e-6) / 2), seconds((burst - preamble_us * 1e-6) / 2)});
  // These writes use Force, not Change, so no CFGCHG flag is raised for them.
  store_.Force("RANGE", {"AUTO"});
}
