#pragma once
// The right-click menus of the graph areas. The main window holds them; each view
// pops its menu on Graph_Widget::Context_Menu_Requested. Entries are found by their
// text (Menu_Action) and carry object names "<menu>_<position>" for tests.

#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class QWidget;

enum class Graph_Menu_Kind { MenuPP, MenuG1SP, MenuG2SP, MenuCCDF1, MenuCCDF2, menuIQConst, menuEVMChan,
                             menuEVMTime, menuFlatness, menuper, menuPERvsTime };

struct Menu_Entry {
  std::string_view Text;  // empty: a separator
  bool Checkable = false;
  bool Checked = false;
};

std::string_view Menu_Name(Graph_Menu_Kind kind);
const std::vector<Menu_Entry>& Menu_Entries(Graph_Menu_Kind kind);

// A hidden menu owned by `parent`, object name Menu_Name(kind).
QMenu* Build_Graph_Menu(Graph_Menu_Kind kind, QWidget* parent);

// The entry with this text, or nullptr.
QAction* Menu_Action(QMenu* menu, std::string_view text);

// The three scaling entries of a menu ("Default Scaling", "Auto Scaling", "Manual
// scaling"/"Manual Scaling"): exactly the one of `mode` (1, 2 or 3) is checked.
void Check_Scaling_Entry(QMenu* menu, int mode);

// The menu at the pointer, returning the chosen entry (nullptr: dismissed).
QAction* Pop_Up(QMenu* menu, const QPoint& global_pos);
