// Where the spectra come from: the instrument's traces and plot files; and the
// hand-overs of the panel and the settings read-back.

#include "views/Spectral_Profiles.h"

#include "config/Globals.h"
#include "config/TestSetupForm.h"
#include "views/Number_Format.h"
#include "views/Plot_File_IO.h"
#include "views/Sample_Files.h"
#include "views/Trace_File_Body.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

std::size_t At(int graph) { return graph == 0 ? 0 : 1; }

// Largest and smallest point that is a number; nullopt when none is.
std::optional<std::pair<float, float>> Finite_Extent(std::span<const float> points) {
  float high = -std::numeric_limits<float>::infinity(), low = std::numeric_limits<float>::infinity();
  for (float value : points)
    if (std::isfinite(value)) {
      high = std::max(high, value);
      low = std::min(low, value);
    }
  if (!std::isfinite(high)) return std::nullopt;
  return std::pair{high, low};
}

}  // namespace

void Spectral_Profiles::Put_Peak(int graph, float peak) {
  Plot_Trace& trace = Graphs[At(graph)].Trace;
  const auto slot = static_cast<std::size_t>(std::clamp(trace.History_Index, 0, Ring_Slots - 1));
  trace.History[slot] = peak;
  Peak_Used[At(graph)][slot] = true;
  trace.History_Index = (static_cast<int>(slot) + 1) % Ring_Slots;
}

void Spectral_Profiles::Apply_Arrival_Scaling(Plot_Trace& trace, float max, float min) {
  Apply_Scaling(trace, Spectral_Limits, {max, min});
  if (trace.Mode == Scaling_Mode::Auto) {
    trace.Y_Max = static_cast<float>(Number_Format::Round_Even(trace.Y_Max));
    trace.Y_Min = static_cast<float>(Number_Format::Round_Even(trace.Y_Min));
  }
}

int Spectral_Profiles::Load_GPIB_Data(int graph, const std::vector<float>& values, int count) {
  Gate_Graph_Record& record = Graphs[At(graph)];
  Plot_Trace& trace = record.Trace;
  record.File_Name.clear();
  // One slot stays free for the zero after the last point.
  const std::size_t used = std::min({values.size(), static_cast<std::size_t>(std::max(count, 0)), Plot_Trace::Capacity - 1});
  trace.Store(std::span<const float>(values.data(), used));
  trace.Points[used] = 0.0f;
  trace.X_Span = trace.X_End - trace.X_Start;
  const auto extent = Finite_Extent(trace.Data());
  // A trace without a single number keeps the axis as it was.
  if (extent) {
    Apply_Arrival_Scaling(trace, extent->first, extent->second);
    Put_Peak(graph, extent->first);
  }
  trace.Valid = true;
  return 0;
}

int Spectral_Profiles::Load_CSV(const std::string& path, const std::string& file_name, int graph) {
  Gate_Graph_Record& record = Graphs[At(graph)];
  Plot_File::Trace_Body file;
  const int result = Plot_File::Load(path, Plot_File::Trace_Window::Spectral_Profiles, [&](Plot_File::Reader& reader) {
    return Plot_File::Read_Trace_Body(reader, file, Plot_Trace::Capacity - 1);
  });
  // What was read before a failure replaces the old trace, without a redraw.
  if (result != 0 && file.Points.empty()) return result;
  Plot_Trace& trace = record.Trace;
  trace.Store(file.Points);
  trace.X_Start = static_cast<float>(file.Start / 1000000.0);
  trace.X_End = static_cast<float>(file.End / 1000000.0);
  if (result != 0) return result;
  const Data_Extent extent = Rounded_Extent(trace.Data());
  Apply_Arrival_Scaling(trace, extent.Max, extent.Min);
  Put_Peak(graph, extent.Max);
  trace.Valid = true;
  record.File_Name = file_name;
  return 0;
}

bool Spectral_Profiles::Save_Plot_File(const std::string& path, int graph) const {
  const auto& config = Test_Config;
  const bool wide = config.Std_Index == 3 && config.N_PPDU_Type.rfind("40", 0) == 0;
  const double start = wide ? -65000000.0 : -35000000.0;
  const double span = wide ? 130000000.0 : 70000000.0;
  const auto points = Graphs[At(graph)].Trace.Data();
  const auto n = static_cast<std::int32_t>(points.size());
  const double step = n > 1 ? span / (n - 1) : 0.0;
  const auto body = [&](Plot_File::Writer& writer) {
    writer.Fields({Number_Format::Format(start, "##########")});
    writer.Fields({Number_Format::Format(-start, "##########")});
    writer.Fields({writer.Number(n)});
    for (std::int32_t i = 0; i < n; ++i)
      // Whole hertz: the general form would write the band edges as "6.5E+07".
      writer.Fields({Number_Format::Format(start + i * step, "0"), writer.Number(points[static_cast<std::size_t>(i)])});
  };
  return Plot_File::Save(path, Plot_File::Plot_Kind::Spectral_Profile, body, "Spectral plot file save");
}

// ---- Simulation mode ------------------------------------------------------------

std::string Spectral_Profiles::Sample_Family(int graph) const {
  return std::string(Sample_Files::Dsss_Family() ? "B_" : "G_") + (graph == 1 ? "G1SP" : "G2SP");
}

// Results a sample stands for: each side band's highest point against the highest
// point of the middle third, the carrier against it, and the verdict against it.
void Spectral_Profiles::Simulate_Spectral_Results(int graph) {
  const auto points = Graphs[At(graph)].Trace.Data();
  const double n = static_cast<double>(points.size());
  const auto highest = [&](double low_sixths, double high_sixths) {
    float high = -std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double at = static_cast<double>(i);
      if (at > low_sixths * n / 6 && at < high_sixths * n / 6) high = std::max(high, points[i]);
    }
    return high;
  };
  const float c = highest(0, 1), d = highest(1, 2), ref = highest(2, 4), b = highest(4, 5), a = highest(5, 6);
  // A sample too short to have a point in every sixth has no result there.
  const auto relative = [&](float level) {
    if (!std::isfinite(level - ref)) return std::string("-");
    return Number_Format::General(Number_Format::Round_Even(static_cast<double>(level - ref), 1), App.Decimal_Separator);
  };
  Spectral_Result_Texts& texts = Spectral_Results[graph == 1 ? 0 : 1];
  texts.Segment_Power[3] = relative(d);  // L1
  texts.Segment_Power[2] = relative(c);  // L2
  texts.Segment_Power[4] = relative(b);  // U1
  texts.Segment_Power[5] = relative(a);  // U2
  const auto middle = static_cast<std::size_t>(Number_Format::Round_Even(n / 2));
  if (middle < points.size()) texts.Carrier_Suppression = relative(points[middle]);
  texts.Occupied_Bandwidth = Number_Format::General(16.8, App.Decimal_Separator);
  texts.Mask_Result = std::any_of(points.begin(), points.end(), [ref](float p) { return p > ref; }) ? "FAIL" : "PASS";
}

// ---- The panel's and the read-back's hand-overs -------------------------------------

void Connect_Spectral_To_Panel(Spectral_Profiles& view, TestSetupForm& panel) {
  QObject::connect(&panel, &TestSetupForm::Setup_Spectral_Masks_Requested, &view,
                   [] { Spectral_Masks::Setup_Spectrum_Masks(); });
  QObject::connect(&panel, &TestSetupForm::Replace_Spectral_Mask_Requested, &view,
                   [](int mask, const std::vector<Mask_Point>& points, bool step) {
                     if (mask < 0 || mask >= static_cast<int>(Mask_Entries)) return;
                     Mask_Entry entry;
                     for (const Mask_Point& point : points) {
                       if (entry.Point_Count >= static_cast<std::int32_t>(Mask_Entry::Capacity)) break;
                       entry.Points[static_cast<std::size_t>(entry.Point_Count++)] = {point.Offset_MHz,
                                                                                      point.Level_dBr};
                     }
                     entry.Step = step;
                     Mask_Table[static_cast<std::size_t>(mask)] = entry;
                   });
  QObject::connect(&panel, &TestSetupForm::Redraw_Spectral_Graphs_Requested, &view, &Spectral_Profiles::Redraw_Both);
}
