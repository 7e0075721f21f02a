/*
 * Writes a MainForm's result windows into a folder. Shown_Windows makes the folder and pairs each
 * visible MDI subwindow with a base path built from the folder and the window's objectName.
 * Save_Shown_Plots writes a PNG and the view's CSV plot files from that base, while
 * Save_Cycle_Pictures writes only a cycle-numbered PNG. Each failure is shown as a warning through
 * Ui(), and the remaining files are still attempted.
 */
#include "app/Plot_Export.h"

#include "execution/MainForm.h"
#include "link/Ui_Services.h"
#include "views/IQConstellation.h"
#include "views/Imaging.h"
#include "views/Ofdm_View.h"
#include "views/PER_Graph.h"
#include "views/PowProfile.h"
#include "views/Two_Gate_View.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <utility>
#include <vector>

namespace Plot_Export {
namespace {

void Tell_Unwritten(const std::string& path) {
  Ui().Message_Box("The file " + path + " could not be written.", "Plots", Msg_Buttons::Ok, Msg_Icon::Warning);
}

// Every plot file the window's view writes, by file name.
void Save_Plot_Files(QMdiSubWindow* window, const std::string& base) {
  // Each view's save reports success as a bool, and only a false result raises the warning.
  const auto save = [](const std::string& path, bool written) {
    if (!written) Tell_Unwritten(path);
  };
  if (const auto* view = window->findChild<PowProfile*>()) save(base + ".csv", view->Save_Plot_File(base + ".csv"));
  if (const auto* view = window->findChild<IQConstellation*>()) save(base + ".csv", view->Save_Plot_File(base + ".csv"));
  if (const auto* view = window->findChild<Ofdm_View*>()) save(base + ".csv", view->Save_Plot_File(base + ".csv"));
  if (const auto* view = window->findChild<PER_Graph*>()) save(base + ".csv", view->Save_Plot_File(base + ".csv"));
  // Graph 1 holds gate 1, graph 0 gate 2.
  if (const auto* view = window->findChild<Two_Gate_View*>())
    for (const auto& [graph, gate] : {std::pair{1, "_gate1.csv"}, std::pair{0, "_gate2.csv"}})
      save(base + gate, view->Save_Plot_File(base + gate, graph));
}

// Each shown window with the path its files start with; none when the folder
// cannot be made (which is told).
std::vector<std::pair<QMdiSubWindow*, std::string>> Shown_Windows(MainForm& form, const std::string& folder) {
  const QDir dir(QString::fromStdString(folder));
  // mkpath also succeeds when the folder already exists, so calling this on every cycle is not an
  // error.
  if (!QDir().mkpath(dir.path())) {
    Ui().Message_Box("The folder " + folder + " could not be made.", "Plots", Msg_Buttons::Ok, Msg_Icon::Warning);
    return {};
  }
  std::vector<std::pair<QMdiSubWindow*, std::string>> shown;
  for (QMdiSubWindow* window : form.Mdi_Area()->subWindowList())
    if (!window->isHidden()) shown.emplace_back(window, dir.filePath(window->objectName()).toStdString());
  return shown;
}

void Save_Picture(QMdiSubWindow* window, const std::string& path) {
  if (!Imaging::Capture_Window(window).save(QString::fromStdString(path), "PNG")) Tell_Unwritten(path);
}

}  // namespace

void Save_Shown_Plots(MainForm& form, const std::string& folder) {
  for (const auto& [window, base] : Shown_Windows(form, folder)) {
    Save_Picture(window, base + ".png");
    Save_Plot_Files(window, base);
  }
}

void Save_Cycle_Pictures(MainForm& form, const std::string& folder, int cycle) {
  for (const auto& [window, base] : Shown_Windows(form, folder))
    Save_Picture(window, base + "_" + std::to_string(cycle) + ".png");
}

}  // namespace Plot_Export
