#pragma once
// The small read-only grids under the two-gate graphs (marker readouts, results):
// no headers or scroll bars, small type, column widths given in twips and grown
// to fit their texts. A column or row of width or height 0 is hidden, as the
// tables hide the columns a signal kind does not measure.

#include <QColor>
#include <QString>

#include <span>

class QTableWidget;
class QWidget;

namespace Readout_Grid {

// The marker tables' difference headers start with character 240 of the ANSI
// code page, as the grids have always shown them.
QString Difference_Sign();

// A grid of `rows` x `columns` empty, left-aligned cells, object name `name`.
QTableWidget* Make(const QString& name, int rows, int columns, QWidget* parent);

// Sets the column widths (twips; 0 hides the column) and fixes the grid's size to
// its first `shown_columns` columns (all when -1) and to the rows not hidden.
void Fit(QTableWidget* grid, std::span<const int> twips, int shown_columns = -1);

void Set_Text(QTableWidget* grid, int row, int column, const QString& text);
QString Text(const QTableWidget* grid, int row, int column);
void Set_Row_Colour(QTableWidget* grid, int row, const QColor& colour);
void Set_Colour(QTableWidget* grid, int row, int column, const QColor& colour);

}  // namespace Readout_Grid
