#pragma once
// The plot data file envelope shared by every result window: the kind keyword on
// line 1, comma-terminated fields, CR LF line ends, numbers in the user's format.
// Keywords, recognition rules and routing texts are a frozen file format: saved
// files in the field depend on every byte of them. Each view supplies its body.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Plot_File {

enum class Plot_Kind {
  Power_Profile,
  Spectral_Profile,
  CCDF_Profile,
  EVM_Chan,
  EVM_Time,
  Spectral_Flatness,
  IQ_Constellation,
  PER_Search,
  FRR_Search,
  PER_vs_Time,
  FRR_vs_Time,
  Freq_Profile,  // recognised only: no window writes or loads it
};

// How a window accepts line 1 as its own: the whole line equal to the keyword, or
// the line containing `Accept_Text`.
enum class Accept_Rule { Equals, Contains };

struct Keyword {
  Plot_Kind Kind;
  std::string_view Line;         // line 1 as written (flatness: the fixed start)
  Accept_Rule Rule;
  std::string_view Accept_Text;  // what Contains looks for
};
const std::vector<Keyword>& Keywords();
const Keyword& Keyword_Of(Plot_Kind kind);

// Line 1 of a spectral flatness file names the signal type.
std::string Flatness_Keyword(std::string_view signal_type);

// Does `line` (without its line end) belong to `kind`? PER/FRR kinds accept both
// measurement types here; the receiver windows check the type themselves.
bool Accepts(Plot_Kind kind, std::string_view line);

// The windows that route foreign files to their owners.
enum class Trace_Window { PowProfile, Spectral_Profiles, CCDF_Profiles, PER_Plot, PER_vsTimePlot };

enum class Route { Own, M1, M2, M3, M4, M5, M6, M7, M8 };
// What `window` does with line 1: load it (Own) or show a routing message.
Route Route_First_Line(Trace_Window window, std::string_view line);
std::string_view Route_Text(Route route);
// Message box title of a trace window's load; the receiver windows' titles name
// PER or FRR after `rx_is_per`.
std::string_view Load_Title(Trace_Window window, bool rx_is_per = true);
Plot_Kind Kind_Of(Trace_Window window, bool rx_is_per = true);

// The windows that only refuse a file not theirs (warning icon, title "Load CSV File").
std::string_view Refusal_Text(Plot_Kind kind);  // EVM_Chan, EVM_Time, Spectral_Flatness, IQ_Constellation
inline constexpr std::string_view Refusal_Title = "Load CSV File";

// How the body's numbers are read back: the trace and receiver windows in the
// user's format, the EVM, flatness and constellation windows with ".".
enum class Number_Reading { User, Dot };
Number_Reading Reading_Of(Plot_Kind kind);

// ---- Writing ---------------------------------------------------------------

class Writer {
 public:
  explicit Writer(std::string separator) : separator_(std::move(separator)) {}
  // One line; CR LF is added.
  void Line(std::string_view text);
  // Fields each followed by ",": Fields({"1.5", "-3"}) writes "1.5,-3,".
  void Fields(std::initializer_list<std::string_view> fields);
  // Numbers in the file's format (shortest general form).
  std::string Number(float value) const;
  std::string Number(double value) const;
  std::string Number(std::int32_t value) const { return std::to_string(value); }
  const std::string& Text() const { return text_; }

 private:
  std::string separator_;
  std::string text_;
};

// ---- Reading ---------------------------------------------------------------

// The body's lines after line 1, with number helpers. Every helper returns nullopt
// at the end of the file or on a malformed line, which the load turns into M8.
class Reader {
 public:
  // `lines` is the whole file; reading starts after line 1.
  Reader(std::vector<std::string> lines, Number_Reading reading, std::string user_separator);
  // Line 1 (the receiver windows check the measurement type it names).
  const std::string& First_Line() const { return first_; }
  std::optional<std::string> Next_Line();
  // A line holding one number and its trailing character ("12.5,").
  std::optional<double> Number_Line();
  // A line's comma-separated fields (the empty field after a trailing "," dropped).
  std::optional<std::vector<std::string>> Field_Line(std::size_t at_least);
  std::optional<double> Number(std::string_view text) const;
  const std::string& Last_Line() const { return last_; }
  std::size_t Line_Number() const { return next_; }  // of the last line read, 1-based

 private:
  std::vector<std::string> lines_;
  std::string first_;
  std::size_t next_ = 1;
  std::string last_;
  Number_Reading reading_;
  std::string separator_;
};

// Splits file text into lines, accepting CR LF, LF or CR.
std::vector<std::string> Split_Lines(std::string_view text);

}  // namespace Plot_File
