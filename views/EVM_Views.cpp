/*
 * Builds the two EVM plots from the shared Ofdm_Traces arrays and runs their windows.
 * EVM_Chan_Plot and EVM_Time_Plot turn the mean, low and high arrays, read from index 1, into an
 * Ofdm_Plot of labels, grid lines, bar-and-circle marks and mean curves, which each redraw_graph
 * hands to the graph widget. Each window reads and writes its arrays through Plot_File: the
 * sub-carrier file holds one mean, high and low row per bin, and the symbol file starts with a
 * count line. Simulation mode steps through the sample files of the window's family and draws each
 * one.
 */
#include "views/EVM_Views.h"

#include "config/Globals.h"
#include "link/Ui_Services.h"
#include "link/Wire_Format.h"
#include "views/Number_Format.h"
#include "views/Ofdm_Layout.h"
#include "views/Plot_File_IO.h"
#include "views/Sample_Files.h"

#include <QFileInfo>
#include <QLabel>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QColor Pilot_Bar{0, 255, 0};
const QColor Data_Bar{0, 0, 255};
const QColor Mean_Circle{255, 0, 0};

// Menu text mapped to the percentage at the top of the axis; Menu_Triggered matches the text and
// writes the value through Scale().
constexpr std::array<std::pair<const char*, float>, 4> Scale_Entries{
    {{"5% Scale", 5.0f}, {"10% Scale", 10.0f}, {"20% Scale", 20.0f}, {"50% Scale", 50.0f}}};

// Plot files are a few hundred lines; a file of more is not one of ours, and
// growing the arrays for it would only stall the window.
constexpr int Most_File_Rows = 65536;

// Only the bar colour varies per position; the circle at the mean is always red.
Stat_Mark Mark(double x, float mean, float low, float high, const QColor& bar, double radius) {
  return {x, mean, low, high, bar, Mean_Circle, radius};
}

// Mean, high and low from fields 0, 1 and 2 of a plot file line into element j.
bool Read_Row(const Plot_File::Reader& reader, const std::string& line, int j, Ofdm_Trace_Tables& t,
              std::vector<float> Ofdm_Trace_Tables::*mean, std::vector<float> Ofdm_Trace_Tables::*high,
              std::vector<float> Ofdm_Trace_Tables::*low) {
  // Fields past the third are ignored, and one unparsable field fails the whole row.
  const auto fields = Wire::Split(line, ',');
  if (fields.size() < 3) return false;
  const auto m = reader.Number(fields[0]), h = reader.Number(fields[1]), l = reader.Number(fields[2]);
  if (!m || !h || !l) return false;
  Put(t.*mean, j, static_cast<float>(*m));
  Put(t.*high, j, static_cast<float>(*h));
  Put(t.*low, j, static_cast<float>(*l));
  return true;
}

// NaN positions are written as 0 so that every saved field is a number.
float Or_Zero(float value) { return std::isnan(value) ? 0.0f : value; }

}  // namespace

// Eleven labels and grid lines, from the top down to 0. For example, a scale of 20 gives 20.0%,
// 18.0% and so on down to 0.0%.
void Add_Percent_Axis(Ofdm_Plot& plot, float scale) {
  for (int i = 0; i <= 10; ++i) {
    const double value = (10 - i) * static_cast<double>(scale) / 10.0;
    plot.Y_Labels.push_back({value, Number_Format::Format(value, "#0.0", App.Decimal_Separator) + "%"});
    plot.Grid_Y.push_back(value);
  }
}

Ofdm_Plot EVM_Chan_Plot(const Ofdm_Trace_Tables& t, std::int16_t signal_type, float scale, bool with_data) {
  const Globals::Sub_Carrier_Layout& row = Sub_Carrier_Row(signal_type);
  const int fft = row.FFT_Size;
  Ofdm_Plot plot;
  // Both the top and the range equal the scale, so the y axis runs from the scale down to 0.
  plot.Frame = {static_cast<double>(row.First_Drawn_Bin), static_cast<double>(row.Drawn_Bin_Count), scale, scale};
  Add_Percent_Axis(plot, scale);

  // Labels at the outermost drawn sub-carriers and at every pilot; bin b is drawn
  // at array index b + 1.
  auto label_bin = [&](int bin) { plot.X_Labels.push_back({bin + 1.0, std::to_string(bin - fft / 2)}); };
  // The label text is the bin minus fft / 2. The first label reads 1 - Drawn_Bin_Count / 2 and the
  // last reads Drawn_Bin_Count / 2 - 1; with a count of 54 these are -26 and 26.
  label_bin(fft / 2 + 1 - row.Drawn_Bin_Count / 2);
  for (int pilot : row.Pilot_Bins) label_bin(pilot);
  label_bin(fft / 2 + row.Drawn_Bin_Count / 2 - 1);
  if (!with_data) return plot;

  const double radius = fft == 128 ? 0.2 : 0.1;
  // j is an array index, so j - 1 is the bin, matching the +1 offset used for the labels.
  const auto is_pilot = [&](int j) {
    return std::find(row.Pilot_Bins.begin(), row.Pilot_Bins.end(), j - 1) != row.Pilot_Bins.end();
  };
  // The null bins between the two runs are not drawn.
  for (const auto& [first, last] : {std::pair{row.View_A, row.First_Null_Bin}, std::pair{row.View_B, row.View_C}}) {
    std::vector<QPointF> curve;
    for (int j = first; j <= last; ++j) {
      const float mean = At(t.EVM_Chan_Mean, j);
      plot.Marks.push_back(
          Mark(j, mean, At(t.EVM_Chan_Low, j), At(t.EVM_Chan_High, j), is_pilot(j) ? Pilot_Bar : Data_Bar, radius));
      curve.emplace_back(j, mean);
    }
    plot.Curves.push_back(std::move(curve));
  }
  return plot;
}

Ofdm_Plot EVM_Time_Plot(const Ofdm_Trace_Tables& t, float scale) {
  // A negative symbol count is treated as no symbols.
  const int count = std::max(0, t.EVM_Symbol_Count);
  Ofdm_Plot plot;
  // The x axis spans 0 to count + 1, so symbols 1 and count sit inside the frame rather than on
  // its edges.
  plot.Frame = {0.0, count + 1.0, scale, scale};
  Add_Percent_Axis(plot, scale);
  std::vector<QPointF> curve;
  for (int s = 1; s <= count; ++s) {
    const float mean = At(t.EVM_Time_Mean, s);
    plot.Marks.push_back(Mark(s, mean, At(t.EVM_Time_Low, s), At(t.EVM_Time_High, s), Data_Bar, 0.1));
    curve.emplace_back(s, mean);
  }
  // With no symbols, no empty curve is added; only the grid is drawn.
  if (!curve.empty()) plot.Curves.push_back(std::move(curve));
  return plot;
}

// ---- EVM vs sub-carrier ------------------------------------------------------------

frmEVMMeasChan::frmEVMMeasChan(QWidget* parent)
    : EVM_Scaled_View(parent, Graph_Menu_Kind::menuEVMChan, "frmEVMMeasChan", 300, 300) {
  Finish_Loading();
}

void frmEVMMeasChan::GetSigType() { ::GetSigType(); }

void frmEVMMeasChan::redraw_graph() {
  GetSigType();
  // When data_valid_ is false, only the axis labels and grid are drawn, without marks or curves.
  Graph()->Draw(EVM_Chan_Plot(Ofdm_Traces, Ofdm_Views.Signal_Type, EVM_Chan_Scale, data_valid_));
}

void EVM_Scaled_View::Menu_Triggered(const QString& text) {
  // A scale entry updates the window's scale and redraws; any other text goes to the base menu
  // handler.
  if (Choose<float>(text, Scale_Entries, Scale())) return redraw_graph();
  Ofdm_View::Menu_Triggered(text);
}

// Advances Last_Fake_File to the next sample of this window's family. A missing file shows a
// message and a refused file does not, but both return false.
bool EVM_Scaled_View::Load_Fake_Data() {
  Last_Fake_File = Sample_Files::Next(Last_Fake_File, Sample_Family(), ".csv");
  if (!QFileInfo::exists(QString::fromStdString(Last_Fake_File))) {
    Ui().Message_Box("File could not be found.", "EVM Measurment test data load", Msg_Buttons::Ok, Msg_Icon::None);
    return false;
  }
  if (Load_Sample(Last_Fake_File) != 0) return false;
  redraw_graph();
  return true;
}

// Rows are numbered from 1 and blank lines are skipped without being counted. More than
// Most_File_Rows rows, or one bad row, refuses the file, but rows read before the failure have
// already been written into Ofdm_Traces. data_valid_ is set only on success.
int frmEVMMeasChan::Load_CSV(const std::string& path) {
  const auto body = [](Plot_File::Reader& reader) {
    int j = 0;
    while (const auto line = reader.Next_Line()) {
      if (line->empty()) continue;
      if (++j > Most_File_Rows) return false;
      if (!Read_Row(reader, *line, j, Ofdm_Traces, &Ofdm_Trace_Tables::EVM_Chan_Mean, &Ofdm_Trace_Tables::EVM_Chan_High,
                    &Ofdm_Trace_Tables::EVM_Chan_Low))
        return false;
    }
    return true;
  };
  const int result = Plot_File::Load_Own(path, Plot_File::Plot_Kind::EVM_Chan, body);
  if (result == 0) data_valid_ = true;
  return result;
}

void frmEVMMeasChan::Load_Plot_File(const std::string& path) {
  // A refused file leaves the previous graph on screen.
  if (Load_CSV(path) == 0) redraw_graph();
}

bool frmEVMMeasChan::Save_Plot_File(const std::string& path) const {
  const auto& config = Test_Config;
  // Writes 128 rows for standard index 3 with an N_PPDU_Type starting with "40", and 64 rows
  // otherwise, whatever the plot draws.
  const int n = config.Std_Index == 3 && config.N_PPDU_Type.starts_with("40") ? 128 : 64;
  const auto body = [n](Plot_File::Writer& writer) {
    const Ofdm_Trace_Tables& t = Ofdm_Traces;
    for (int j = 1; j <= n; ++j)
      writer.Fields({writer.Number(Or_Zero(At(t.EVM_Chan_Mean, j))), writer.Number(Or_Zero(At(t.EVM_Chan_High, j))),
                     writer.Number(Or_Zero(At(t.EVM_Chan_Low, j)))});
  };
  return Plot_File::Save(path, Plot_File::Plot_Kind::EVM_Chan, body, "EVM plot file save");
}

// ---- EVM vs symbol -------------------------------------------------------------------

EVMMeasurements::EVMMeasurements(QWidget* parent)
    : EVM_Scaled_View(parent, Graph_Menu_Kind::menuEVMTime, "EVMMeasurements", 300, 300) {
  lblNumSymbols_ = new QLabel(Graph());
  lblNumSymbols_->setObjectName("lblNumSymbols");
  lblNumSymbols_->setAlignment(Qt::AlignCenter);
  // Reserves room under the plot area for the label: the font height plus 4 px.
  Graph()->Set_Bottom_Label_Room(QFontMetrics(lblNumSymbols_->font()).height() + 4);
  Finish_Loading();
}

void EVMMeasurements::redraw_graph() {
  const int count = std::max(0, Ofdm_Traces.EVM_Symbol_Count);
  Graph()->Draw(EVM_Time_Plot(Ofdm_Traces, EVM_Time_Scale));
  lblNumSymbols_->setText(QString::number(count) + " Symbols");
  const QRect area = Graph()->Plot_Area();
  // The label spans the plot area's width, 3 px below its bottom edge.
  lblNumSymbols_->setGeometry(area.left(), area.bottom() + 3, area.width(), lblNumSymbols_->sizeHint().height());
}

// The first line holds the symbol count; a missing count, a negative count or one above
// Most_File_Rows refuses the file before any array changes. The count is rounded to the nearest
// whole number, and exactly that many rows are read, so any later lines are ignored.
int EVMMeasurements::Load_CSV(const std::string& path) {
  const auto body = [](Plot_File::Reader& reader) {
    const auto count = reader.Number_Line();
    if (!count || *count < 0 || *count > Most_File_Rows) return false;
    const int wanted = static_cast<int>(std::lround(*count));
    Ofdm_Trace_Tables& t = Ofdm_Traces;
    int read = 0;
    bool complete = true;
    while (read < wanted) {
      const auto line = reader.Next_Line();
      if (!line || !Read_Row(reader, *line, read + 1, t, &Ofdm_Trace_Tables::EVM_Time_Mean,
                             &Ofdm_Trace_Tables::EVM_Time_High, &Ofdm_Trace_Tables::EVM_Time_Low)) {
        complete = false;
        break;
      }
      ++read;
    }
    // A file cut short shows the symbols it holds, not old ones after them.
    t.EVM_Symbol_Count = read;
    return complete;
  };
  return Plot_File::Load_Own(path, Plot_File::Plot_Kind::EVM_Time, body);
}

void EVMMeasurements::Load_Plot_File(const std::string& path) {
  // Redraws even when the load fails, so a file cut short still shows the symbols it held.
  Load_CSV(path);
  redraw_graph();
}

bool EVMMeasurements::Save_Plot_File(const std::string& path) const {
  const auto body = [](Plot_File::Writer& writer) {
    const Ofdm_Trace_Tables& t = Ofdm_Traces;
    const int count = std::max(0, t.EVM_Symbol_Count);
    // The count goes first as an integer, which Load_CSV reads back with Number_Line.
    writer.Fields({writer.Number(static_cast<std::int32_t>(count))});
    for (int s = 1; s <= count; ++s)
      writer.Fields({writer.Number(Or_Zero(At(t.EVM_Time_Mean, s))), writer.Number(Or_Zero(At(t.EVM_Time_High, s))),
                     writer.Number(Or_Zero(At(t.EVM_Time_Low, s)))});
  };
  return Plot_File::Save(path, Plot_File::Plot_Kind::EVM_Time, body, "EVM plot file save");
}
