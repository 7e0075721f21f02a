/*
 * Turns the argument list into a Command_Line in one pass, keeping only the first problem found as
 * the error. Each argument is one of four things: the help flag, --headless, a valued option whose
 * value comes after '=' or from the next argument, or a start-up word. Take checks and stores one
 * value, and Check_Together then judges the options as a set. Parse_Resource is shared with
 * connecting, so parsing and connecting accept the same resources.
 */
#include "app/Command_Line.h"

#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <set>

namespace {

constexpr long Largest_Count = 1000000000L;
// Ten years: beyond any campaign, and far from the clock's limits.
constexpr double Longest_Duration_S = 10.0 * 365 * 24 * 3600;

// Only these options take a value. Membership decides whether an argument is parsed as an option,
// which consumes the next argument when there is no '=', or is kept as a start-up word.
const std::set<std::string>& Valued_Options() {
  static const std::set<std::string> options{"--connect", "--settings", "--run",   "--count",
                                             "--duration", "--results", "--plots"};
  return options;
}

// Parses a base-ten integer. A fraction such as "2.5", an exponent such as "1e3" or any trailing
// text makes toLongLong fail, giving nothing.
std::optional<long> Whole_Number(const std::string& text) {
  bool ok = false;
  const qlonglong value = QString::fromStdString(text).toLongLong(&ok);
  if (!ok) return std::nullopt;
  return static_cast<long>(value);
}

// Applies one option's value; "" or why it is refused.
std::string Take(Command_Line& line, const std::string& option, const std::string& value) {
  // An empty value, as from "--count=", is refused before any option's own check.
  if (value.empty()) return option + " needs a value";
  if (option == "--connect") {
    if (!Parse_Resource(value)) return "--connect takes a resource such as GPIB0::25::INSTR or TCPIP0::host::INSTR, not " + value;
    line.Connect = value;
  } else if (option == "--settings") {
    line.Settings = value;
  } else if (option == "--run") {
    if (value != "tx" && value != "per" && value != "per-search") return "--run takes tx, per or per-search, not " + value;
    line.Run = value;
  } else if (option == "--count") {
    const auto count = Whole_Number(value);
    // A failed parse and a value outside 1..Largest_Count share one message, so "0", "-3" and
    // "abc" all end here.
    if (!count || *count < 1 || *count > Largest_Count) return "--count takes a whole number from 1, not " + value;
    line.Count = *count;
  } else if (option == "--duration") {
    bool ok = false;
    const double seconds = QString::fromStdString(value).toDouble(&ok);
    // Decimals and exponents pass, e.g. "90", "1.5" or "2e3". NaN and infinity fail isfinite, and
    // the ceiling is 315,360,000 seconds.
    if (!ok || !std::isfinite(seconds) || seconds <= 0.0 || seconds > Longest_Duration_S)
      return "--duration takes a number of seconds above 0, not " + value;
    line.Duration = seconds;
  } else if (option == "--results") {
    line.Results = value;
  } else if (option == "--plots") {
    line.Plots = value;
  }
  return {};
}

// What the options mean together.
std::string Check_Together(const Command_Line& line) {
  // Without --run, the first of these options given is reported, in list order. --results,
  // --settings and --connect stay allowed.
  if (!line.Scripted()) {
    for (const auto& [given, name] : {std::pair{line.Count > 0, "--count"}, std::pair{line.Duration > 0, "--duration"},
                                      std::pair{line.Plots.has_value(), "--plots"}, std::pair{line.Headless, "--headless"}})
      if (given) return std::string(name) + " belongs to a scripted run: give --run too";
    return {};
  }
  if (!line.Connect) return "a scripted run measures an instrument: give --connect too";
  return {};
}

}  // namespace

Parsed_Command_Line Parse_Command_Line(const std::vector<std::string>& arguments) {
  Parsed_Command_Line parsed;
  Command_Line& line = parsed.Line;
  std::set<std::string> seen;
  std::vector<std::string> unknown_options;
  // The first problem; --help anywhere still shows the help.
  std::string problem;
  const auto note = [&problem](std::string text) {
    if (problem.empty()) problem = std::move(text);
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string option = arguments[i];
    std::optional<std::string> value;
    // Only arguments starting with "--" are split, at their first '='. "--count=5" gives option
    // "--count" and value "5", while "--plots=a=b" keeps "a=b" as the value.
    if (const auto equals = option.find('='); option.starts_with("--") && equals != std::string::npos) {
      value = option.substr(equals + 1);
      option.resize(equals);
    }
    if (option == "--help" || option == "-h") {
      line.Help = true;
      continue;
    }
    if (option == "--headless") {
      if (value) note("--headless takes no value");
      line.Headless = true;
      continue;
    }
    // An unknown "--name=x" is stored whole, '=' part included, because arguments[i] is pushed
    // rather than the trimmed option.
    if (!Valued_Options().contains(option)) {
      // The start-up words were never options; a word that looks like one stays a word.
      if (arguments[i].starts_with("--")) unknown_options.push_back(arguments[i]);
      line.Words.push_back(arguments[i]);
      continue;
    }
    // A repeated option is an error, but its value is still taken below, so Line holds the last
    // occurrence.
    if (!seen.insert(option).second) note(option + " is given twice");
    if (!value) {
      if (i + 1 >= arguments.size()) {
        note(option + " needs a value");
        break;
      }
      // The next argument is taken even when it looks like an option: "--count --run" makes
      // "--run" the count, which then fails its check.
      value = arguments[++i];
    }
    note(Take(line, option, *value));
  }
  // Help skips the remaining checks and leaves Error empty, so even an otherwise faulty line
  // prints the help.
  if (line.Help) return parsed;
  // Unknown options are an error only in a scripted run; otherwise they were already kept as
  // words.
  if (line.Scripted() && !unknown_options.empty()) note("unknown option " + unknown_options.front());
  note(Check_Together(line));
  parsed.Error = problem;
  return parsed;
}

std::optional<Connect_Target> Parse_Resource(const std::string& resource) {
  static const QRegularExpression gpib("^GPIB\\d*::(\\d{1,2})(?:::INSTR)?$", QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression lan("^TCPIP\\d*::([^:]+)(?:::INSTR)?$", QRegularExpression::CaseInsensitiveOption);
  const QString text = QString::fromStdString(resource);
  if (const auto match = gpib.match(text); match.hasMatch()) {
    const int address = match.captured(1).toInt();
    // The pattern allows any one or two digits, 0 to 99; only 1 to 30 pass.
    if (address < 1 || address > 30) return std::nullopt;
    return Connect_Target{false, address, {}};
  }
  if (const auto match = lan.match(text); match.hasMatch())
    return Connect_Target{true, 0, match.captured(1).toStdString()};
  return std::nullopt;
}

std::string Command_Line_Help() {
  return R"(Usage: Quorvel [WORD...] [OPTION...]

The desktop front end of the KR2270C WLAN test set. Without options it starts in
simulation mode; connect to an instrument from the System Utilities tab.

Start-up words (any letter case, anywhere in a word):
  RFLEVEL                  show the splash screen for 200 ms only
  ncw                      no 40 MHz calibration warning after connecting

Options:
  --connect RESOURCE       connect at start-up: GPIB0::25::INSTR (the GPIB bus at
                           address 25, through NI-488.2 when that library is found,
                           else VISA) or TCPIP0::host::INSTR (LAN through VISA)
  --settings FILE.qvs      load a settings file once connected
  --results FILE           append every cycle's results to FILE: CSV, or JSON Lines
                           when FILE ends in .jsonl (without --run: the File menu's
                           results log starts switched on)
  --run tx|per|per-search  scripted run: the transmitter test, the receiver test
                           at a fixed level, or the sensitivity search; the program
                           ends when the run is over
  --count N                cycles to run (searches for per-search; default 1)
  --duration SECONDS       run until this time has passed (with --count: whichever
                           comes first)
  --plots DIR              save a PNG picture of each shown result window into DIR
                           as each cycle ends (WINDOW_CYCLE.png), and at the end
                           its plot file and a last picture (WINDOW.png)
  --headless               no window at all (runs without a display)
  -h, --help               show this text

A scripted run writes each result line as the cycle ends. Ctrl-C (or SIGTERM) ends
it after the current cycle with the file complete; a second Ctrl-C stops at once.

Exit status of a scripted run: 0 every verdict passed, 1 a verdict failed, 2 an
error (the message is on standard error).
)";
}
