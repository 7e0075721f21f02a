// Where the profile comes from: the instrument's traces, plot files, and the
// sample files of simulation mode.

#include "views/PowProfile.h"

#include "config/Globals.h"
#include "link/Ui_Services.h"
#include "views/Graph_Menus.h"
#include "views/Plot_File_IO.h"
#include "views/PowProfile_Graph.h"
#include "views/Sample_Files.h"
#include "views/Trace_File_Body.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The caption of a profile with no file behind it; PP_Load_CSV appends " (name)" to it and
// Reset_Plot_Data returns to it.
constexpr const char* Caption = "  Power Profile";

}  // namespace

// Both traces share trace 0's y limits, so each arrival of trace `trace` adjusts those. Default
// re-applies Power_Profile_Limits to the new extent. Auto does the same for a single mean trace,
// but in a max/min band each arrival moves only its own side. Manual keeps the limits the user
// set.
void PowProfile::Apply_Arrival_Scaling(int trace) {
  Plot_Trace& top = Traces[0];
  // The extent is taken from the arriving trace, which is not always trace 0.
  const Data_Extent extent = Rounded_Extent(Traces[static_cast<std::size_t>(trace)].Data());
  switch (top.Mode) {
    case Scaling_Mode::Default: Apply_Scaling(top, Power_Profile_Limits, extent); break;
    case Scaling_Mode::Auto:
      if (!Test_Config.PP_Max_Min) {
        Apply_Scaling(top, Power_Profile_Limits, extent);
      } else if (trace == 0) {
        // The band's top follows the maximum trace and its bottom the minimum trace.
        top.Y_Max = Auto_Top(top.Y_Max, extent.Max);
      } else {
        top.Y_Min = Auto_Bottom(top.Y_Min, extent.Min);
      }
      break;
    case Scaling_Mode::Manual: break;
  }
}

// Always returns 0; a trace index other than 0 or 1 stores nothing.
int PowProfile::PP_Load_GPIB_Data(int trace, const std::vector<float>& values, int count) {
  if (trace != 0 && trace != 1) return 0;
  Plot_Trace& target = Traces[static_cast<std::size_t>(trace)];
  // The count is clamped to 0..values.size(): a negative count stores no points, and a count of
  // 500 with 401 values stores 401.
  const std::size_t used = std::min(values.size(), static_cast<std::size_t>(std::max(count, 0)));
  target.Store(std::span<const float>(values.data(), used));
  // The span comes from the panel's view window (0 to 2 ms gives 2), which the time and pixel
  // conversions then use.
  target.X_Span = Test_Config.Profile_View_End - Test_Config.Profile_View_Start;
  // An instrument trace is shown under the panel's pre-trigger, so a plot file's own pre-trigger
  // is dropped.
  file_pretrigger_.reset();
  Apply_Arrival_Scaling(trace);
  target.Valid = true;
  return 0;
}

void PowProfile::Reset_Plot_Data() {
  // The minimum trace goes too: a band must never pair a new maximum with an old minimum.
  Traces[0].Valid = false;
  Traces[1].Valid = false;
  file_pretrigger_.reset();
  Set_Caption(Caption);
}

// The reader keeps at most Plot_Trace::Capacity points. The window signal goes out as soon as the
// header is read, so the axis follows the file even when its body then fails.
int PowProfile::PP_Load_CSV(const std::string& path, const std::string& file_name) {
  Plot_File::Trace_Body file;
  const int result = Plot_File::Load(path, Plot_File::Trace_Window::PowProfile, [&](Plot_File::Reader& reader) {
    const bool read = Plot_File::Read_Trace_Body(reader, file, Plot_Trace::Capacity);
    if (file.Header_Read) emit Profile_Window_Loaded(static_cast<float>(file.Start), static_cast<float>(file.End));
    return read;
  });
  // What was read before a failure replaces the old trace, without a redraw.
  if (result != 0 && file.Points.empty()) return result;
  Plot_Trace& trace = Traces[0];
  trace.Store(file.Points);
  trace.X_Span = static_cast<float>(file.End) - static_cast<float>(file.Start);
  // The file's own pre-trigger is its start less the configured profile start: a file starting at
  // -0.2 ms with Profile_Start 0 shows every offset 0.2 ms earlier.
  file_pretrigger_ = static_cast<float>(file.Start) - Test_Config.Profile_Start;
  // A partial read ends here, with the points stored but neither scaled, marked valid nor named in
  // the caption.
  if (result != 0) return result;
  Traces[1].Valid = false;  // the file holds one trace
  Apply_Scaling(trace, Power_Profile_Limits, Rounded_Extent(trace.Data()));
  // The menu's tick follows the trace's scaling mode, except in Manual.
  if (trace.Mode != Scaling_Mode::Manual) Check_Scaling_Entry(MenuPP_, static_cast<int>(trace.Mode));
  trace.Valid = true;
  std::string caption = Caption;
  // Sample files pass an empty name and keep the plain caption.
  if (!file_name.empty()) caption.append(" (").append(file_name).append(")");
  Set_Caption(caption);
  return 0;
}

// Only trace 0 is written: the view window's start, its end and the point count, then one
// time/value pair per point. The times are rebuilt from the panel's view window, not taken from
// the trace's own span.
bool PowProfile::Save_Plot_File(const std::string& path) const {
  const Plot_Trace& trace = Traces[0];
  const float start = Test_Config.Profile_View_Start, end = Test_Config.Profile_View_End;
  const auto points = trace.Data();
  const auto n = static_cast<std::int32_t>(points.size());
  const auto body = [&](Plot_File::Writer& writer) {
    writer.Fields({writer.Number(start)});
    writer.Fields({writer.Number(end)});
    writer.Fields({writer.Number(n)});
    // Stored files space the points by span / (n - 1) in single precision.
    const float step = n > 1 ? (end - start) / static_cast<float>(n - 1) : 0.0f;
    for (std::int32_t i = 0; i < n; ++i) {
      const float time = start + static_cast<float>(i) * step;
      writer.Fields({writer.Number(time), writer.Number(points[static_cast<std::size_t>(i)])});
    }
  };
  return Plot_File::Save(path, Plot_File::Plot_Kind::Power_Profile, body, "Power plot file save");
}

// ---- Simulation ------------------------------------------------------------------

std::string Next_Power_Profile_Sample(const std::string& last_file) {
  // The prefix is B_PP for the DSSS family and G_PP otherwise.
  return Sample_Files::Next(last_file, Sample_Files::Dsss_Family() ? "B_PP" : "G_PP", ".CSV");
}

// Last_Fake_File moves on before the existence check, so a missing sample still advances the
// sequence.
void PowProfile::PP_Load_Fake_Data(bool update) {
  const std::string path = Next_Power_Profile_Sample(Last_Fake_File);
  Last_Fake_File = path;
  if (!QFileInfo::exists(QString::fromStdString(path))) {
    Ui().Message_Box("File could not be found.", "Power profile test data load", Msg_Buttons::Ok, Msg_Icon::None);
    return;
  }
  // After a failed load, no gate results are simulated and nothing is redrawn.
  if (PP_Load_CSV(path, "") != 0) return;
  // The results come from the freshly loaded trace, before the redraw that shows them.
  Simulate_Gate_Results();
  if (update) Update_PP();
}
