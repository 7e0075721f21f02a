/*
 * Shows receiver PER results in a table whose last row is always empty and waits for the next
 * result, keeping at most Rows_Kept filled rows with the oldest dropped first. Clear resets it to
 * that one empty row and names the headers after the measurement type; Add_Row fills the empty
 * row, marks the level cell in bold red when asked, and appends a fresh empty row. Rows collects
 * the header and every filled row as text, Results_Text joins them as comma-terminated lines for
 * the context menu's CSV save, and Install_FixedLevelPERResult feeds the table from an
 * Rx_Result_Feed's signals.
 */
#include "execution/FixedLevelPERResult.h"

#include "config/Globals.h"
#include "execution/Rx_Tests.h"
#include "views/Plot_File_IO.h"
#include "link/File_Dialog_Paths.h"
#include "link/Ui_Services.h"

#include <QAction>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableWidget>

#include <cmath>

namespace {

// The count and percentage headings carry the measurement type, e.g. type "PER" gives "PER Count
// #" and "PER (%)".
FixedLevelPERResult::Row_Cells Header_Cells(const std::string& type) {
  return {type + " Count #", "Power Level (dBm)", type + " (%)", "Packets Sent", "ACKs Received", "Time Taken (ms)"};
}

}  // namespace

FixedLevelPERResult::FixedLevelPERResult(QWidget* parent) : QWidget(parent), PERGrid(new QTableWidget(this)) {
  setObjectName("FixedLevelPERResult_View");
  PERGrid->setObjectName("PERGrid");
  PERGrid->setColumnCount(Columns);
  PERGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  PERGrid->horizontalHeader()->setHighlightSections(false);
  PERGrid->verticalHeader()->hide();
  PERGrid->verticalHeader()->setDefaultSectionSize(PERGrid->fontMetrics().height() + 6);
  PERGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  PERGrid->setSelectionMode(QAbstractItemView::NoSelection);
  // The custom policy turns a right-click into customContextMenuRequested, which pops up the save
  // menu.
  PERGrid->setContextMenuPolicy(Qt::CustomContextMenu);

  auto* menu = new QMenu("PERGrid", this);
  menu->setObjectName("menupergridmenu");
  QAction* save = menu->addAction("Save PER Results");
  save->setObjectName("menuPERGrid");
  connect(save, &QAction::triggered, this, [this] { menuPERGrid_Click(); });
  // The signal's point is in viewport coordinates, so it is mapped from the viewport to place the
  // menu at the click.
  connect(PERGrid, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->popup(PERGrid->viewport()->mapToGlobal(at)); });
  // The table starts empty, with headers for the measurement type in force at construction.
  Clear(Rx_State.Rx_Meas_Type);
}

void FixedLevelPERResult::Set_Cell(int row, int column, const std::string& text) {
  auto* item = new QTableWidgetItem(QString::fromStdString(text));
  PERGrid->setItem(row, column, item);
}

void FixedLevelPERResult::Clear(const std::string& meas_type) {
  PERGrid->clearContents();
  // The single empty row is the slot Add_Row fills next.
  PERGrid->setRowCount(1);
  // The header row stays in view above the results as the grid's own header, and
  // names the measurement in force whatever cleared the table.
  const Row_Cells header = Header_Cells(meas_type);
  for (int column = 0; column < Columns; ++column)
    PERGrid->setHorizontalHeaderItem(column,
                                     new QTableWidgetItem(QString::fromStdString(header[static_cast<std::size_t>(column)])));
  PERGrid->scrollToTop();
}

void FixedLevelPERResult::Add_Row(const Rx_Result_Row& result) {
  // With Rows_Kept rows filled, the oldest at the top is removed before the new result goes into
  // the empty last row.
  if (PERGrid->rowCount() - 1 >= Rows_Kept) PERGrid->removeRow(0);
  const int row = PERGrid->rowCount() - 1;
  for (int column = 0; column < Columns; ++column)
    Set_Cell(row, column, result.Cells[static_cast<std::size_t>(column)]);
  QTableWidgetItem* level = PERGrid->item(row, 1);
  QFont font = level->font();
  font.setBold(result.Level_Marked);
  level->setFont(font);
  level->setForeground(result.Level_Marked ? QColor(255, 0, 0) : QColor(0, 0, 0));
  // One more row keeps an empty row last for the next result.
  PERGrid->setRowCount(row + 2);
  // The newest results stay in view.
  PERGrid->scrollTo(PERGrid->model()->index(row, 0), QAbstractItemView::PositionAtBottom);
}

std::vector<FixedLevelPERResult::Row_Cells> FixedLevelPERResult::Rows() const {
  std::vector<Row_Cells> rows;
  Row_Cells header;
  for (int column = 0; column < Columns; ++column)
    if (const QTableWidgetItem* item = PERGrid->horizontalHeaderItem(column))
      header[static_cast<std::size_t>(column)] = item->text().toStdString();
  rows.push_back(header);
  // The last, empty row is left out; a header or cell without an item becomes an empty string.
  for (int row = 0; row + 1 < PERGrid->rowCount(); ++row) {
    Row_Cells cells;
    for (int column = 0; column < Columns; ++column)
      if (const QTableWidgetItem* item = PERGrid->item(row, column))
        cells[static_cast<std::size_t>(column)] = item->text().toStdString();
    rows.push_back(cells);
  }
  return rows;
}

std::string FixedLevelPERResult::Results_Text() const {
  std::string text;
  for (const Row_Cells& row : Rows()) {
    // A decimal comma would split a number into two fields.
    for (const std::string& cell : row) text += Globals::To_File_Decimal(cell) + ",";
    // Each row ends with a trailing comma and then CR LF.
    text += "\r\n";
  }
  return text;
}

void FixedLevelPERResult::menuPERGrid_Click() {
  const std::string path =
      File_Dialog_Paths::Ask_Save_Path("Select file", File_Kind::Results_Tables, "CSV file (*.csv)");
  // A cancelled dialog gives an empty path, and nothing is written.
  if (path.empty()) return;
  Plot_File::Write_Whole(path, Results_Text(), "Save PER Results");
}

void FixedLevelPERResult::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  constexpr int Margin = 7;  // 100 twips
  // The grid sits 7 pixels in from each edge and never gets a negative size in a tiny widget.
  PERGrid->setGeometry(Margin, Margin, std::max(0, width() - 2 * Margin), std::max(0, height() - 2 * Margin));
  // The viewport follows the new geometry only at the next layout pass.
  const int inner_width = PERGrid->width() - 2 * PERGrid->frameWidth();
  // The inner width is divided by 6.2, e.g. 620 inner pixels give 100-pixel columns.
  const int column_width = static_cast<int>(std::lround(inner_width / 6.2));
  // A header never loses its words to a narrow window.
  for (int column = 0; column < Columns; ++column)
    PERGrid->setColumnWidth(column, std::max(column_width, PERGrid->horizontalHeader()->sectionSizeHint(column)));
}

void Install_FixedLevelPERResult(QMdiSubWindow* window, Rx_Result_Feed& results) {
  auto* table = new FixedLevelPERResult;
  // The previous widget is deleted once the table has taken its place in the window.
  QWidget* old = window->widget();
  window->setWidget(table);
  delete old;
  // The connections have the table as receiver, so they end when the table is destroyed.
  QObject::connect(&results, &Rx_Result_Feed::Results_Cleared, table, &FixedLevelPERResult::Clear);
  QObject::connect(&results, &Rx_Result_Feed::Result_Row, table, &FixedLevelPERResult::Add_Row);
}
