/*
 * Builds and sizes the small read-only readout tables. Make creates a grid in which every cell
 * already holds an item, because Set_Text, Text and the colour setters all write through item()
 * without checks. Fit then sets column widths from twips, widening each kept column to its longest
 * text in a visible row, and fixes the widget to the shown columns and the visible rows. Widths
 * are measured only inside Fit, so it must run again after texts change.
 */
#include "views/Readout_Grid.h"

#include "views/Twips.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace Readout_Grid {

QString Difference_Sign() { return QString(QChar(0x00F0)); }

QTableWidget* Make(const QString& name, int rows, int columns, QWidget* parent) {
  auto* grid = new QTableWidget(rows, columns, parent);
  grid->setObjectName(name);
  QFont font = grid->font();
  // Caps the font at 8 points; an inherited size that is already smaller is kept.
  font.setPointSizeF(std::min(font.pointSizeF(), 8.0));
  grid->setFont(font);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->setFocusPolicy(Qt::NoFocus);
  // Every cell gets an item up front, so the helpers below can dereference item() for any row and
  // column in range.
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      grid->setItem(row, column, item);
    }
  return grid;
}

void Fit(QTableWidget* grid, std::span<const int> twips, int shown_columns) {
  const QFontMetrics metrics(grid->font());
  // Only columns that exist in the grid and also have a twips entry are sized; extra twips entries
  // are ignored.
  const int columns = std::min(grid->columnCount(), static_cast<int>(twips.size()));
  const int shown = shown_columns < 0 ? columns : std::min(shown_columns, columns);
  // The width starts at both frames plus 2 and adds each shown column plus 1: with a frame of 1
  // and shown columns of 50 and 60 px it is 4 + 51 + 61 = 116.
  int width = 2 * grid->frameWidth() + 2;
  for (int column = 0; column < columns; ++column) {
    const int wanted = twips[static_cast<std::size_t>(column)];
    int needed = static_cast<int>(Twips::To_Px(wanted));
    // A cell spanning rows is as wide as its column, so its text counts once.
    if (wanted > 0)
      for (int row = 0; row < grid->rowCount(); ++row)
        if (!grid->isRowHidden(row))
          needed = std::max(needed, metrics.horizontalAdvance(grid->item(row, column)->text()) + 10);
    // A column of 0 twips is hidden but still gets a width, and it never counts toward the
    // widget's width.
    grid->setColumnHidden(column, wanted == 0);
    grid->setColumnWidth(column, needed);
    if (wanted > 0 && column < shown) width += needed + 1;
  }
  // Hidden rows still get the row height; only visible rows add to the fixed height.
  const int row_height = metrics.height() + 4;
  int height = 2 * grid->frameWidth() + 2;
  for (int row = 0; row < grid->rowCount(); ++row) {
    grid->setRowHeight(row, row_height);
    if (!grid->isRowHidden(row)) height += row_height;
  }
  grid->setFixedSize(width, height);
}

void Set_Text(QTableWidget* grid, int row, int column, const QString& text) { grid->item(row, column)->setText(text); }

QString Text(const QTableWidget* grid, int row, int column) { return grid->item(row, column)->text(); }

void Set_Row_Colour(QTableWidget* grid, int row, const QColor& colour) {
  for (int column = 0; column < grid->columnCount(); ++column) Set_Colour(grid, row, column, colour);
}

void Set_Colour(QTableWidget* grid, int row, int column, const QColor& colour) {
  grid->item(row, column)->setForeground(colour);
}

}  // namespace Readout_Grid
