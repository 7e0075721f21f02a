#pragma once
// "PER Test Numeric Results": the table both receiver tests fill, one row per
// measurement under a header row, with one empty row always kept after the last
// result, and its menu that saves the table as comma-separated text. It keeps the
// latest Rows_Kept results; their count column still numbers them from the run's
// start.

#include "execution/Rx_Result_Feed.h"

#include <QWidget>

#include <string>
#include <vector>

class QMdiSubWindow;
class QTableWidget;

class FixedLevelPERResult : public QWidget {
  Q_OBJECT

 public:
  static constexpr int Columns = Rx_Result_Row::Columns;
  using Row_Cells = decltype(Rx_Result_Row::Cells);
  // A continuous run adds a row per measurement all night long; a few hours of
  // them stay in view, a bounded amount of memory.
  static constexpr int Rows_Kept = 10000;

  explicit FixedLevelPERResult(QWidget* parent = nullptr);

  // The header row for `meas_type` ("PER" or "FRR") and one empty row.
  void Clear(const std::string& meas_type);
  // Writes the row after the last one written, dropping the oldest beyond
  // Rows_Kept; the level cell is red and bold when the row's level is marked.
  // Scrolls so that the newest rows stay in view.
  void Add_Row(const Rx_Result_Row& row);
  // Every row but the trailing empty one, header included, as shown.
  std::vector<Row_Cells> Rows() const;
  // The table as the results file holds it: each cell followed by ",", each row
  // ended by CR LF, numbers with the plot files' decimal separator.
  std::string Results_Text() const;
  // The menu entry "Save PER Results".
  void menuPERGrid_Click();

  QTableWidget* PERGrid;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Set_Cell(int row, int column, const std::string& text);
};

// Puts the table into the result window that holds it, showing the rows the
// receiver tests publish.
void Install_FixedLevelPERResult(QMdiSubWindow* window, Rx_Result_Feed& results);
