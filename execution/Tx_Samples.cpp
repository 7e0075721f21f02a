// Simulation mode samples of the transmitter results: EVM numbers and flatness,
// each family cycling through five numbered files in the program folder.
#include "config/Globals.h"
#include "execution/KR2270CTests.h"
#include "execution/Tx_Format.h"
#include "execution/Tx_Results.h"
#include "execution/Tx_Internal.h"
#include "link/Misc.h"
#include "link/Trace_Tables.h"
#include "link/Ui_Services.h"
#include "views/Sample_Files.h"

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

namespace KR2270CTests {

namespace {

// Flatness rows go to trace indexes 7 to 59. Under the fail-count layout of sub-carrier plus 33,
// these are sub-carriers -26 to 26.
constexpr int Flatness_First_Index = 7, Flatness_Rows = 53;

// The next sample of a family, remembered as the family's last one.
std::string Next_Sample(std::string& last, const char* family) {
  // The helper picks the file after the last one loaded and stores its path, so each call moves
  // the family one file further.
  last = Sample_Files::Next(last, family, ".csv");
  return last;
}

void Report_Wrong_Kind(const char* text) {
  Ui().Message_Box(text, "Load CSV File", Msg_Buttons::Ok, Msg_Icon::Warning);
}

std::string Before_Comma(const std::string& line) { return line.substr(0, line.find(',')); }

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> items;
  std::stringstream stream(line);
  for (std::string item; std::getline(stream, item, ',');) items.push_back(item);
  return items;
}

bool Read_Line(std::istream& file, std::string& line) {
  if (!std::getline(file, line)) return false;
  // The file is opened in binary mode, so a line ending in CR LF keeps its CR until this line
  // removes it.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

double Uniform() {
  // The generator is seeded once per process from std::random_device, so runs do not repeat.
  static std::mt19937 generator{std::random_device{}()};
  return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

// The samples are whole thousandths, which a float holds closely enough that its
// shortest text is the sample's own.
std::string Shortest(double value) { return Globals::User_Number_Text(static_cast<float>(value)); }

// The percent value is converted to decibels as 20·log10(percent/100). For example, 5 % gives
// -26.02 dB.
std::string Evm_dB(double percent) { return Tx_Format::Fixed(20.0 * Misc::Safe_Log10(percent / 100.0), 2); }

}  // namespace

void Load_Fake_EVM_Results() {
  std::ifstream file(Next_Sample(Tx_Cycle.Last_Fake_EVM_File, "G_EVMRes"), std::ios::binary);
  std::string line;
  // A missing or empty file does nothing and leaves the last readouts as they stand.
  if (!file || !Read_Line(file, line)) return;
  if (line.find("EVM_RESULTS") == std::string::npos) {
    Report_Wrong_Kind("This is not an EVM Results data file");
    return;
  }
  auto& r = Tx_Readouts;
  // The random readouts are in steps of 0.001: IQ offset from -55 to -54, phase error from -1 to
  // 1, and magnitude error from 0 to 2.
  r.txtIQOffset = Shortest(std::floor(Uniform() * 1000) * 0.001 - 55);
  r.txtPhaseError = Shortest(std::floor(Uniform() * 2000) * 0.001 - 1);
  r.txtMag_Error = Shortest(std::floor(Uniform() * 2000) * 0.001);
  const double clock_hz = std::floor(Uniform() * 2000) * 0.001 - 1;
  r.txtClockHz = Tx_Format::Fixed(clock_hz, 2);
  // ppm is the clock error rounded to 0.01 Hz and then divided by 20. For example, 0.837 Hz rounds
  // to 0.84, which gives 0.04.
  r.txtClockppm = Tx_Format::Fixed(std::round(clock_hz * 100) / 100 / 20, 2);

  std::array<std::string*, 3> percent{&r.txtEvmAvg[0], &r.txtEvmMax[0], &r.txtEvmMin[0]};
  std::array<std::string*, 3> decibel{&r.txtEvmAvg[1], &r.txtEvmMax[1], &r.txtEvmMin[1]};
  std::array<std::string*, 3> percent_copy{&Tx_Results.EVM_Avg_Pct, &Tx_Results.EVM_Max_Pct, &Tx_Results.EVM_Min_Pct};
  std::array<std::string*, 3> decibel_copy{&Tx_Results.EVM_Avg_dB, &Tx_Results.EVM_Max_dB, &Tx_Results.EVM_Min_dB};
  for (std::size_t k = 0; k < 3; ++k) {
    // The next three lines are average, maximum and minimum, read from the first column. A short
    // file stops here without publishing, so the readouts already written stay but no window is
    // told about them.
    if (!Read_Line(file, line) || line.find(',') == std::string::npos) return;
    // The text is put into wire form before it is parsed, so a sample saved with the user's
    // separator still reads.
    const std::string value = Globals::To_Wire_Decimal(Before_Comma(line));
    *percent[k] = *percent_copy[k] = Globals::To_User_Decimal(value);
    *decibel[k] = *decibel_copy[k] = Evm_dB(Tx_Format::Wire_Number(value).value_or(0.0));
  }
  if (!Read_Line(file, line) || line.find(',') == std::string::npos) return;
  const std::string offset = Globals::To_Wire_Decimal(Before_Comma(line));
  r.txtFreqOffset = Globals::To_User_Decimal(offset);
  // The ppm readout is the frequency offset divided by 2.442. An offset that does not parse counts
  // as 0.
  r.txtPPM = Tx_Format::Fixed(Tx_Format::Wire_Number(offset).value_or(0.0) / 2.442, 2);
  Publish(Readouts_Result());
}

void Load_Fake_Flatness() {
  std::ifstream file(Next_Sample(Tx_Cycle.Last_Fake_Flatness_File, "G_Flat"), std::ios::binary);
  std::string line;
  if (!file || !Read_Line(file, line)) return;
  if (line.find("SPECTRAL_FLATNESS_DATA") == std::string::npos) {
    Report_Wrong_Kind("This is not a Spectral Flatness Results data file");
    return;
  }
  std::array<float, 3> limits{};
  // Three limit lines follow, each with its value in the second column. A line without a number
  // there ends the load before any trace is touched.
  for (float& limit : limits) {
    if (!Read_Line(file, line)) return;
    const auto items = Split(line);
    const auto value = items.size() > 1 ? Tx_Format::Wire_Number(items[1]) : std::nullopt;
    if (!value) return;
    limit = static_cast<float>(*value);
  }
  // Blank lines and the verdict, up to the column headings.
  do {
    // rfind with position 0 tests whether the line starts with "Channel,". A file that has no such
    // line ends without changes.
    if (!Read_Line(file, line)) return;
  } while (line.rfind("Channel,", 0) != 0);

  auto& t = Ofdm_Traces;
  const std::size_t size = Flatness_First_Index + Flatness_Rows;
  for (auto* trace : {&t.Flatness_Mean, &t.Flatness_High, &t.Flatness_Low})
    if (trace->size() < size) trace->resize(size);
  for (int row = 0; row < Flatness_Rows; ++row) {
    if (!Read_Line(file, line)) return;
    const auto items = Split(line);
    if (items.size() < 6) return;
    const auto j = static_cast<std::size_t>(Flatness_First_Index + row);
    t.Flatness_Mean[j] = static_cast<float>(Tx_Format::Wire_Number(items[1]).value_or(0.0));
    t.Flatness_High[j] = static_cast<float>(Tx_Format::Wire_Number(items[2]).value_or(0.0));
    t.Flatness_Low[j] = static_cast<float>(Tx_Format::Wire_Number(items[3]).value_or(0.0));
    // Columns 1 to 3 hold mean, high and low, and column 5 holds the fail count. A cell that does
    // not parse becomes 0.
    Tx_Cycle.Flatness_Fail_Count[j] = static_cast<std::int32_t>(std::lround(Tx_Format::Wire_Number(items[5]).value_or(0.0)));
  }
  // Limits are stored, and the flatness window redrawn, only after all 53 rows have been read. A
  // shorter file leaves the traces partly overwritten with neither of these done.
  Test_Config.Flatness_Limits = limits;
  Tx_Cycle_Result loaded = Redraw_Result({Window_Type::Flatness});
  loaded.Flatness_Fail_Count = Tx_Cycle.Flatness_Fail_Count;
  Publish(loaded);
}

}  // namespace KR2270CTests
