/*
 * Fills and reads the spectrum tab's component table. ResetComponentRows and
 * SpreadComponentColumns set up the rows, headers and widths. The Fill functions then write
 * formatted values into cells that already exist, and any value that falls outside the grid is
 * dropped. A row is excluded by putting kMark in front of its column-0 label: the delegate greys
 * such rows, ToggleRowMark flips the prefix, and IsRowMarked and SynthesiseUnmarkedModel read it
 * back. The label text is therefore the only place the marks are kept.
 */
#include "ui/spectrum_tab/component_table.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "spectrum/result_model.h"
#include "spectrum/sinusoid_objective.h"

namespace vorenta {

namespace {

const QString kMark = QStringLiteral("_");

class MarkedRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // Every column of a marked row turns grey because the test reads column 0 of the same row; only
  // column 0 hides its first character, and the stored label keeps it.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QString label = index.sibling(index.row(), 0).data().toString();
    if (!label.startsWith(kMark)) return;
    option->palette.setColor(QPalette::Text, kMarkedRowText);
    if (index.column() == 0) option->text = label.mid(1);
  }
};

void SetCell(QTableWidget* grid, int row, int column, const std::string& text) {
  // Cells out of range are ignored, so a damping value written to a four-column grid without the
  // Alfa column is silently dropped.
  if (row >= grid->rowCount() || column >= grid->columnCount()) return;
  grid->setItem(row, column, new QTableWidgetItem(QString::fromStdString(text)));
}

// Writes a value only when it is a number; the table never shows NaN or INF.
void SetNumber(QTableWidget* grid, int row, int column, const char* picture, double value) {
  SetCell(grid, row, column, std::isfinite(value) ? FormatFloat(picture, value) : std::string());
}

}  // namespace

// The delegate is parented to the grid, which therefore owns it.
void InstallMarkedRowDrawing(QTableWidget* grid) { grid->setItemDelegate(new MarkedRowDelegate(grid)); }

void ResetComponentRows(QTableWidget* grid, int rows, bool withDamping) {
  grid->clearContents();
  grid->setColumnCount(withDamping ? 5 : 4);
  // A negative count gives an empty grid, and the numbering loop then runs zero times.
  grid->setRowCount(std::max(rows, 0));
  QStringList header{"", "A", "F", "Fi"};
  if (withDamping) header << "Alfa";
  grid->setHorizontalHeaderLabels(header);
  for (int row = 0; row < rows; ++row) SetCell(grid, row, 0, std::to_string(row + 1));
}

void SpreadComponentColumns(QTableWidget* grid, int resultKind) {
  // This is the width left for the value columns. Example: a viewport of 460 with column 0 at 32
  // leaves 428, so a sinusoid fit gets (428 - 7) / 3 = 140 per column and the Prony kinds get (428
  // - 8) / 4 = 105; no column goes below 20.
  const int free = grid->viewport()->width() - grid->columnWidth(0);
  if (resultKind == result_kind::kSinusoidFit) {
    grid->setColumnCount(4);
    for (int c = 1; c <= 3; ++c) grid->setColumnWidth(c, std::max(20, (free - 7) / 3));
  } else if (resultKind == result_kind::kProny || resultKind == result_kind::kPronyModified) {
    grid->setColumnCount(5);
    grid->setHorizontalHeaderItem(4, new QTableWidgetItem("Alfa"));
    for (int c = 1; c <= 4; ++c) grid->setColumnWidth(c, std::max(20, (free - 8) / 4));
  }
}

void FillSpectrumComponentRows(QTableWidget* grid, const SpectrumResult& result, double timeStep) {
  // A zero, negative or non-finite step falls back to 1, which leaves frequencies in cycles per
  // sample; with step 0.5, a frequency of 0.1 shows as 0.2.
  const double step = (std::isfinite(timeStep) && timeStep > 0) ? timeStep : 1.0;
  for (std::size_t r = 0; r < result.Components.size(); ++r) {
    const int row = static_cast<int>(r);
    const ComponentRecord& component = result.Components[r];
    SetNumber(grid, row, 1, "0.#######", component.Amplitude);
    SetNumber(grid, row, 2, "0.#######", component.Frequency / step);
    SetNumber(grid, row, 3, "0.###", component.Phase);
    SetNumber(grid, row, 4, "0.######", component.Damping);
  }
}

void FillSinusoidComponentRows(QTableWidget* grid, const SpectrumResult& result) {
  const std::vector<ComponentRecord> rows = ComponentRows(result);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r);
    SetNumber(grid, row, 1, "0.####", rows[r].Amplitude);
    if (r == 0) {
      // Row 0 holds the constant term, and its frequency is written as a literal 0 rather than
      // formatted.
      SetCell(grid, row, 2, "0");
    } else {
      SetNumber(grid, row, 2, "0.#######", rows[r].Frequency);
    }
    SetNumber(grid, row, 3, "0.###", rows[r].Phase);
  }
}

std::vector<std::string> ComponentRowLabels(const QTableWidget* grid) {
  std::vector<std::string> labels;
  for (int row = 0; row < grid->rowCount(); ++row) {
    const QTableWidgetItem* item = grid->item(row, 0);
    labels.push_back(item != nullptr ? item->text().toStdString() : std::string());
  }
  return labels;
}

bool IsRowMarked(const QTableWidget* grid, int row) {
  const QTableWidgetItem* item = grid->item(row, 0);
  return item != nullptr && item->text().startsWith(kMark);
}

void ToggleRowMark(QTableWidget* grid, int row) {
  if (row < 0 || row >= grid->rowCount()) return;
  QTableWidgetItem* item = grid->item(row, 0);
  if (item == nullptr) return;
  const QString text = item->text();
  item->setText(text.startsWith(kMark) ? text.mid(1) : kMark + text);
}

double SynthesiseUnmarkedModel(const QTableWidget* grid, const SpectrumResult& result, int selectionStart,
                               int selectionEnd) {
  std::vector<double> amplitude;
  std::vector<double> frequency;
  std::vector<double> phase;
  for (std::size_t i = 0; i < result.Components.size(); ++i) {
    // Component i sits at grid row i + 1 because row 0 is the constant term; with three components
    // and row 2 marked, component 1 is skipped.
    if (IsRowMarked(grid, static_cast<int>(i) + 1)) continue;
    amplitude.push_back(result.Components[i].Amplitude);
    frequency.push_back(result.Components[i].Frequency);
    phase.push_back(result.Components[i].Phase);
  }
  // The constant term goes last, with its frequency forced to 0, so each marked row removes one
  // entry from the arrays passed on.
  if (!IsRowMarked(grid, 0)) {
    amplitude.push_back(result.ConstantTerm.Amplitude);
    frequency.push_back(0.0);
    phase.push_back(result.ConstantTerm.Phase);
  }
  return SynthesiseModel(static_cast<int>(amplitude.size()), amplitude.data(), frequency.data(), phase.data(),
                         selectionStart, selectionEnd);
}

}  // namespace vorenta
