#pragma once
// What the EVM-per-sub-carrier, EVM-per-symbol and spectral flatness windows share:
// one graph area filling the window, the right-click menu with its image and plot
// file entries, the warning label of the transmitter cycle, and a redraw on every
// resize. Each window adds its plot, its own menu entries and its plot file.

#include "views/Graph_Menus.h"

#include <QAction>
#include <QString>
#include <QWidget>

#include <span>
#include <string>
#include <utility>

class Ofdm_Graph;
class QLabel;
class QMdiSubWindow;
class QMenu;

class Ofdm_View : public QWidget {
  Q_OBJECT

 public:
  // `top_twips`/`right_twips`: room above and right of the graph area.
  Ofdm_View(QWidget* parent, Graph_Menu_Kind menu, const char* name, int top_twips, int right_twips);
  ~Ofdm_View() override;

  // Draws the window from the data it shows.
  virtual void redraw_graph() = 0;
  // Writes the window's plot file; false when it could not be written.
  virtual bool Save_Plot_File(const std::string& path) const = 0;
  // The main window's "Load Plot" for this window: read the file and draw.
  virtual void Load_Plot_File(const std::string& path) = 0;

  void Copy_To_Clipboard();
  void Print_Image();
  void Save_Image();
  // The "Load Plot" entry: the file dialog, then Load_Plot_File.
  void Load_Plot();

  // The transmitter cycle's warning for this window; empty hides it.
  void Set_Warning(const std::string& text);

  Ofdm_Graph* Graph() const { return graph_; }
  QMenu* Menu() const { return menu_; }
  QLabel* Warning_Label() const { return warning_; }
  // The window whose image Copy, Print and Save take.
  QWidget* Capture_Window() const;

 protected:
  // The menu's entries; the base handles "Copy", "Load Plot", "Save Plot", "Print".
  virtual void Menu_Triggered(const QString& text);
  // A choice among checkable entries: when `text` is one of `choices`, only it is
  // checked and its value returned.
  template <typename Value>
  bool Choose(const QString& text, std::span<const std::pair<const char*, Value>> choices, Value& chosen);
  // The end of the derived constructor: resizes draw from now on.
  void Finish_Loading();

  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place_Warning();

  Ofdm_Graph* graph_ = nullptr;
  QMenu* menu_ = nullptr;
  QLabel* warning_ = nullptr;
  bool loading_ = true;
};

template <typename Value>
bool Ofdm_View::Choose(const QString& text, std::span<const std::pair<const char*, Value>> choices, Value& chosen) {
  for (const auto& [entry, value] : choices) {
    if (text != entry) continue;
    for (const auto& choice : choices)
      if (QAction* action = Menu_Action(Menu(), choice.first)) action->setChecked(text == choice.first);
    chosen = value;
    return true;
  }
  return false;
}

// Puts `view` into the MDI window's client, filling it.
void Place_In_Window(QMdiSubWindow* window, Ofdm_View* view);
