#pragma once
// "PER Test Numeric Results": the table both receiver tests fill, one row per
// measurement under a header row, with one empty row always kept after the last
// result, and its menu that saves the table as comma-separated text.

#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QMdiSubWindow;
class QTableWidget;

class FixedLevelPERResult : public QWidget {
  Q_OBJECT

 public:
  static constexpr int Columns = 6;
  using Row_Cells = std::array<std::string, Columns>;

  explicit FixedLevelPERResult(QWidget* parent = nullptr);

  // The header row for the measurement type in force and one empty row.
  void Clear_With_Header();
  // Two empty rows (the measurement type changed).
  void Clear_Empty();
  // Writes the row after the last one written; the level cell is red and bold when
  // `level_marked`. Scrolls so that the newest rows stay in view.
  void Add_Row(const Row_Cells& cells, bool level_marked);
  // Every row but the trailing empty one, header included, as shown.
  std::vector<Row_Cells> Rows() const;
  // The table as the results file holds it: each cell followed by ",", each row
  // ended by CR LF.
  std::string Results_Text() const;
  // The menu entry "Save PER Results".
  void menuPERGrid_Click();

  QTableWidget* PERGrid;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Set_Cell(int row, int column, const std::string& text);
};

// Puts the table into the result window that holds it.
void Install_FixedLevelPERResult(QMdiSubWindow* window);
