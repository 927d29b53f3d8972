#pragma once
// The component table (StringGrid1) of the spectrum tab: its column layouts,
// its rows from a run's results, and the marking of rows that the model
// rebuilt after a sinusoid fit leaves out. Grid row r is the table's row
// r + 1 (the header row is the grid's own header); column 0 holds the row
// number, with a leading "_" on a marked (excluded) row, which is drawn grey
// and without the "_".

#include <QColor>
#include <QString>
#include <string>
#include <vector>

#include "spectrum/spectrum_result.h"

class QTableWidget;

namespace vorenta {

inline const QColor kMarkedRowText(128, 128, 128);

// Draws marked rows grey and hides their "_"; installs itself on `grid`.
void InstallMarkedRowDrawing(QTableWidget* grid);

// `rows` numbered rows "1" .. rows, header "A", "F", "Fi" (and "Alfa" in a
// fifth column when `withDamping`), cells emptied.
void ResetComponentRows(QTableWidget* grid, int rows, bool withDamping);

// The column widths after a splitter move or a run: kind 1 shares the width
// among three value columns, kinds 2 and 3 among four (fifth column "Alfa");
// other kinds keep the columns.
void SpreadComponentColumns(QTableWidget* grid, int resultKind);

// Rows of kinds 2 .. 7 from the result's components: amplitude, frequency
// per time unit (divided by `timeStep`), phase and, with a fifth column,
// damping.
void FillSpectrumComponentRows(QTableWidget* grid, const SpectrumResult& result, double timeStep);

// Rows of a sinusoid fit (kind 1): the constant term, then the components,
// frequencies in cycles per sample.
void FillSinusoidComponentRows(QTableWidget* grid, const SpectrumResult& result);

// Column 0 of every grid row (the row labels, "_" kept).
std::vector<std::string> ComponentRowLabels(const QTableWidget* grid);

bool IsRowMarked(const QTableWidget* grid, int row);
// Adds or removes the leading "_" of grid row `row`.
void ToggleRowMark(QTableWidget* grid, int row);

// The relative error of the sinusoid model of `result` without the marked
// rows (grid row 0 the constant term, row i + 1 component i), rebuilt into
// SampleBuffer.
double SynthesiseUnmarkedModel(const QTableWidget* grid, const SpectrumResult& result, int selectionStart,
                               int selectionEnd);

}  // namespace vorenta
