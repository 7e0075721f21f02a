/*
 * Stands in for the DUT radio control library. One process-wide Simulated_Radio, created on first
 * use by Radio(), holds the open flag, transmit state, burst settings, call log and refusal set
 * that every entry point reads and updates. Each entry point first logs itself through Take, which
 * also decides whether the call is refused, and most then fail while the radio is closed.
 * Standin_Radio_Api hands these functions out as a table, and the test controls at the end reset,
 * refuse and inspect that same state. With the simulator enabled, Open builds the TCP transport
 * and Start_Tx sends counted bursts over it.
 */
#include "simulator/standin/Standin_Radio.h"

#include "simulator/standin/Tcp_Bus_Transport.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <set>

namespace {

// Reset replaces the whole struct, so every field returns to the initializer given here.
struct Simulated_Radio {
  bool open = false;
  bool transmitting = false;
  short mode = 3;
  Sim_Rx::Radio_Burst burst{1000, 1200, 7, 1};
  std::vector<std::string> calls;
  std::set<std::string> refused;
  bool use_simulator = false;
  // Open sets it when the simulator is enabled; Close and Reset destroy it, and its destructor
  // disconnects.
  std::unique_ptr<Tcp_Bus_Transport> air;
};

Simulated_Radio& Radio() {
  static Simulated_Radio radio;
  return radio;
}

// Logs the call; true when the radio answers it at all.
bool Take(const char* call, const std::string& argument = {}) {
  Simulated_Radio& radio = Radio();
  // The entry is written before the refusal check, so a refused call still shows in the log, e.g.
  // "DUT_Set_Channel(36)".
  radio.calls.push_back(argument.empty() ? std::string(call) : std::string(call) + "(" + argument + ")");
  // Refusal matches the bare name, so one refused name blocks that call for every argument.
  return !radio.refused.contains(call);
}

short Answer(bool accepted) { return accepted ? 1 : 0; }

// Plain settings are logged and accepted whenever the call is not refused and the radio is open;
// the value is neither checked nor kept.
short Set_Value(const char* call, short value) {
  return Answer(Take(call, std::to_string(value)) && Radio().open);
}

// A setting the burst itself depends on.
template <class T>
short Set_Value(const char* call, short value, T& slot) {
  // Only an accepted value reaches the burst, so a refused setting or one sent while closed leaves
  // the previous value in place.
  const short accepted = Set_Value(call, value);
  if (accepted) slot = value;
  return accepted;
}

// Copies `text` into a 33-byte buffer, cut to leave room for the NUL.
void Fill(Radio_Info_Text* buffer, const char* text) {
  const std::size_t length = std::min(std::strlen(text), Radio_Info_Size - 1);
  std::memcpy(*buffer, text, length);
  (*buffer)[length] = '\0';
}

short QUORVEL_RADIO_CALL Open() {
  Simulated_Radio& radio = Radio();
  // A refused open leaves the radio closed and creates no transport.
  if (!Take("DUT_Open")) return 0;
  if (radio.use_simulator) {
    std::string error;
    // Each open builds a fresh transport from QUORVEL_SIMULATOR; it connects lazily, so the
    // address query below is the first request to reach the simulator.
    radio.air = Tcp_Bus_Transport::From_Environment(&error);
    // No simulator, no radio on the bus: as if the adapter were not plugged in.
    if (!radio.air || radio.air->Lan_Instrument_Address() < 0) return 0;
  }
  radio.open = true;
  return 1;
}

short QUORVEL_RADIO_CALL Close() {
  Simulated_Radio& radio = Radio();
  // Closing a closed radio answers 0 but is still logged.
  if (!Take("DUT_Close") || !radio.open) return 0;
  radio.open = radio.transmitting = false;
  radio.air.reset();
  return 1;
}

short QUORVEL_RADIO_CALL Set_Wlan_Std(short value) { return Set_Value("DUT_Set_WLAN_Std", value); }
short QUORVEL_RADIO_CALL Set_Channel(short value) { return Set_Value("DUT_Set_Channel", value); }
short QUORVEL_RADIO_CALL Set_Secondary_Channel(short value) { return Set_Value("DUT_Set_NSecondaryChannel", value); }
short QUORVEL_RADIO_CALL Set_Ppdu_Type(short value) {
  return Set_Value("DUT_Set_NPPDUType", value, Radio().burst.ppdu_type);
}
short QUORVEL_RADIO_CALL Set_Mcs_Index(short value) {
  return Set_Value("DUT_Set_NMCSIndex", value, Radio().burst.mcs);
}
short QUORVEL_RADIO_CALL Set_Guard_Interval(short value) { return Set_Value("DUT_Set_NGuardInterval", value); }
short QUORVEL_RADIO_CALL Set_Packet_Count(short value) {
  return Set_Value("DUT_Set_Packet_Count", value, Radio().burst.packets);
}
short QUORVEL_RADIO_CALL Set_Packet_Length(short value) {
  return Set_Value("DUT_Set_Packet_Length", value, Radio().burst.length);
}
short QUORVEL_RADIO_CALL Set_Packet_Interval(short value) { return Set_Value("DUT_Set_Packet_Interval", value); }
short QUORVEL_RADIO_CALL Set_Tx_Mode(short value) { return Set_Value("DUT_Set_Tx_Mode", value, Radio().mode); }

short QUORVEL_RADIO_CALL Set_Mac_Filter(const char* mac) {
  // Reads no further than a MAC address and its NUL can reach.
  const std::string text = mac ? std::string(mac, strnlen(mac, 13)) : std::string();
  if (!Take("DUT_Set_Tx_MAC_Filter", text) || !Radio().open) return 0;
  // Only twelve hex digits with no separators pass: "00A0C9112233" is accepted, while
  // "00:A0:C9:11:22:33" is cut to 13 characters and fails the length check. The filter is logged,
  // never stored.
  return Answer(text.size() == 12 && std::ranges::all_of(text, [](unsigned char c) { return std::isxdigit(c); }));
}

short QUORVEL_RADIO_CALL Start_Tx() {
  Simulated_Radio& radio = Radio();
  // transmitting only becomes true in mode 2, so this blocks a second start of that mode; counted
  // bursts can be started back to back.
  if (!Take("DUT_Start_Tx") || !radio.open || radio.transmitting) return 0;
  if (radio.mode == 2) {
    radio.transmitting = true;
    return 1;
  }
  // A counted burst is on the air and over by the time the call returns.
  std::uint32_t received = 0;
  // Without a simulator the burst is only logged; with one, a failed burst answers 0 and its log
  // entry gets no outcome.
  if (radio.air && !radio.air->Radio_Burst(radio.burst, &received)) return 0;
  std::string outcome = std::to_string(radio.burst.packets) + " sent";
  if (radio.air) outcome += ", " + std::to_string(received) + " received";
  // calls.back() is the DUT_Start_Tx entry that Take has just added.
  radio.calls.back() += ": " + outcome;
  return 1;
}

short QUORVEL_RADIO_CALL Stop_Tx() {
  Simulated_Radio& radio = Radio();
  if (!Take("DUT_Stop_Tx") || !radio.open) return 0;
  radio.transmitting = false;
  return 1;
}

short QUORVEL_RADIO_CALL Info(Radio_Info_Text* description, Radio_Info_Text* part_number, Radio_Info_Text* version) {
  // Answers even while the radio is closed.
  if (!Take("DLL_Info")) return 0;
  Fill(description, "PW3391A Control Library (simulated)");
  Fill(part_number, "KR2270X-PW3391A-SIM");
  Fill(version, "1.0.0");
  return 1;
}

}  // namespace

Radio_Api Standin_Radio_Api() {
  Radio_Api api;
  api.DUT_Open = Open;
  api.DUT_Close = Close;
  api.DUT_Set_WLAN_Std = Set_Wlan_Std;
  api.DUT_Set_Channel = Set_Channel;
  api.DUT_Set_NSecondaryChannel = Set_Secondary_Channel;
  api.DUT_Set_NPPDUType = Set_Ppdu_Type;
  api.DUT_Set_NMCSIndex = Set_Mcs_Index;
  api.DUT_Set_NGuardInterval = Set_Guard_Interval;
  api.DUT_Set_Packet_Count = Set_Packet_Count;
  api.DUT_Set_Packet_Length = Set_Packet_Length;
  api.DUT_Set_Tx_MAC_Filter = Set_Mac_Filter;
  api.DUT_Set_Packet_Interval = Set_Packet_Interval;
  api.DUT_Set_Tx_Mode = Set_Tx_Mode;
  api.DUT_Start_Tx = Start_Tx;
  api.DUT_Stop_Tx = Stop_Tx;
  api.DLL_Info = Info;
  return api;
}

void Standin_Radio_Reset() {
  // Reset keeps the simulator switch, which Simulated_Radio{} would clear; assigning the fresh
  // struct also destroys any transport.
  const bool use_simulator = Radio().use_simulator;
  Radio() = Simulated_Radio{};
  Radio().use_simulator = use_simulator;
}

// Refusals accumulate; only Reset clears them.
void Standin_Radio_Refuse(const std::string& call) { Radio().refused.insert(call); }

const std::vector<std::string>& Standin_Radio_Calls() { return Radio().calls; }

void Standin_Radio_Use_Simulator() { Radio().use_simulator = true; }
