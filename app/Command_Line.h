#pragma once
// Quorvel's command line: the start-up words the program has always read
// ("RFLEVEL", "ncw", the engineering word), and the options of an unattended,
// scripted run. Anything that is not an option stays a word, so old shortcuts
// keep working; a scripted run refuses what it does not know instead.

#include <optional>
#include <string>
#include <vector>

struct Command_Line {
  std::vector<std::string> Words;
  bool Help = false;

  // VISA resource text: GPIB0::25::INSTR, TCPIP0::host::INSTR.
  std::optional<std::string> Connect;
  std::optional<std::string> Settings;
  // "tx", "per" or "per-search"; a scripted run ends the program when it is over.
  std::optional<std::string> Run;
  // Cycles (searches for "per-search"); 0 when not given.
  long Count = 0;
  // Seconds; 0 when not given.
  double Duration = 0.0;
  std::optional<std::string> Results;
  std::optional<std::string> Plots;
  bool Headless = false;

  bool Scripted() const { return Run.has_value(); }
};

struct Parsed_Command_Line {
  Command_Line Line;
  // Why the command line cannot be used; empty when it can.
  std::string Error;
};

// `arguments` without the program's own name.
Parsed_Command_Line Parse_Command_Line(const std::vector<std::string>& arguments);

// The text of --help.
std::string Command_Line_Help();

// Where a --connect resource leads: the GPIB bus at an address, or LAN to a host.
struct Connect_Target {
  bool Lan = false;
  int Gpib_Address = 0;
  std::string Host;
};
// Nothing when the text is no GPIB or TCPIP INSTR resource.
std::optional<Connect_Target> Parse_Resource(const std::string& resource);
