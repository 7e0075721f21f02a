// The numeric results page: the template's placeholders filled from the results
// of the last cycle.
#include "config/Globals.h"
#include "execution/KR2270CTests.h"
#include "execution/Tx_Format.h"
#include "execution/Tx_Results.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

namespace KR2270CTests {

namespace {

// Names are in Mask_Segment order, so Segment_Names[s] labels the same segment as index s of the
// result arrays.
constexpr const char* Segment_Names[Segment_Count] = {"L4", "L3", "L2", "L1", "U1", "U2", "U3", "U4"};
constexpr const char* Gate1_Colour = "#008000";
constexpr const char* Gate2_Colour = "#800080";
constexpr const char* Fail_Colour = "#FF0000";

void Replace_All(std::string& text, std::string_view from, std::string_view to) {
  // The search restarts after the inserted text, so a replacement that contains the placeholder is
  // not matched again and the loop cannot run forever.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The unit follows only a number ("Inv", "-" and "n/a" stand alone).
std::string With_Unit(const std::string& value, const char* unit) {
  // "Inv" stays "Inv" and gets no unit, whereas Number_Or_Dash turns it into "-".
  return Tx_Format::Is_User_Number(value) ? value + unit : value;
}

std::string Number_Or_Dash(const std::string& value, const char* unit) {
  return Tx_Format::Is_User_Number(value) ? value + unit : "-";
}

// Gate times rounded to 0.1 us, without trailing zeros.
std::string Gate_Time(float pretrigger, float edge) {
  // Pretrigger plus edge is rounded to four decimals of a millisecond. For example, 0.1 plus 0.25
  // gives "0.3500", which trims to "0.35 ms", and 1.0 gives "1.0000", which trims to "1" and shows
  // as "1 ms".
  const double ms = std::round((static_cast<double>(pretrigger) + edge) * 10000.0) / 10000.0;
  std::string text = Tx_Format::Fixed(ms, 4);
  const std::string& separator = App.Decimal_Separator;
  while (!text.empty() && text.back() == '0') text.pop_back();
  // Fixed always prints four decimals, so the zero stripping always stops at the separator, which
  // is then removed when nothing follows it.
  if (text.size() >= separator.size() && text.ends_with(separator)) text.resize(text.size() - separator.size());
  return text + " ms";
}

// For gate 2 with prefix "PS", this gives value names such as "PSG2L4" and colour names such as
// "PS-G2L4COL". The dash keeps a value name from being part of a colour name.
std::vector<std::string> Segment_Placeholders(const char* prefix, int gate, bool colour) {
  std::vector<std::string> names;
  for (const char* segment : Segment_Names)
    names.push_back(colour ? std::string(prefix) + "-G" + std::to_string(gate) + segment + "COL"
                           : std::string(prefix) + "G" + std::to_string(gate) + segment);
  return names;
}

// Results that exist only for data frames.
const std::vector<std::string>& Data_Frame_Placeholders() {
  // These names are blanked for ACK frames before the values are filled in.
  static const std::vector<std::string> names{
      "MINEVMP",   "AVGEVMP",  "MAXEVMP",      "MINEVMdB",     "AVGEVMdB",      "MAXEVMdB",
      "IQOFFOFDM", "IQOFFDSSS", "PHASEERR",    "MAGERR",       "FTOFDMHZ",      "FTOFDMPPM",
      "FTDSSSHZ",  "FTDSSSPPM", "CLKERROFDMHZ", "CLKERRDSSSHZ", "CLKERROFDMPPM", "CLKERRDSSSPPM"};
  return names;
}

// Spectral results an OFDM burst of ACK frames does not give.
std::vector<std::string> Spectral_Placeholders() {
  std::vector<std::string> names;
  for (const char* prefix : {"PS", "FS"})
    for (int gate = 1; gate <= 2; ++gate)
      for (const std::string& name : Segment_Placeholders(prefix, gate, false)) names.push_back(name);
  for (const char* name : {"G1OB", "G2OB", "G1CS", "G2CS", "G1-SFCOL", "G2-SFCOL", "G1SF", "G2SF", "G1SD", "G2SD",
                           "SM-G1PFCOL", "SM-G2PFCOL", "SMG1PF", "SMG2PF"})
    names.push_back(name);
  return names;
}

}  // namespace

// Returns the template with every result shown as "-", except G2SF, which shows "n/a". Colour
// placeholders are left in place.
std::string Blank_Tx_Numeric_Text(const std::string& template_text) {
  std::string page = template_text;
  std::vector<std::string> names{"STARTPWR1", "STOPPWR1", "PEAKPWR1", "AVGPWR1", "CFPWR1", "RISPWR1", "FALLPWR1",
                                 "STARTPWR2", "STOPPWR2", "PEAKPWR2", "AVGPWR2", "CFPWR2", "RISPWR2", "FALLPWR2",
                                 "CCDF1",     "CCDF2"};
  for (const std::string& name : Data_Frame_Placeholders()) names.push_back(name);
  for (const char* name : {"FPFREQ1", "FPMIN1", "FPAVG1", "FPMAX1", "FPFREQ2", "FPMIN2", "FPAVG2", "FPMAX2"})
    names.push_back(name);
  for (const std::string& name : Spectral_Placeholders())
    if (name.find("COL") == std::string::npos && name != "G2SF") names.push_back(name);
  for (const std::string& name : names) Replace_All(page, name, "-");
  Replace_All(page, "G2SF", "n/a");
  return page;
}

std::string Tx_Numeric_Page(const std::string& template_text) {
  const Test_Configuration& c = Test_Config;
  const Tx_Result_Record& r = Tx_Results;
  const Tx_Readout_Record& iq = Tx_Readouts;
  // 802.11a is an OFDM signal like g and n: its results go to the OFDM rows.
  const bool ofdm_std = c.WLAN_Std_Code == "G" || c.WLAN_Std_Code == "N" || c.WLAN_Std_Code == "A";
  const bool data = c.Frame_Type == "Data";
  // Wraps a value so that rows that do not apply to the signal kind show "n/a".
  const auto na_unless = [](bool applies, const std::string& value) { return applies ? value : std::string("n/a"); };

  std::string page = template_text;
  auto put = [&page](std::string_view name, const std::string& value) { Replace_All(page, name, value); };

  // These must run in this order: the first line creates the text that the second one extends to
  // "802.11g/a/n OFDM".
  put("802.11g OFDM", "802.11g/a OFDM");
  put("802.11g/a OFDM", "802.11g/a/n OFDM");
  put("802.11 b/g DSSS", "802.11 b/g/n DSSS");

  // ACK frames carry no payload to analyse.
  if (!data) {
    // Once a placeholder has been replaced with "-", the later puts of the same name find no
    // match, so these rows keep "-" whatever the results hold.
    for (const std::string& name : Data_Frame_Placeholders()) put(name, "-");
    if (!Globals::Is_DSSS_Signal())
      for (const std::string& name : Spectral_Placeholders()) put(name, "-");
  }

  for (int gate = 1; gate <= 2; ++gate) {
    const std::string n = std::to_string(gate);
    const auto g = static_cast<std::size_t>(gate);
    put("STARTPWR" + n, Gate_Time(c.Capture_Pretrigger, gate == 1 ? c.Gate1_Start : c.Gate2_Start));
    put("STOPPWR" + n, Gate_Time(c.Capture_Pretrigger, gate == 1 ? c.Gate1_Stop : c.Gate2_Stop));
    // Peak and average power always get " dBm" appended, even when the text is "Inv".
    put("PEAKPWR" + n, r.Peak_Power[g] + " dBm");
    put("AVGPWR" + n, r.Avg_Power[g] + " dBm");
    put("CFPWR" + n, na_unless(ofdm_std, With_Unit(r.Crest_Factor[g], " dB")));
    put("RISPWR" + n, With_Unit(r.Rise_Time[g], " us"));
    put("FALLPWR" + n, With_Unit(r.Fall_Time[g], " us"));
    // An empty deviation, which is what a cycle that did not decode PD leaves, shows "n/a" rather
    // than a bare unit.
    const std::string ccdf = r.CCDF_Power_Deviation[g].empty() ? "n/a" : r.CCDF_Power_Deviation[g];
    put("CCDF" + n, na_unless(ofdm_std, With_Unit(ccdf, " dB")));
  }

  put("MINEVMP", With_Unit(r.EVM_Min_Pct, " %"));
  put("AVGEVMP", With_Unit(r.EVM_Avg_Pct, " %"));
  put("MAXEVMP", With_Unit(r.EVM_Max_Pct, " %"));
  put("MINEVMdB", With_Unit(r.EVM_Min_dB, " dB"));
  put("AVGEVMdB", With_Unit(r.EVM_Avg_dB, " dB"));
  put("MAXEVMdB", With_Unit(r.EVM_Max_dB, " dB"));
  put("CLKERROFDMHZ", na_unless(ofdm_std, With_Unit(iq.txtClockHz, " Hz")));
  put("CLKERROFDMPPM", na_unless(ofdm_std, With_Unit(iq.txtClockppm, " ppm")));
  put("CLKERRDSSSHZ", na_unless(!ofdm_std, With_Unit(iq.txtClockHz, " Hz")));
  put("CLKERRDSSSPPM", na_unless(!ofdm_std, With_Unit(iq.txtClockppm, " ppm")));
  put("PHASEERR", na_unless(!ofdm_std, With_Unit(iq.txtPhaseError, " \u00B0")));
  put("MAGERR", na_unless(!ofdm_std, With_Unit(iq.txtMag_Error, " %")));
  put("IQOFFOFDM", na_unless(ofdm_std, With_Unit(iq.txtIQOffset, " dB")));
  put("IQOFFDSSS", na_unless(!ofdm_std, With_Unit(iq.txtIQOffset, " dB")));
  put("FTOFDMHZ", na_unless(ofdm_std, With_Unit(iq.txtFreqOffset, " kHz")));
  put("FTOFDMPPM", na_unless(ofdm_std, With_Unit(iq.txtPPM, " ppm")));
  put("FTDSSSHZ", na_unless(!ofdm_std, With_Unit(iq.txtFreqOffset, " kHz")));
  put("FTDSSSPPM", na_unless(!ofdm_std, With_Unit(iq.txtPPM, " ppm")));

  for (int gate = 1; gate <= 2; ++gate) {
    const char* colour = gate == 1 ? Gate1_Colour : Gate2_Colour;
    for (const char* prefix : {"PS", "FS"})
      for (const std::string& name : Segment_Placeholders(prefix, gate, true)) put(name, colour);
  }
  for (int gate = 1; gate <= 2; ++gate)
    for (int s = 0; s < Segment_Count; ++s) {
      const std::string name = std::string("G") + std::to_string(gate) + Segment_Names[s];
      // Segment texts are inserted as stored, without a unit.
      put("PS" + name, r.Segment_Power[static_cast<std::size_t>(gate)][static_cast<std::size_t>(s)]);
      put("FS" + name, r.Segment_Freq[static_cast<std::size_t>(gate)][static_cast<std::size_t>(s)]);
    }

  // Anything that is not a number, including "Inv" and an empty text, shows "-".
  put("G1OB", Number_Or_Dash(r.Occupied_Bandwidth[1], " MHz"));
  put("G2OB", Number_Or_Dash(r.Occupied_Bandwidth[2], " MHz"));
  put("G1CS", Number_Or_Dash(r.Carrier_Suppression[1], " dB"));
  put("G2CS", Number_Or_Dash(r.Carrier_Suppression[2], " dB"));
  // A verdict of "n/a", or one left empty, counts as failing and gets the fail colour.
  const bool flatness_pass = Tx_Format::Upper(iq.Flatness_Verdict) == "PASS";
  put("G1-SFCOL", flatness_pass ? Gate1_Colour : Fail_Colour);
  put("G2-SFCOL", flatness_pass ? Gate2_Colour : Fail_Colour);
  put("G1SF", na_unless(ofdm_std, iq.Flatness_Verdict));
  // The flatness verdict has only one result, which goes to gate 1.
  put("G2SF", "n/a");
  put("G1SD", Number_Or_Dash(r.PSD[1], " dBm/MHz"));
  put("G2SD", Number_Or_Dash(r.PSD[2], " dBm/MHz"));
  // The comparison ignores case, so any spelling of "pass" gets the gate colour, while "Inv" gets
  // the fail colour.
  put("SM-G1PFCOL", Tx_Format::Upper(r.Mask_Result[1]) == "PASS" ? Gate1_Colour : Fail_Colour);
  put("SM-G2PFCOL", Tx_Format::Upper(r.Mask_Result[2]) == "PASS" ? Gate2_Colour : Fail_Colour);
  put("SMG1PF", r.Mask_Result[1]);
  put("SMG2PF", r.Mask_Result[2]);
  return page;
}

}  // namespace KR2270CTests
