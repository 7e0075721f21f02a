/*
 * Plot files are keyed on their first line: a keyword table gives, for each plot kind, the text
 * written and the text and rule by which it is accepted. Route_First_Line turns a first line into
 * either Own or the refusal route for a window, and the text functions give the matching messages
 * and titles. Writer builds CRLF-terminated lines of comma-terminated fields. Reader hands out the
 * split lines of a file in order, keeping the first and the last one, and parses numbers with
 * either a dot or the user's separator, as Reading_Of chooses for the kind.
 */
#include "views/Plot_File.h"

#include "views/Number_Format.h"

#include <algorithm>
#include <stdexcept>

namespace Plot_File {

const std::vector<Keyword>& Keywords() {
  using enum Plot_Kind;
  using enum Accept_Rule;
  // Built once, on the first call. Equals rows accept only a line identical to Accept_Text,
  // trailing comma included; Contains rows accept any line holding it, so both search kinds accept
  // "PER_SEARCH_DATA," and "FRR_SEARCH_DATA," alike, and both vs-time kinds likewise.
  static const std::vector<Keyword> keywords = {
      {Power_Profile, "POWER_PROFILE_DATA,", Equals, "POWER_PROFILE_DATA,"},
      {Spectral_Profile, "SPECTRAL_PROFILE_DATA,", Equals, "SPECTRAL_PROFILE_DATA,"},
      {CCDF_Profile, "CCDF_PROFILE_DATA,", Equals, "CCDF_PROFILE_DATA,"},
      {EVM_Chan, "EVMCHAN,", Contains, "EVMCHAN,"},
      {EVM_Time, "EVMTIME,", Contains, "EVMTIME,"},
      {Spectral_Flatness, "SPECTRAL_FLATNESS_DATA (Sig Type: ", Contains, "SPECTRAL_FLATNESS_DATA"},
      {IQ_Constellation, "IQ_CONSTELLATION_DATA,", Contains, "IQ_CONSTELLATION_DATA"},
      {PER_Search, "PER_SEARCH_DATA,", Contains, "_SEARCH_DATA"},
      {FRR_Search, "FRR_SEARCH_DATA,", Contains, "_SEARCH_DATA"},
      {PER_vs_Time, "PER_vsTIME_DATA,", Contains, "_vsTIME_DATA"},
      {FRR_vs_Time, "FRR_vsTIME_DATA,", Contains, "_vsTIME_DATA"},
      {Freq_Profile, "FREQ_PROFILE_DATA,", Equals, "FREQ_PROFILE_DATA,"},
  };
  return keywords;
}

const Keyword& Keyword_Of(Plot_Kind kind) {
  const auto& keywords = Keywords();
  const auto found = std::find_if(keywords.begin(), keywords.end(), [&](const Keyword& k) { return k.Kind == kind; });
  // Every kind looked up must have a row; a missing one is a programming error and not bad file
  // data, hence the logic_error.
  if (found == keywords.end()) throw std::logic_error("plot kind without keyword");
  return *found;
}

std::string Flatness_Keyword(std::string_view signal_type) {
  // The flatness line is its keyword text, then the signal type, then a closing "),".
  return std::string(Keyword_Of(Plot_Kind::Spectral_Flatness).Line) + std::string(signal_type) + "),";
}

bool Accepts(Plot_Kind kind, std::string_view line) {
  const Keyword& keyword = Keyword_Of(kind);
  return keyword.Rule == Accept_Rule::Equals ? line == keyword.Accept_Text
                                             : line.find(keyword.Accept_Text) != std::string_view::npos;
}

namespace {

// Known first lines and what each trace window shows for them, columns in the
// order of Trace_Window. Own never appears here: a window's own file is accepted
// before this table is consulted.
struct Route_Row {
  std::string_view Line;
  Route By_Window[5];
};
// Rows match only an identical line, so a first line with anything after its comma falls through
// to M8.
constexpr Route_Row Route_Rows[] = {
    {"POWER_PROFILE_DATA,", {Route::M1, Route::M1, Route::M1, Route::M1, Route::M1}},
    {"SPECTRAL_PROFILE_DATA,", {Route::M2, Route::M2, Route::M2, Route::M2, Route::M2}},
    {"CCDF_PROFILE_DATA,", {Route::M3, Route::M3, Route::M3, Route::M3, Route::M3}},
    {"FREQ_PROFILE_DATA,", {Route::M4, Route::M4, Route::M4, Route::M4, Route::M4}},
    {"PER_SEARCH_DATA,", {Route::M5, Route::M5, Route::M6, Route::M8, Route::M8}},
    {"FRR_SEARCH_DATA,", {Route::M8, Route::M8, Route::M7, Route::M8, Route::M8}},
};

}  // namespace

Route Route_First_Line(Trace_Window window, std::string_view line) {
  // Both receiver kinds of a receiver window count as its own here; the window
  // then checks the measurement type.
  if (Accepts(Kind_Of(window, true), line) || Accepts(Kind_Of(window, false), line)) return Route::Own;
  for (const Route_Row& row : Route_Rows)
    if (row.Line == line) return row.By_Window[static_cast<int>(window)];
  // Any other first line, an empty one included, gets M8, the generic refusal.
  return Route::M8;
}

std::string_view Route_Text(Route route) {
  switch (route) {
    // Own is not a refusal, so it has no message.
    case Route::Own: return "";
    case Route::M1: return "This file contains power profile data and can only be loaded in the power profile window.";
    case Route::M2:
      return "This file contains spectral profile data and can only be loaded in the spectral profile window.";
    case Route::M3: return "This file contains CCDF profile data and can only be loaded in the CCDF profile window.";
    case Route::M4:
      return "This file contains frequency profile data and can only be loaded in the frequency profile window.";
    case Route::M5: return "This file contains PER search data and can only be loaded in the PER plot window.";
    case Route::M6:
      return "This file contains PER search data and can only be loaded in the PER Sensitivity Search window.";
    case Route::M7:
      return "This file contains FRR search data and can only be loaded in the FRR Sensitivity Search window.";
    case Route::M8: return "Incompatible or erroneous file data.";
  }
  // Reached only for a value outside the enumerators.
  return "Incompatible or erroneous file data.";
}

std::string_view Load_Title(Trace_Window window, bool rx_is_per) {
  switch (window) {
    case Trace_Window::PowProfile: return "Power plot file load";
    case Trace_Window::Spectral_Profiles: return "Spectral plot file load";
    case Trace_Window::CCDF_Profiles: return "CCDF plot file load";
    case Trace_Window::PER_Plot:
      return rx_is_per ? "PER Sensitivity Search file load" : "FRR Sensitivity Search file load";
    case Trace_Window::PER_vsTimePlot: return rx_is_per ? "PER Fixed Level file load" : "FRR Fixed Level file load";
  }
  return "";
}

Plot_Kind Kind_Of(Trace_Window window, bool rx_is_per) {
  switch (window) {
    case Trace_Window::PowProfile: return Plot_Kind::Power_Profile;
    case Trace_Window::Spectral_Profiles: return Plot_Kind::Spectral_Profile;
    case Trace_Window::CCDF_Profiles: return Plot_Kind::CCDF_Profile;
    case Trace_Window::PER_Plot: return rx_is_per ? Plot_Kind::PER_Search : Plot_Kind::FRR_Search;
    case Trace_Window::PER_vsTimePlot: return rx_is_per ? Plot_Kind::PER_vs_Time : Plot_Kind::FRR_vs_Time;
  }
  // A window value outside the enumerators falls back to the power profile kind.
  return Plot_Kind::Power_Profile;
}

std::string_view Refusal_Text(Plot_Kind kind) {
  switch (kind) {
    case Plot_Kind::EVM_Chan: return "This is not an EVM vs Sub-Carrier data file";
    case Plot_Kind::EVM_Time: return "This is not an EVM vs Symbol data file";
    case Plot_Kind::Spectral_Flatness: return "This is not a Spectral Flatness Results data file";
    case Plot_Kind::IQ_Constellation: return "This is not an IQ Constellation data file";
    default: return "Incompatible or erroneous file data.";
  }
}

Number_Reading Reading_Of(Plot_Kind kind) {
  switch (kind) {
    case Plot_Kind::EVM_Chan:
    case Plot_Kind::EVM_Time:
    case Plot_Kind::Spectral_Flatness:
    // These four kinds read numbers with a dot whatever the user's separator, and every other kind
    // follows the user setting.
    case Plot_Kind::IQ_Constellation: return Number_Reading::Dot;
    default: return Number_Reading::User;
  }
}

void Writer::Line(std::string_view text) {
  text_ += text;
  // Every line, the last one included, ends with CR LF.
  text_ += "\r\n";
}

// Each field is followed by a comma: {"-60", "-100"} gives the line "-60,-100,".
void Writer::Fields(std::initializer_list<std::string_view> fields) {
  std::string line;
  for (std::string_view field : fields) {
    line += field;
    line += ',';
  }
  Line(line);
}

std::string Writer::Number(float value) const { return Number_Format::General(value, separator_); }
std::string Writer::Number(double value) const { return Number_Format::General(value, separator_); }

Reader::Reader(std::vector<std::string> lines, Number_Reading reading, std::string user_separator)
    : lines_(std::move(lines)), reading_(reading), separator_(std::move(user_separator)) {
  // The first line is kept apart from the reading position, and an empty file leaves it at its
  // default.
  if (!lines_.empty()) first_ = lines_.front();
}

std::optional<std::string> Reader::Next_Line() {
  // Once past the last line every call returns nullopt; last_ holds the line most recently handed
  // out.
  if (next_ >= lines_.size()) return std::nullopt;
  last_ = lines_[next_++];
  return last_;
}

std::optional<double> Reader::Number(std::string_view text) const {
  if (reading_ == Number_Reading::Dot) {
    // These windows read up to the comma that ends the number.
    const auto comma = text.find(',');
    // With no comma, find gives npos and substr keeps the whole text.
    return Number_Format::Parse(text.substr(0, comma), ".");
  }
  // The user mode parses the whole text, so callers pass single fields or lines whose terminating
  // comma is already removed, as Number_Line does.
  return Number_Format::Parse(text, separator_);
}

std::optional<double> Reader::Number_Line() {
  const auto line = Next_Line();
  if (!line) return std::nullopt;
  std::string_view text = *line;
  // The number's terminating comma goes; a line without one is read whole rather
  // than losing its last digit.
  if (!text.empty() && text.back() == ',') text.remove_suffix(1);
  return Number(text);
}

std::optional<std::vector<std::string>> Reader::Field_Line(std::size_t at_least) {
  const auto line = Next_Line();
  if (!line) return std::nullopt;
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    // Splits at every comma: "a,b," gives "a", "b" and "".
    const auto comma = line->find(',', start);
    fields.push_back(line->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Only the empty field after a terminating comma is dropped; a line with no comma keeps its
  // single field, even an empty one, so a blank line counts as one field.
  if (fields.size() > 1 && fields.back().empty()) fields.pop_back();
  if (fields.size() < at_least) return std::nullopt;
  return fields;
}

std::vector<std::string> Split_Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    // A CR LF pair is one break and a lone CR or LF is one each: "a\r\n\r\nb" gives "a", "" and
    // "b". Text that ends in a break yields no empty last line, and empty text yields no lines.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

}  // namespace Plot_File
