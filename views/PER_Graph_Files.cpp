// The receiver plots' menu, their images and their plot files.

#include "views/PER_Graph.h"

#include "link/Link_State.h"
#include "link/Ui_Services.h"
#include "views/Graph_Menus.h"
#include "views/Imaging.h"
#include "views/PER_Plot_Files.h"
#include "views/Plot_File_IO.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

// Maps the plot kind to the trace window whose keyword, titles and refusal routes Plot_File uses.
Plot_File::Trace_Window Window_Of(PER_Graph::Kind kind) {
  return kind == PER_Graph::Kind::Search ? Plot_File::Trace_Window::PER_Plot : Plot_File::Trace_Window::PER_vsTimePlot;
}

}  // namespace

// The menu kind follows the plot kind, and a triggered action is dispatched by its text in
// Menu_Triggered.
void PER_Graph::Build_Menu() {
  menu_ = Build_Graph_Menu(kind_ == Kind::Search ? Graph_Menu_Kind::menuper : Graph_Menu_Kind::menuPERvsTime, this);
  connect(menu_, &QMenu::triggered, this, [this](QAction* action) { Menu_Triggered(action->text()); });
  connect(this, &Graph_Widget::Context_Menu_Requested, this, [this](const QPoint& global_pos) {
    // A file loaded in the middle of a run would be overwritten by its next result.
    Menu_Action(menu_, "Load Plot")->setEnabled(Run.Test_Idle);
    Pop_Up(menu_, global_pos);
  });
}

// Texts not listed do nothing. "Save Plot" goes to Save_Image, which also hands Save_Plot_File
// over as the way to write the data file.
void PER_Graph::Menu_Triggered(const QString& text) {
  if (text == "Copy") return Copy_To_Clipboard();
  if (text == "Load Plot") return Load_Plot();
  if (text == "Save Plot") return Save_Image();
  if (text == "Print") return Print_Image();
}

// Walks up the parents to the nearest QMdiSubWindow, so captures and window titles cover the whole
// subwindow; without one, the graph itself is used.
QWidget* PER_Graph::Capture_Window() {
  for (QWidget* up = parentWidget(); up; up = up->parentWidget())
    if (auto* window = qobject_cast<QMdiSubWindow*>(up)) return window;
  return this;
}

std::string PER_Graph::File_Title() const { return std::string(Plot_File::Load_Title(Window_Of(kind_), per_)); }

void PER_Graph::Copy_To_Clipboard() { Imaging::Copy_To_Clipboard(Capture_Window()); }

void PER_Graph::Print_Image() { Imaging::Print_Image(Capture_Window()); }

void PER_Graph::Save_Image() {
  Imaging::Save_Image(Capture_Window(), [this](const std::string& path) { return Save_Plot_File(path); });
}

void PER_Graph::Load_Plot() {
  // Checked again here, because the menu item's state is only set when the menu pops up.
  if (!Run.Test_Idle) return;
  const std::string path = Plot_File::Ask_Load_Path();
  // An empty path, as from a cancelled dialog, loads nothing.
  if (!path.empty()) Load_CSV(path);
}

bool PER_Graph::Save_Plot_File(const std::string& path) const {
  const bool search = kind_ == Kind::Search;
  const Plot_File::Plot_Kind kind = Plot_File::Kind_Of(Window_Of(kind_), per_);
  const auto body = [&](Plot_File::Writer& writer) {
    if (search) return PER_Plot_Files::Write_Search(writer, {start_, stop_, points_});
    // A history saved before any power level was set writes 0 dBm. Only the percentages are
    // stored, because each point's slot follows from its order.
    PER_Plot_Files::History_Data history{power_level_.value_or(0.0f), capacity_, {}};
    for (const QPointF& point : points_) history.Values.push_back(static_cast<float>(point.y()));
    PER_Plot_Files::Write_History(writer, history);
  };
  const std::string title = search ? (per_ ? "PER Sensitivity Search file save" : "FRR Sensitivity Search file save")
                                   : (per_ ? "PER Fixed Level file save" : "FRR Fixed Level file save");
  return Plot_File::Save(path, kind, body, title);
}

int PER_Graph::Load_CSV(const std::string& path) {
  const bool search = kind_ == Kind::Search;
  bool other_type = false;
  std::optional<PER_Plot_Files::Search_Data> search_data;
  std::optional<PER_Plot_Files::History_Data> history_data;
  const int result = Plot_File::Load(
      path, Window_Of(kind_),
      [&](Plot_File::Reader& reader) {
        // A file of the other measurement type is noted and reported as read, so Plot_File::Load
        // returns 0 and no body is parsed.
        if (!PER_Plot_Files::Names_Meas_Type(reader.First_Line(), per_)) {
          other_type = true;
          return true;
        }
        if (search) {
          search_data = PER_Plot_Files::Read_Search(reader);
          return search_data.has_value();
        }
        history_data = PER_Plot_Files::Read_History(reader);
        return history_data.has_value();
      },
      per_);
  // A failure from Plot_File::Load is returned unchanged, before anything in the plot changes.
  if (result != 0) return result;
  // The refusal is shown, but 0 is returned because the file is of this plot's kind; the plot
  // keeps its data.
  if (other_type) {
    Ui().Message_Box(std::string(PER_Plot_Files::Other_Type_Message(per_)), File_Title(), Msg_Buttons::Ok,
                     Msg_Icon::None);
    return 0;
  }
  const std::string type = per_ ? "PER" : "FRR";
  if (search) {
    // The file's range is this plot's axis only; the next search still runs the
    // range the panel shows.
    start_ = search_data->Start;
    stop_ = search_data->Stop;
    points_ = std::move(search_data->Points);
    Update_Axes();
    Capture_Window()->setWindowTitle(QString::fromStdString("  " + type + " Sensitivity Search (" + path + ")"));
  } else {
    // The loaded history fills its whole capacity, because Read_History reads one value per slot,
    // and its numbering starts at 1.
    const int count = history_data->Capacity;
    first_number_ = 1;
    Set_Power_Level(history_data->Power_Level);
    std::vector<float> values = std::move(history_data->Values);
    Set_History(values, count, 1);
    Capture_Window()->setWindowTitle(QString::fromStdString("  " + type + " Fixed Level (" + path + ")"));
    // Emitted after Set_History, so listeners receive the same values and capacity the plot now
    // shows.
    emit History_Loaded(values, count);
  }
  // The cursors are enabled after a load, so the readouts show the file's values even with no run
  // in progress.
  Data_Changed();
  Draw_Cursors();
  Enable_Cursors();
  return 0;
}
