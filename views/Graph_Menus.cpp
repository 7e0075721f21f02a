/*
 * Builds the right-click menus of the graph areas from fixed entry tables. Each table is a list of
 * Menu_Entry built once, on the first call to Menu_Entries. Build_Graph_Menu turns every entry,
 * separators included, into a QAction with a positional object name. Views then reach entries by
 * text through Menu_Action, and Check_Scaling_Entry keeps one scaling entry checked.
 */
#include "views/Graph_Menus.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <map>

namespace {

using Entries = std::vector<Menu_Entry>;
// Empty text is what Build_Graph_Menu reads as a separator.
constexpr Menu_Entry Separator{};
constexpr Menu_Entry Check(std::string_view text, bool checked = false) { return {text, true, checked}; }
constexpr Menu_Entry Plain(std::string_view text) { return {text, false, false}; }

// The image and plot-file tail most menus share.
Entries With_Image_Entries(Entries head, bool reset_limits = false) {
  // Reset Limits, when wanted, goes between Save Plot and Print. The flatness menu is the only one
  // that asks for it.
  head.insert(head.end(), {Plain("Copy"), Separator, Plain("Load Plot"), Plain("Save Plot")});
  if (reset_limits) head.push_back(Plain("Reset Limits"));
  head.push_back(Plain("Print"));
  return head;
}

Entries Spectral_Entries() {
  return With_Image_Entries({Check("Default Scaling", true), Check("Auto Scaling"), Check("Manual Scaling"), Separator,
                             Plain("Setup Mask"), Separator});
}

// The CCDF menus build their own list: Print comes before a separator and Set CCDF Percentage.
Entries CCDF_Entries() {
  return {Plain("Copy"), Separator, Plain("Load Plot"), Plain("Save Plot"), Plain("Print"), Separator,
          Plain("Set CCDF Percentage")};
}

Entries EVM_Entries() {
  return With_Image_Entries(
      {Check("5% Scale"), Check("10% Scale"), Check("20% Scale", true), Check("50% Scale"), Separator});
}

}  // namespace

// The trailing empty name is reached only for a value outside the listed enumerators.
std::string_view Menu_Name(Graph_Menu_Kind kind) {
  switch (kind) {
    case Graph_Menu_Kind::MenuPP: return "MenuPP";
    case Graph_Menu_Kind::MenuG1SP: return "MenuG1SP";
    case Graph_Menu_Kind::MenuG2SP: return "MenuG2SP";
    case Graph_Menu_Kind::MenuCCDF1: return "MenuCCDF1";
    case Graph_Menu_Kind::MenuCCDF2: return "MenuCCDF2";
    case Graph_Menu_Kind::menuIQConst: return "menuIQConst";
    case Graph_Menu_Kind::menuEVMChan: return "menuEVMChan";
    case Graph_Menu_Kind::menuEVMTime: return "menuEVMTime";
    case Graph_Menu_Kind::menuFlatness: return "menuFlatness";
    case Graph_Menu_Kind::menuper: return "menuper";
    case Graph_Menu_Kind::menuPERvsTime: return "menuPERvsTime";
  }
  return "";
}

const std::vector<Menu_Entry>& Menu_Entries(Graph_Menu_Kind kind) {
  using enum Graph_Menu_Kind;
  // The map is built once, on first use, so the returned references stay valid. at() throws
  // std::out_of_range for a kind missing here. MenuPP spells its entry "Manual scaling" with a
  // lower-case s, unlike the spectral menus.
  static const std::map<Graph_Menu_Kind, Entries> menus = {
      {MenuPP, With_Image_Entries({Plain("Zoom To Markers"), Plain("Undo Zoom"), Plain("Default Zoom"), Separator,
                                   Check("Default Scaling", true), Check("Auto Scaling"), Check("Manual scaling"),
                                   Separator})},
      {MenuG1SP, Spectral_Entries()},
      {MenuG2SP, Spectral_Entries()},
      {MenuCCDF1, CCDF_Entries()},
      {MenuCCDF2, CCDF_Entries()},
      {menuIQConst, With_Image_Entries({Check("IQ Constellation", true), Check("Error Constellation"), Separator,
                                        Check("Show Tolerance Rings", true), Check("Larger Sample Points"),
                                        Separator})},
      {menuEVMChan, EVM_Entries()},
      {menuEVMTime, EVM_Entries()},
      {menuFlatness, With_Image_Entries({Check("2 dB Range"), Check("10 dB Range", true), Check("20 dB Range"),
                                         Check("50 dB Range"), Separator, Check("Display Sub-Carrier 0"), Separator},
                                        true)},
      {menuper, With_Image_Entries({})},
      {menuPERvsTime, With_Image_Entries({})},
  };
  return menus.at(kind);
}

QMenu* Build_Graph_Menu(Graph_Menu_Kind kind, QWidget* parent) {
  auto* menu = new QMenu(parent);
  // A string_view need not end in a null, so data and size are passed together.
  const QString name = QString::fromUtf8(Menu_Name(kind).data(), static_cast<qsizetype>(Menu_Name(kind).size()));
  menu->setObjectName(name);
  int position = 0;
  for (const Menu_Entry& entry : Menu_Entries(kind)) {
    // Separators get names too, so positions count them. In MenuCCDF1, Print is MenuCCDF1_4.
    QAction* action = entry.Text.empty()
                          ? menu->addSeparator()
                          : menu->addAction(QString::fromUtf8(entry.Text.data(), static_cast<qsizetype>(entry.Text.size())));
    action->setObjectName(name + "_" + QString::number(position++));
    // For a plain entry setCheckable(false) comes first, so the following setChecked has no effect
    // on it.
    action->setCheckable(entry.Checkable);
    action->setChecked(entry.Checked);
  }
  menu->hide();
  return menu;
}

// The first non-separator whose text matches exactly, case included. "Manual scaling" and "Manual
// Scaling" are different entries here.
QAction* Menu_Action(QMenu* menu, std::string_view text) {
  const QString wanted = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && action->text() == wanted) return action;
  return nullptr;
}

// Both spellings of the manual entry are listed, and min(i, 2) maps both to mode 3. Entries a menu
// lacks are skipped. A mode outside 1..3 leaves every scaling entry unchecked.
void Check_Scaling_Entry(QMenu* menu, int mode) {
  const std::string_view texts[] = {"Default Scaling", "Auto Scaling", "Manual Scaling", "Manual scaling"};
  for (int i = 0; i < 4; ++i) {
    if (QAction* action = Menu_Action(menu, texts[i])) action->setChecked(std::min(i, 2) + 1 == mode);
  }
}

// exec blocks until an entry is chosen or the menu is dismissed.
QAction* Pop_Up(QMenu* menu, const QPoint& global_pos) { return menu->exec(global_pos); }
