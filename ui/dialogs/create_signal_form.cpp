/*
 * The dialog edits component rows in a table whose column count (5 or 6) marks the mode; switching
 * modes moves cell texts between columns. OK checks "Samples:" and snapshots the table's numbers
 * and both options into saved_, and Cancel rebuilds the table from that snapshot. Synthesise reads
 * the snapshot rather than the table, adds the current noise and sample texts, and passes the
 * settings to SynthesiseSignal.
 */
#include "ui/dialogs/create_signal_form.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/number_format.h"
#include "core/signal_synthesis.h"
#include "ui/services/platform.h"

namespace vorenta {

namespace {

// Both counts include column 0, the row number, leaving four or five values per row.
constexpr int kExponentialColumns = 5;
constexpr int kChirpColumns = 6;

// Adds a button with an object name to the side column and returns it for connecting.
QPushButton* AddButton(QVBoxLayout* layout, const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  layout->addWidget(button);
  return button;
}

}  // namespace

TForm2::TForm2(Platform& platform, QWidget* parent)
    : QDialog(parent), platform_(platform), grid_(new QTableWidget(this)),
      exponentials_(new QRadioButton("Sum of Exponentials", this)),
      chirps_(new QRadioButton("Line Frequency Modulation", this)), complex_(new QCheckBox("Complex Signal", this)),
      noise_(new QLineEdit("0", this)), samples_(new QLineEdit("1000", this)) {
  setObjectName("Form2");
  setWindowTitle("Create signal");
  resize(712, 435);
  grid_->setObjectName("StringGrid1");
  grid_->verticalHeader()->hide();
  grid_->setTabKeyNavigation(true);
  exponentials_->setObjectName("RadioButton1");
  exponentials_->setChecked(true);
  chirps_->setObjectName("RadioButton2");
  complex_->setObjectName("CheckBox1");
  complex_->setChecked(true);
  noise_->setObjectName("Edit1");
  samples_->setObjectName("Edit2");

  auto* side = new QVBoxLayout();
  side->addWidget(exponentials_);
  side->addWidget(chirps_);
  side->addWidget(complex_);
  auto* fields = new QGridLayout();
  fields->addWidget(new QLabel("Noise:", this), 0, 0);
  fields->addWidget(noise_, 0, 1);
  fields->addWidget(new QLabel("Samples:", this), 1, 0);
  fields->addWidget(samples_, 1, 1);
  side->addLayout(fields);
  connect(AddButton(side, "Button1", "Add", this), &QPushButton::clicked, this, [this] { AddClick(); });
  connect(AddButton(side, "Button2", "Delete", this), &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(AddButton(side, "Button3", "Clear all", this), &QPushButton::clicked, this, [this] { ClearAllClick(); });
  side->addStretch(1);
  QPushButton* ok = AddButton(side, "Button4", "OK", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(AddButton(side, "Button5", "Cancel", this), &QPushButton::clicked, this, [this] { CancelClick(); });
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(side);

  connect(complex_, &QCheckBox::clicked, this, [this] { ApplyComplexCaption(); });
  connect(exponentials_, &QRadioButton::clicked, this, [this] { SetChirpMode(false); });
  connect(chirps_, &QRadioButton::clicked, this, [this] { SetChirpMode(true); });

  // The column count is set first because ApplyHeaders reads the mode from it. ClearAllClick
  // leaves one default row, and saved_ is taken from that row, so a Cancel before any OK brings
  // this table back.
  grid_->setColumnCount(kExponentialColumns);
  ApplyHeaders();
  ApplyComplexCaption();
  ClearAllClick();
  saved_ = CurrentState();
}

// Reads the snapshot, so ticking the box without pressing OK changes nothing here.
bool TForm2::IsComplex() const { return saved_.complex; }

void TForm2::ApplyHeaders() {
  const bool chirp = grid_->columnCount() == kChirpColumns;
  grid_->setHorizontalHeaderLabels(chirp ? QStringList{"", "Amplitude", "Frequency1", "Frequency2", "Phase",
                                                       "Damping Factor"}
                                         : QStringList{"", "Amplitude", "Frequency", "Phase", "Damping Factor"});
  ApplyColumnWidths();
}

void TForm2::ApplyColumnWidths() {
  constexpr int kCellPadding = 12;  // the cell's margins and grid line
  const int dataColumns = grid_->columnCount() - 1;
  if (dataColumns <= 0) return;
  grid_->setColumnWidth(0, 32);
  // The width left after column 0 and 8 pixels is split evenly; for example, a viewport of 600
  // with column 0 at 32 gives (600 - 32 - 8) / 4 = 140 for four data columns.
  const int share = (grid_->viewport()->width() - grid_->columnWidth(0) - 8) / dataColumns;
  // Never narrower than the header and the cells, so nothing is cut when the
  // table is narrow (as before the first show lays it out).
  for (int column = 1; column <= dataColumns; ++column) {
    int needed = grid_->horizontalHeader()->sectionSizeHint(column);
    for (int row = 0; row < grid_->rowCount(); ++row) {
      if (const QTableWidgetItem* item = grid_->item(row, column)) {
        needed = std::max(needed, grid_->fontMetrics().horizontalAdvance(item->text()) + kCellPadding);
      }
    }
    grid_->setColumnWidth(column, std::max(share, needed));
  }
}

void TForm2::ApplyComplexCaption() {
  exponentials_->setText(complex_->isChecked() ? "Sum of Exponentials" : "Sum of Sinusoids");
}

void TForm2::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ApplyColumnWidths();
}

void TForm2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The layout gives the table its width only now.
  ApplyColumnWidths();
}

void TForm2::SetCell(int row, int column, const QString& text) {
  auto* item = new QTableWidgetItem(text);
  // Only the row number is read-only; the value cells stay editable.
  if (column == 0) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  grid_->setItem(row, column, item);
}

double TForm2::CellValue(int row, int column) const {
  const QTableWidgetItem* item = grid_->item(row, column);
  // A missing cell reads as 0.
  return item == nullptr ? 0.0 : ReadDecimalPrefix(item->text().toStdString());
}

void TForm2::RenumberRows() {
  for (int row = 0; row < grid_->rowCount(); ++row) SetCell(row, 0, QString::number(row + 1));
}

void TForm2::AddClick() {
  const int row = grid_->rowCount();
  grid_->insertRow(row);
  // New rows take amplitude 1 and frequency 0.1, then Frequency2 0.2 in chirp mode, then phase 0
  // and damping 0. `column` moves past the extra column, so phase and damping land in the last
  // two.
  SetCell(row, 0, QString::number(row + 1));
  SetCell(row, 1, "1");
  SetCell(row, 2, "0.1");
  int column = 3;
  if (grid_->columnCount() == kChirpColumns) SetCell(row, column++, "0.2");
  SetCell(row, column++, "0");
  SetCell(row, column, "0");
}

void TForm2::DeleteClick() {
  const int current = grid_->currentRow();
  if (current < 0) return;
  const int last = grid_->rowCount() - 1;
  // Values below the current row move up one, and the last row is blanked; column 0 keeps its
  // numbers. For example, with four rows and current index 1, rows 2 and 3 move up and row 3 is
  // blanked but kept, since 1 + 1 is not above 2; current index 3 removes it instead.
  for (int row = current; row < last; ++row) {
    for (int column = 1; column < grid_->columnCount(); ++column) {
      const QTableWidgetItem* below = grid_->item(row + 1, column);
      SetCell(row, column, below == nullptr ? QString() : below->text());
    }
  }
  for (int column = 1; column < grid_->columnCount(); ++column) SetCell(last, column, QString());
  // Rows are counted from the header, as the user sees them: the first two
  // component rows keep the table's length and leave an empty last row.
  if (current + 1 > 2) grid_->removeRow(last);
}

void TForm2::ClearAllClick() {
  // Drops every row, then adds one row with the default values.
  grid_->setRowCount(0);
  AddClick();
}

void TForm2::SetChirpMode(bool chirp) {
  const bool isChirp = grid_->columnCount() == kChirpColumns;
  if (chirp == isChirp) return;
  const auto text = [this](int row, int column) {
    const QTableWidgetItem* item = grid_->item(row, column);
    return item == nullptr ? QString() : item->text();
  };
  // For chirp mode the new column is added first, and phase and damping move right starting from
  // the last column, so nothing is overwritten before it is copied. Frequency2 starts as a copy of
  // the frequency.
  if (chirp) {
    grid_->setColumnCount(kChirpColumns);
    for (int row = 0; row < grid_->rowCount(); ++row) {
      SetCell(row, 5, text(row, 4));
      SetCell(row, 4, text(row, 3));
      SetCell(row, 3, text(row, 2));
    }
  } else {
    // Back in exponential mode, phase and damping move left over Frequency2 before the last column
    // is dropped, so Frequency2 is lost.
    for (int row = 0; row < grid_->rowCount(); ++row) {
      SetCell(row, 3, text(row, 4));
      SetCell(row, 4, text(row, 5));
    }
    grid_->setColumnCount(kExponentialColumns);
  }
  // The radio buttons are set to match the mode without emitting signals.
  const QSignalBlocker blockExponentials(exponentials_);
  const QSignalBlocker blockChirps(chirps_);
  exponentials_->setChecked(!chirp);
  chirps_->setChecked(chirp);
  ApplyHeaders();
}

TForm2::SavedState TForm2::CurrentState() const {
  SavedState state;
  state.columns = grid_->columnCount();
  state.chirp = chirps_->isChecked();
  state.complex = complex_->isChecked();
  // Each row keeps one number per data column, read as CellValue reads it; the typed text itself
  // is not kept.
  for (int row = 0; row < grid_->rowCount(); ++row) {
    std::vector<double> values;
    for (int column = 1; column < grid_->columnCount(); ++column) values.push_back(CellValue(row, column));
    state.rows.push_back(std::move(values));
  }
  return state;
}

void TForm2::Restore(const SavedState& state) {
  grid_->setColumnCount(state.columns);
  grid_->setRowCount(static_cast<int>(state.rows.size()));
  for (int row = 0; row < grid_->rowCount(); ++row) {
    for (int column = 1; column < state.columns; ++column) {
      // Cells get the stored numbers as FormatGeneral writes them, so their text can differ from
      // what was typed.
      SetCell(row, column, QString::fromStdString(FormatGeneral(state.rows[static_cast<std::size_t>(row)]
                                                                     [static_cast<std::size_t>(column - 1)])));
    }
  }
  RenumberRows();
  exponentials_->setChecked(!state.chirp);
  chirps_->setChecked(state.chirp);
  complex_->setChecked(state.complex);
  ApplyComplexCaption();
  ApplyHeaders();
}

void TForm2::OkClick() {
  // Too few samples shows the message and leaves the dialog open with saved_ unchanged.
  if (ReadInteger(samples_->text().toStdString()) < kSmallestGeneratorSamples) {
    platform_.ShowMessage(this, QString::fromUtf8(kTooFewSamplesMessage));
    return;
  }
  saved_ = CurrentState();
  accept();
}

void TForm2::CancelClick() {
  Restore(saved_);
  reject();
}

void TForm2::Synthesise() {
  GeneratorSettings settings;
  settings.Mode = saved_.chirp ? GeneratorMode::kLineFrequencyModulation : GeneratorMode::kSumOfExponentials;
  settings.ComplexSignal = saved_.complex;
  settings.Noise = ReadDecimalPrefix(noise_->text().toStdString());
  settings.Samples = ReadInteger(samples_->text().toStdString());
  for (const std::vector<double>& row : saved_.rows) {
    // Rows shorter than expected give 0 for the missing values.
    const auto cell = [&row](std::size_t i) { return i < row.size() ? row[i] : 0.0; };
    GeneratorComponent component;
    component.Amplitude = cell(0);
    component.Frequency = cell(1);
    // Chirp rows hold amplitude, frequency, Frequency2, phase and damping, so phase is index 3 and
    // damping is 4; other rows put phase at 2 and damping at 3.
    const std::size_t phase = saved_.chirp ? 3 : 2;
    if (saved_.chirp) component.Frequency2 = cell(2);
    component.Phase = cell(phase);
    component.Damping = cell(phase + 1);
    settings.Components.push_back(component);
  }
  SynthesiseSignal(settings);
}

}  // namespace vorenta
