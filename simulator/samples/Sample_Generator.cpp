// Writes the sample files simulation mode shows, from the simulator's signal model,
// in the formats the result windows load. Every family is a row of Families: its
// files, and how one numbered file is made. Run it with the output folder:
//
//   KR2270xSampleGenerator resources/files
//
// The model is seeded, so the same program always writes the same bytes.

#include "simulator/model/Signal_Model.h"
#include "views/Plot_File.h"

#include <cstdio>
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

struct Family {
  std::string Prefix;     // file name before the number
  std::string Extension;  // as the loader spells it
  std::function<std::string(int number)> Make;
};

// Spectral, CCDF, EVM, constellation and flatness samples join as further rows.
const std::vector<Family>& Families() {
  static const std::vector<Family> families = {
      {"B_PP", ".CSV", [](int number) { return Power_Profile_File('B', number); }},
      {"G_PP", ".CSV", [](int number) { return Power_Profile_File('G', number); }},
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
