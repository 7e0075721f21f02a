#pragma once
// The IQ constellation window: the demodulated points of the last transmitter
// measurement over the ideal grid of the modulation in force, with a tolerance ring
// of the standard's EVM limit around every ideal point; the error constellation as
// a second display; a scroll bar that picks one OFDM symbol (or one block of 64
// DSSS chips) or all of them; and beside the graph the numeric results panel that
// the transmitter cycle fills; the main window hands it the cycle's results.
//
// Split by concern: IQConstellation.cpp (window, layout, scroll bar, menu, files),
// IQConstellation_Panel.cpp (the numeric results panel), IQConstellation_Math.cpp
// (what is drawn), IQ_Graph.cpp (how it is painted).

#include "link/Trace_Tables.h"
#include "views/IQConstellation_Math.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class IQ_Graph;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QScrollBar;
class QGridLayout;

// The most points the window holds: every constellation the instrument can send
// fits, and a plot file with more is not one of ours.
inline constexpr std::int32_t IQ_Points_Capacity = 64000;

// The panel's texts as the window shows them; the transmitter cycle keeps the
// record (Tx_Results.h), so it reaches the window as plain texts.
struct IQ_Readouts {
  std::array<std::string, 2> Evm_Min, Evm_Avg, Evm_Max;  // 0 % rms, 1 dB
  std::string IQ_Offset, Phase_Error, Mag_Error;
  std::string Clock_Hz, Clock_ppm, Freq_Offset, PPM;
  std::string Chip_Clock_Note;
  bool Chip_Clock_Note_Visible = false;
  std::string Frame_Caption = "Numeric Results";
  std::string Frame_Colour = "#0000FF";
};

class IQConstellation : public QWidget {
  Q_OBJECT

 public:
  // `table` is the process-wide constellation table the cycle reads into.
  explicit IQConstellation(IQ_Constellation_Table& table, QWidget* parent = nullptr);
  ~IQConstellation() override;

  // 0 constellation (Graph1 shown), 1 error constellation (graph2 shown).
  std::int16_t IQ_Display_Mode = 0;
  std::int16_t Symbol_Step = 1;
  float Ring_Radius = 0.0f;
  std::string Last_Fake_File;

  // ---- Drawing ----
  // Full redraw from the table (the cycle, the menu, resize and "All").
  void redraw_graph();
  // Clears both graphs and draws grid, rings and labels for the signal in force,
  // and sets the numeric panel up for DSSS or OFDM.
  bool Draw_Grid_Lines();
  // The scroll bar's Change/Scroll: the chosen symbol or block alone.
  void hsOFDMSymbol_Change();
  void cmdRefresh_Click();

  // ---- Numeric panel ----
  void Show_Readouts(const IQ_Readouts& readouts);
  // The analysis gave no EVM: the EVM, offset and frequency boxes read "Inv".
  void InvalidEVM();
  void Set_Warning(const std::string& text);

  // ---- Files ----
  // 0 when read; -1 for a file not ours (after the refusal message) or one that
  // ends early (the points read so far stay, nothing is redrawn).
  int Load_CSV(const std::string& path);
  bool Save_Plot_File(const std::string& path) const;
  // Simulation mode: the next sample of the standard's family, drawn. False when
  // the sample is missing, which ends the run.
  bool Load_Fake_Data();

  // ---- Shared view operations ----
  void Copy_To_Clipboard();
  void Print_Image();
  void Save_Image();

  // Window parts, for the main window and the tests.
  IQ_Graph* Graph1() const { return Graph1_; }
  IQ_Graph* graph2() const { return graph2_; }
  QScrollBar* Symbol_Bar() const { return hsOFDMSymbol_; }
  QLabel* Symbol_Label() const { return lblOFDMSymbol_; }
  QMenu* Menu() const { return menuIQConst_; }
  QFrame* Numeric_Panel() const { return Frame8_; }
  QLabel* Warning_Label() const { return Warning_Lbl_; }
  const IQ_Constellation_Table& Table() const { return table_; }
  QWidget* Capture_Window() const;
  bool Rings_Shown() const;
  bool Large_Points() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Build_Panel();
  void Build_Menu();
  void Layout_Parts();
  void Arrange_Panel(bool dsss);
  // One column of frames, or two when the window is too low for one.
  void Stack_Panel(int columns);
  IQ_Math::Display Display_Now() const;
  IQ_Math::Signal Signal_Now();
  void Show_Selection(const IQ_Math::Selection& selection);
  void Pop_Menu(const QPoint& global_pos);
  void Menu_Triggered(QAction* action);
  void Load_Plot();
  void Set_Caption(const std::string& caption);

  IQ_Constellation_Table& table_;
  IQ_Graph* Graph1_ = nullptr;
  IQ_Graph* graph2_ = nullptr;
  QLabel* lblOFDMSymbol_ = nullptr;
  QScrollBar* hsOFDMSymbol_ = nullptr;
  QPushButton* cmdRefresh_ = nullptr;
  QLabel* Warning_Lbl_ = nullptr;
  QMenu* menuIQConst_ = nullptr;

  // Numeric results panel.
  QFrame* Frame8_ = nullptr;
  QLabel* Frame8_Caption_ = nullptr;
  QLabel* FrameIQstuff_Title_ = nullptr;
  QLabel* FrameClock_Title_ = nullptr;
  QFrame* FrameEVM_ = nullptr;
  QFrame* FrameIQstuff_ = nullptr;
  QFrame* FrameFreq_ = nullptr;
  QFrame* FrameClock_ = nullptr;
  QGridLayout* FrameIQstuff_Grid_ = nullptr;
  QGridLayout* Frame8_Grid_ = nullptr;
  int panel_columns_ = 0;
  std::array<QLineEdit*, 2> txtEvmMin_{}, txtEvmAvg_{}, txtEvmMax_{};
  QLineEdit* txtIQOffset_ = nullptr;
  QLineEdit* txtPhaseError_ = nullptr;
  QLineEdit* txtMag_Error_ = nullptr;
  QLineEdit* txtFreqOffset_ = nullptr;
  QLineEdit* txtPPM_ = nullptr;
  QLineEdit* txtClockHz_ = nullptr;
  QLineEdit* txtClockppm_ = nullptr;
  QLabel* lblIQOffset_ = nullptr;
  QLabel* lblPhaseError_ = nullptr;
  QLabel* lblMagError_ = nullptr;
  QLabel* lblChipClkError_ = nullptr;

  bool loading_ = true;
  bool dsss_layout_ = false;
};

// The main window's "IQConstellation" MDI window gets its view, filling its client.
IQConstellation* Install_IQConstellation(QMdiSubWindow* window, IQ_Constellation_Table& table);
