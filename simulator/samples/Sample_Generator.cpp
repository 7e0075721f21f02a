// Writes the sample files simulation mode shows, from the simulator's signal model,
// in the formats the result windows load. Every family is a row of Families: its
// files, and how one numbered file is made. The build runs it with the output
// folder:
//
//   KR2270xSampleGenerator <folder>
//
// The model is seeded, so the same program always writes the same bytes.

#include "simulator/model/Signal_Model.h"
#include "views/CCDF_Profiles.h"
#include "views/Number_Format.h"
#include "views/Plot_File.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Signal_Model::Signal_Setup;

// Sample files carry "." as decimal separator, whatever the build machine's locale.
constexpr const char* File_Separator = ".";

// Five variants of a standard's burst: a little hotter or cooler, a little longer or
// shorter, and its own noise, so successive simulated cycles visibly differ.
Signal_Setup Variant(char standard, int number) {
  Signal_Setup setup = Signal_Model::Setup_For_Standard(standard);
  static constexpr double Power_Offset_Db[] = {0.0, -1.5, 1.0, -3.0, 2.0};
  static constexpr double Length_Scale[] = {1.0, 0.9, 1.1, 0.8, 1.05};
  const auto index = static_cast<std::size_t>(number - 1);
  setup.burst_power_dbm += Power_Offset_Db[index];
  setup.burst_length_ms *= Length_Scale[index];
  setup.noise_floor_dbm -= static_cast<double>(number);
  setup.seed = 2270u + 97u * static_cast<std::uint32_t>(number) + static_cast<std::uint32_t>(standard);
  return setup;
}

// The power profile plot file: view start and end, point count, then time and power
// per point, the points spaced by span / (n - 1) in single precision.
std::string Power_Profile_File(char standard, int number) {
  const Signal_Setup setup = Variant(standard, number);
  const std::vector<float> profile = Signal_Model::Power_Profile(setup, Signal_Model::Statistic::Mean);
  Plot_File::Writer writer(File_Separator);
  writer.Line(Plot_File::Keyword_Of(Plot_File::Plot_Kind::Power_Profile).Line);
  const auto start = static_cast<float>(setup.capture_start_ms);
  const auto end = static_cast<float>(setup.capture_start_ms + setup.capture_width_ms);
  const auto n = static_cast<std::int32_t>(profile.size());
  writer.Fields({writer.Number(start)});
  writer.Fields({writer.Number(end)});
  writer.Fields({writer.Number(n)});
  const float step = (end - start) / static_cast<float>(n - 1);
  for (std::int32_t i = 0; i < n; ++i)
    writer.Fields({writer.Number(start + static_cast<float>(i) * step),
                   writer.Number(profile[static_cast<std::size_t>(i)])});
  return writer.Text();
}

// ---- Bodies of the other windows' plot files ----------------------------------

// Trace windows: start, end and count lines, then "x,value," per point.
template <typename X_Text>
std::string Trace_File(Plot_File::Plot_Kind kind, const std::string& start, const std::string& end,
                       const std::vector<float>& values, X_Text x_text) {
  Plot_File::Writer writer(File_Separator);
  writer.Line(Plot_File::Keyword_Of(kind).Line);
  writer.Fields({start});
  writer.Fields({end});
  const auto n = static_cast<std::int32_t>(values.size());
  writer.Fields({writer.Number(n)});
  for (std::int32_t i = 0; i < n; ++i) writer.Fields({x_text(i, n), writer.Number(values[static_cast<std::size_t>(i)])});
  return writer.Text();
}

// The spectrum of a gate over +-35 MHz, x in whole hertz.
std::string Spectral_File(char standard, int gate, int number) {
  const std::vector<float> spectrum = Signal_Model::Spectrum(Variant(standard, number), gate);
  constexpr double Start_Hz = -35000000.0, Span_Hz = 70000000.0;
  const double step = Span_Hz / static_cast<double>(spectrum.size() - 1);
  return Trace_File(Plot_File::Plot_Kind::Spectral_Profile, Number_Format::Format(Start_Hz, "##########"),
                    Number_Format::Format(-Start_Hz, "##########"), spectrum, [&](std::int32_t i, std::int32_t) {
                      return Number_Format::Format(Start_Hz + i * step, "0");
                    });
}

std::string Ccdf_File(int gate, int number) {
  const std::vector<float> ccdf = Signal_Model::Ccdf(Variant('G', number), gate);
  return Trace_File(Plot_File::Plot_Kind::CCDF_Profile, "0", "12", ccdf, [](std::int32_t i, std::int32_t n) {
    return Number_Format::General(CCDF_File_X(i, n), File_Separator);
  });
}

// Mean, maximum and minimum as the EVM windows keep them, one row per position.
struct Statistics {
  std::vector<float> Mean, High, Low;
};

template <typename Trace>
Statistics Statistics_Of(const Signal_Setup& setup, Trace trace) {
  using Signal_Model::Statistic;
  return {trace(setup, Statistic::Mean), trace(setup, Statistic::High), trace(setup, Statistic::Low)};
}

void Statistic_Rows(Plot_File::Writer& writer, const Statistics& rows) {
  for (std::size_t k = 0; k < rows.Mean.size(); ++k)
    writer.Fields({writer.Number(rows.Mean[k]), writer.Number(rows.High[k]), writer.Number(rows.Low[k])});
}

// One row per FFT bin, array index 1 first.
std::string Evm_Chan_File(int number) {
  Plot_File::Writer writer(File_Separator);
  writer.Line(Plot_File::Keyword_Of(Plot_File::Plot_Kind::EVM_Chan).Line);
  Statistic_Rows(writer, Statistics_Of(Variant('G', number), Signal_Model::Evm_Per_Carrier));
  return writer.Text();
}

std::string Evm_Time_File(int number) {
  const Statistics rows = Statistics_Of(Variant('G', number), Signal_Model::Evm_Per_Symbol);
  Plot_File::Writer writer(File_Separator);
  writer.Line(Plot_File::Keyword_Of(Plot_File::Plot_Kind::EVM_Time).Line);
  writer.Fields({writer.Number(static_cast<std::int32_t>(rows.Mean.size()))});
  Statistic_Rows(writer, rows);
  return writer.Text();
}

// The packet's EVM numbers and a carrier offset in kHz, each line "value,".
std::string Evm_Results_File(int number) {
  const Statistics symbols = Statistics_Of(Variant('G', number), Signal_Model::Evm_Per_Symbol);
  double sum = 0;
  for (float value : symbols.Mean) sum += value;
  const double average = sum / static_cast<double>(symbols.Mean.size());
  static constexpr double Offset_kHz[] = {12.5, -8.31, 24.42, 3.07, -15.68};
  Plot_File::Writer writer(File_Separator);
  writer.Line("EVM_RESULTS,");
  for (double value : {average, static_cast<double>(*std::ranges::max_element(symbols.High)),
                       static_cast<double>(*std::ranges::min_element(symbols.Low)),
                       Offset_kHz[static_cast<std::size_t>(number - 1)]})
    writer.Fields({Number_Format::Format(value, "0.00")});
  return writer.Text();
}

// Rows for array indexes 7 .. 59 (sub-carriers -26 .. 26) of a legacy OFDM burst,
// each failing sub-carrier counted once against the default limits.
std::string Flatness_File(int number) {
  const Statistics bins = Statistics_Of(Variant('G', number), Signal_Model::Flatness);
  constexpr float Upper = 2.0f, Lower_Side = -4.0f, Lower_Centre = -2.0f;
  std::vector<std::string> rows;
  bool failed = false;
  Plot_File::Writer numbers(File_Separator);
  for (int j = 7; j <= 59; ++j) {
    const int sub_carrier = j - 33;
    const auto k = static_cast<std::size_t>(j - 1);
    const float lower = std::abs(sub_carrier) <= 16 ? Lower_Centre : Lower_Side;
    const bool fails = sub_carrier != 0 && (bins.Mean[k] > Upper || bins.Mean[k] < lower);
    failed = failed || fails;
    rows.push_back(std::to_string(sub_carrier) + "," + numbers.Number(bins.Mean[k]) + "," +
                   numbers.Number(bins.High[k]) + "," + numbers.Number(bins.Low[k]) + "," +
                   (fails ? "TRUE,1" : "FALSE,0"));
  }
  Plot_File::Writer writer(File_Separator);
  writer.Line(Plot_File::Flatness_Keyword("0"));
  writer.Line("Upper Limit," + writer.Number(Upper));
  writer.Line("Lower Side Limit," + writer.Number(Lower_Side));
  writer.Line("Lower Center Limit," + writer.Number(Lower_Centre));
  writer.Line("");
  writer.Line(failed ? "FAIL," : "PASS,");
  writer.Line("");
  writer.Line("Channel,Average,Maximum,Minimum,Failed,Failed Number");
  for (const std::string& row : rows) writer.Line(row);
  return writer.Text();
}

// The points to a tenth of a thousandth, which keeps the files small and the
// scatter around the ideal points intact.
std::string Constellation_File(char standard, int number) {
  const std::vector<float> iq = Signal_Model::Constellation(Variant(standard, number));
  Plot_File::Writer writer(File_Separator);
  writer.Line(Plot_File::Keyword_Of(Plot_File::Plot_Kind::IQ_Constellation).Line);
  writer.Fields({writer.Number(static_cast<std::int32_t>(iq.size() / 2))});
  const auto rounded = [&writer](float value) {
    return writer.Number(static_cast<float>(std::round(static_cast<double>(value) * 10000.0) / 10000.0));
  };
  for (std::size_t k = 0; k + 1 < iq.size(); k += 2) writer.Fields({rounded(iq[k]), rounded(iq[k + 1])});
  return writer.Text();
}

struct Family {
  std::string Prefix;     // file name before the number
  std::string Extension;  // as the loader spells it
  std::function<std::string(int number)> Make;
};

const std::vector<Family>& Families() {
  static const std::vector<Family> families = {
      {"B_PP", ".CSV", [](int number) { return Power_Profile_File('B', number); }},
      {"G_PP", ".CSV", [](int number) { return Power_Profile_File('G', number); }},
      {"B_G1SP", ".csv", [](int number) { return Spectral_File('B', 1, number); }},
      {"B_G2SP", ".csv", [](int number) { return Spectral_File('B', 2, number); }},
      {"G_G1SP", ".csv", [](int number) { return Spectral_File('G', 1, number); }},
      {"G_G2SP", ".csv", [](int number) { return Spectral_File('G', 2, number); }},
      {"G_G1CCDF", ".csv", [](int number) { return Ccdf_File(1, number); }},
      {"G_G2CCDF", ".csv", [](int number) { return Ccdf_File(2, number); }},
      {"G_EVMChan", ".csv", Evm_Chan_File},
      {"G_EVMTime", ".csv", Evm_Time_File},
      {"G_EVMRes", ".csv", Evm_Results_File},
      {"G_Flat", ".csv", Flatness_File},
      {"G_EVMConst", ".csv", [](int number) { return Constellation_File('G', number); }},
      {"b_EVMConst", ".csv", [](int number) { return Constellation_File('B', number); }},
  };
  return families;
}

constexpr int Files_Per_Family = 5;

bool Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <output folder>\n";
    return 2;
  }
  const std::string folder = argv[1];
  for (const Family& family : Families()) {
    for (int number = 1; number <= Files_Per_Family; ++number) {
      char digits[3];
      std::snprintf(digits, sizeof digits, "%02d", number);
      const std::string path = folder + "/" + family.Prefix + digits + family.Extension;
      if (!Write(path, family.Make(number))) {
        std::cerr << "cannot write " << path << "\n";
        return 1;
      }
    }
  }
  return 0;
}
