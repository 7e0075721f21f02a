// The spectral flatness plot file: the signal type on line 1, the three limits,
// the verdict, then one row per drawn sub-carrier.

#include "views/Flatness.h"

#include "config/Globals.h"
#include "link/Wire_Format.h"
#include "views/Ofdm_Layout.h"
#include "views/Plot_File_IO.h"

#include <cmath>

namespace {

constexpr const char* Row_Header = "Channel,Average,Maximum,Minimum,Failed,Failed Number";
constexpr const char* Limit_Names[] = {"Upper Limit,", "Lower Side Limit,", "Lower Center Limit,"};

// Line 1 names the signal type in its third character from the end: "...(Sig Type: 2),".
std::int16_t File_Signal_Type(const std::string& first_line) {
  if (first_line.find("Sig Type") == std::string::npos || first_line.size() < 3) return 0;
  const char digit = first_line[first_line.size() - 3];
  // Only the three layouts exist; any other digit is not a type this window can draw.
  return digit >= '0' && digit <= '2' ? static_cast<std::int16_t>(digit - '0') : 0;
}

Flatness_Verdict File_Verdict(const std::string& line) {
  const std::string text = line.substr(0, line.find(','));
  return {text, text == "PASS" ? "#008000" : "#FF0000", !text.empty()};
}

}  // namespace

bool frmFlatness::Save_Plot_File(const std::string& path) const {
  const std::int16_t type = Shown_Signal_Type();
  const Globals::Flatness_Layout& row = Flatness_Row(type);
  const auto body = [&](Plot_File::Writer& writer) {
    for (std::size_t i = 0; i < 3; ++i) writer.Line(Limit_Names[i] + writer.Number(Test_Config.Flatness_Limits[i]));
    writer.Line("");
    writer.Line(verdict_.Text + ",");
    writer.Line("");
    writer.Line(Row_Header);
    const Ofdm_Trace_Tables& t = Ofdm_Traces;
    for (int j = row.First_Drawn_Bin + 1; j <= row.Last_Drawn_Bin - 1; ++j) {
      const int sub_carrier = Sub_Carrier_Of(j, row.FFT_Size);
      const int slot = sub_carrier + 33;
      const std::int32_t failures =
          slot >= 1 && slot < Flatness_Fail_Size ? fail_counts_[static_cast<std::size_t>(slot)] : 0;
      const auto number = [&](const std::vector<float>& table) {
        const float value = At(table, j);
        return writer.Number(std::isnan(value) ? 0.0f : value);
      };
      writer.Line(std::to_string(sub_carrier) + "," + number(t.Flatness_Mean) + "," + number(t.Flatness_High) + "," +
                  number(t.Flatness_Low) + "," + (failures > 0 ? "TRUE" : "FALSE") + "," + std::to_string(failures));
    }
  };
  return Plot_File::Save(path, Plot_File::Plot_Kind::Spectral_Flatness, body, "Spectral flatness plot file save",
                         Plot_File::Flatness_Keyword(std::to_string(type)));
}

bool frmFlatness::Load_Data(const std::string& path) {
  std::int16_t type = 0;
  std::array<float, 3> limits{};
  Flatness_Verdict verdict;
  std::array<std::int32_t, Flatness_Fail_Size> counts{};
  const auto body = [&](Plot_File::Reader& reader) {
    type = File_Signal_Type(reader.First_Line());
    const int fft = Flatness_Row(type).FFT_Size;
    for (float& limit : limits) {
      const auto fields = reader.Field_Line(2);
      const auto value = fields ? reader.Number((*fields)[1]) : std::nullopt;
      if (!value) return false;
      limit = static_cast<float>(*value);
    }
    const auto blank = reader.Next_Line();
    const auto verdict_line = reader.Next_Line();
    if (!blank || !verdict_line || !reader.Next_Line() || !reader.Next_Line()) return false;
    verdict = File_Verdict(*verdict_line);
    Ofdm_Trace_Tables& t = Ofdm_Traces;
    while (const auto line = reader.Next_Line()) {
      if (line->empty()) continue;
      const auto fields = Wire::Split(*line, ',');
      if (fields.size() < 6) return false;
      const auto sub_carrier = reader.Number(fields[0]);
      const auto mean = reader.Number(fields[1]), high = reader.Number(fields[2]), low = reader.Number(fields[3]);
      const auto failures = reader.Number(fields[5]);
      if (!sub_carrier || !mean || !high || !low || !failures) return false;
      const int k = static_cast<int>(std::lround(*sub_carrier));
      const int j = Array_Index(k, fft);
      // A row outside the layout of the file's own signal type is not ours.
      if (j < 1 || j > fft) return false;
      Put(t.Flatness_Mean, j, static_cast<float>(*mean));
      Put(t.Flatness_High, j, static_cast<float>(*high));
      Put(t.Flatness_Low, j, static_cast<float>(*low));
      const int slot = k + 33;
      if (slot >= 1 && slot < Flatness_Fail_Size)
        counts[static_cast<std::size_t>(slot)] = static_cast<std::int32_t>(std::lround(*failures));
    }
    return true;
  };
  if (Plot_File::Load_Own(path, Plot_File::Plot_Kind::Spectral_Flatness, body) != 0) return false;
  emit Limits_Loaded(limits);
  std::copy(counts.begin(), counts.end(), fail_counts_.begin());
  // The file is drawn in its own layout until the instrument's next data, whatever
  // the configuration says; the other views go on with the configuration's.
  file_signal_type_ = type;
  Ofdm_Views.Signal_Type = type;
  redraw_graph();
  Set_Verdict(verdict);
  GetSigType();
  return true;
}
