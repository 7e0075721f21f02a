/*
 * Parses the simulator's command line against one table of option rows. Each row holds an option's
 * name, its value placeholder (null for a flag), its help text and a function that parses the
 * value and stores it into Simulator_Options. Parse_Simulator_Options finds each argument's row by
 * the text before "=" and takes the value from after "=" or from the next argument.
 * Simulator_Usage prints the same table, so the help text and the parser cannot drift apart.
 */
#include "simulator/server/Simulator_Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <string_view>

namespace {

// Accepts only the whole text as a base-10 integer within low..high; a sign other than "-",
// blanks, trailing characters, overflow or an out-of-range value fail. On failure *value is left
// unchanged. With 1..30, "30" passes while "31" and "3x" fail.
bool Parse_Int(std::string_view text, int low, int high, int* value) {
  int parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high)
    return false;
  *value = parsed;
  return true;
}

// Decimal or "0x" hexadecimal, 16 bits.
bool Parse_Bits(std::string_view text, unsigned* value) {
  // A bare "0x" leaves an empty text after the prefix is removed, and the empty check below
  // rejects it.
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  if (hex) text.remove_prefix(2);
  unsigned parsed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed, hex ? 16 : 10);
  // Only values up to 0xFFFF pass, so "0x100" gives 256 and "0x10000" or "65536" fail.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || parsed > 0xFFFF) return false;
  *value = parsed;
  return true;
}

// Texts that end up inside the comma-separated "*IDN?" reply: no commas, no blanks.
bool Parse_Word(std::string_view text, std::string* value) {
  // One to 32 characters, each a letter, digit, '.', '-' or '_'.
  if (text.empty() || text.size() > 32) return false;
  for (char c : text)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) return false;
  *value = std::string(text);
  return true;
}

// "ADDRESS" or "ADDRESS:MODEL".
bool Parse_Instrument(std::string_view text, Simulator_Options* options) {
  // Without a colon, substr(0, npos) is the whole text, so "7" is parsed as the address alone and
  // gets the default model.
  auto colon = text.find(':');
  int address = 0;
  std::string model = "KR2270C";
  if (!Parse_Int(text.substr(0, colon), 1, 30, &address)) return false;
  if (colon != std::string_view::npos && !Parse_Word(text.substr(colon + 1), &model)) return false;
  // A repeated address replaces the earlier model. Addresses are only added, so the default
  // instrument at 25 always stays in the map.
  options->instruments[address] = model;
  return true;
}

// apply returns false when the value does not parse; the caller then reports the value as bad.
struct Option_Row {
  const char* name;
  const char* value_name;  // nullptr: a flag without a value
  const char* help;
  std::function<bool(Simulator_Options&, std::string_view)> apply;
};

// Captures the member pointer and the bounds by value. Because Parse_Int writes only on success, a
// bad value leaves the field's default or earlier setting in place.
std::function<bool(Simulator_Options&, std::string_view)> Int_Into(int Simulator_Options::*field, int low, int high) {
  return [=](Simulator_Options& o, std::string_view v) { return Parse_Int(v, low, high, &(o.*field)); };
}

// Same as Int_Into, but the field lives in the faults shared by every instrument.
std::function<bool(Simulator_Options&, std::string_view)> Fault_Int(int Fault_Options::*field, int low, int high) {
  return [=](Simulator_Options& o, std::string_view v) { return Parse_Int(v, low, high, &(o.instrument.faults.*field)); };
}

// Ignores the value, which is empty for rows without a value name, and always succeeds by setting
// the flag.
std::function<bool(Simulator_Options&, std::string_view)> Fault_Flag(bool Fault_Options::*field) {
  return [=](Simulator_Options& o, std::string_view) { return (o.instrument.faults.*field = true); };
}

// Built once on first use. The row order is also the order of the usage text.
const std::vector<Option_Row>& Option_Table() {
  static const std::vector<Option_Row> rows = {
      {"--bus-port", "P", "port of the stand-in libraries' bus protocol (default 5025; 0 picks a free one)",
       Int_Into(&Simulator_Options::bus_port, 0, 65535)},
      {"--raw-port", "Q", "port of the raw command-language socket (default 5026; 0 picks a free one)",
       Int_Into(&Simulator_Options::raw_port, 0, 65535)},
      {"--instrument", "ADDR[:MODEL]", "add an instrument (model KR2270C unless given), e.g. 7:KR2270B; repeatable",
       [](Simulator_Options& o, std::string_view v) { return Parse_Instrument(v, &o); }},
      {"--lan-address", "ADDR", "GPIB address of the instrument reached over LAN (default 25)",
       Int_Into(&Simulator_Options::lan_address, 1, 30)},
      {"--firmware", "VERSION", "firmware version every instrument reports",
       [](Simulator_Options& o, std::string_view v) { return Parse_Word(v, &o.instrument.firmware); }},
      {"--serial", "TEXT", "serial number every instrument reports",
       [](Simulator_Options& o, std::string_view v) { return Parse_Word(v, &o.instrument.serial); }},
      {"--six-ranges", nullptr, "every instrument has six input ranges per channel (the low variants 1L..3L)",
       [](Simulator_Options& o, std::string_view) { return (o.instrument.ranges_per_channel = 6); }},
      {"--self-test", "BITS", "\"*TST?\" option bits, e.g. 0x100 (no DSSS filter), 0x400/0x800 (40 MHz uncalibrated)",
       [](Simulator_Options& o, std::string_view v) { return Parse_Bits(v, &o.instrument.self_test_bits); }},
      {"--io-timeout-ms", "MS", "how long a bus read waits for a reply that is not ready (default 10000)",
       Int_Into(&Simulator_Options::io_timeout_ms, 1, 600000)},
      {"--idle-timeout-ms", "MS", "close a raw-port connection with no traffic either way for this long (default 600000)",
       Int_Into(&Simulator_Options::idle_timeout_ms, 1, 86400000)},
      {"--reply-delay-ms", "MS", "fault: every reply becomes ready this much later",
       Fault_Int(&Fault_Options::reply_delay_ms, 0, 3600000)},
      {"--scan-fails", nullptr, "fault: network scans never succeed", Fault_Flag(&Fault_Options::scan_fails)},
      {"--no-networks", nullptr, "fault: network scans find nothing", Fault_Flag(&Fault_Options::no_networks)},
      {"--dut-never-associates", nullptr, "fault: the DUT never joins the network",
       Fault_Flag(&Fault_Options::dut_never_associates)},
      {"--dhcp-never-assigns", nullptr, "fault: the DUT never asks for its IP address",
       Fault_Flag(&Fault_Options::dhcp_never_assigns)},
      {"--level-never-settles", nullptr, "fault: external levelling (\"EXTLEVEL\") never settles",
       Fault_Flag(&Fault_Options::level_never_settles)},
      {"--never-reply", nullptr, "fault: queries are accepted but never answered",
       Fault_Flag(&Fault_Options::never_reply)},
      {"--never-mav", nullptr, "fault: replies come, but status bit 4 (message available) never rises",
       Fault_Flag(&Fault_Options::never_raise_mav)},
      {"--nan-in-binary", nullptr, "fault: one value of every binary trace block is a NaN",
       Fault_Flag(&Fault_Options::nan_in_binary)},
      {"--bad-binary-header", nullptr, "fault: binary trace blocks carry a wrong header field",
       Fault_Flag(&Fault_Options::bad_binary_header)},
      {"--drop-after", "N", "fault: close each connection when it sends its request number N + 1",
       Fault_Int(&Fault_Options::drop_after_messages, 0, 1000000000)},
      {"--bus-error", nullptr, "fault: every write to an instrument fails with a bus error",
       Fault_Flag(&Fault_Options::bus_error)},
      {"--boot-write-fails", nullptr, "fault: writes carrying firmware blocks fail with a bus error; other writes work",
       Fault_Flag(&Fault_Options::boot_data_write_fails)},
      {"--meas-invalid", nullptr, "fault: every result group of the measurement query is flagged not valid (\"Inv\")",
       Fault_Flag(&Fault_Options::meas_invalid)},
      {"--meas-timeout", nullptr, "fault: the measurement query is never answered",
       Fault_Flag(&Fault_Options::meas_never_reply)},
      {"--meas-aborted", nullptr, "fault: the measurement query raises error 2004 (measurement aborted), no reply",
       Fault_Flag(&Fault_Options::meas_aborted)},
      {"--analysis-failure", "FLAG", "fault: measurement status flag 7..13 (7 burst not found ... 13 too short) every time",
       Fault_Int(&Fault_Options::analysis_failure, 7, 13)},
      {"--boot-refuse-block", "N", "fault: firmware blocks number N are refused (the instrument falls silent until a device clear)",
       [](Simulator_Options& o, std::string_view v) {
         // Parsed into a local first, so a bad value leaves the current refused block unchanged.
         int block = 0;
         if (!Parse_Int(v, 1, 1000000, &block)) return false;
         o.companion.boot_refused_block = block;
         return true;
       }},
      {"--diag-freeze-fails", nullptr, "fault: \"DIAG FREEZE\" raises an execution error instead of freezing the log",
       [](Simulator_Options& o, std::string_view) { return (o.companion.diag_freeze_fails = true); }},
      {"--help", nullptr, "show this text",
       [](Simulator_Options& o, std::string_view) { return (o.help = true); }},
  };
  return rows;
}

}  // namespace

// Arguments are applied left to right, so a later repeat overrides an earlier one. A failure
// returns at once, and options applied before it stay in *options.
bool Parse_Simulator_Options(const std::vector<std::string>& arguments, Simulator_Options* options,
                             std::string* error) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    // For "--bus-port=0" the name is "--bus-port". Without '=' the name is the whole argument.
    std::string_view name = argument.substr(0, argument.find('='));
    const Option_Row* row = nullptr;
    for (const Option_Row& candidate : Option_Table())
      if (name == candidate.name) row = &candidate;
    if (!row) {
      *error = "unknown option " + std::string(argument);
      return false;
    }
    std::string_view value;
    // A name shorter than the argument means an '=' was present. "--bus-port=" therefore yields an
    // empty value, which Parse_Int rejects.
    if (name.size() < argument.size()) {
      if (!row->value_name) {
        *error = std::string(name) + " takes no value";
        return false;
      }
      value = argument.substr(name.size() + 1);
    } else if (row->value_name) {
      // A value-taking option written last, with no '=', has nothing left to consume.
      if (i + 1 == arguments.size()) {
        *error = std::string(name) + " needs a value (" + row->value_name + ")";
        return false;
      }
      // The next argument is taken as the value even when it starts with "--", so "--serial
      // --help" sets the serial to "--help" if it passes Parse_Word.
      value = arguments[++i];
    }
    // Flags written without '=' reach their apply function with an empty value.
    if (!row->apply(*options, value)) {
      *error = "bad value \"" + std::string(value) + "\" for " + std::string(name);
      return false;
    }
  }
  // Checked only after every argument, so the order of --lan-address and --instrument does not
  // matter. Moving the LAN address away from 25 needs a matching --instrument. This check also
  // runs when --help was given.
  if (!options->instruments.count(options->lan_address)) {
    *error = "no instrument at the LAN address " + std::to_string(options->lan_address);
    return false;
  }
  return true;
}

std::string Simulator_Usage() {
  std::string text =
      "Usage: KR2270xSimulator [options]\n"
      "Simulated KR2270C test sets on loopback (127.0.0.1): a bus port for the stand-in\n"
      "NI-488.2 and VISA libraries (QUORVEL_SIMULATOR=127.0.0.1:<bus port>) and a raw\n"
      "socket port that speaks the command language line by line, as LAN instruments do.\n"
      "Once listening it prints \"bus-port <P> raw-port <Q>\". One KR2270C sits at address 25.\n\n";
  // Each row becomes one line: the indented name and placeholder as a left column, then the help
  // text.
  for (const Option_Row& row : Option_Table()) {
    std::string left = std::string("  ") + row.name + (row.value_name ? std::string(" ") + row.value_name : "");
    // Pads the left column to 30 characters, but always leaves at least two spaces before the
    // help. "  --bus-port P" (14 characters) grows to 30, and a 29-character column becomes 31.
    left.resize(std::max<std::size_t>(left.size() + 2, 30), ' ');
    text += left + row.help + "\n";
  }
  return text;
}
