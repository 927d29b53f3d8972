/*
 * The dialog shows an import request. Apply sets the options and then calls ApplyStructure, which
 * takes the file's separator, column count and proposed channels, rebuilds both channel lists and
 * the preview, and enables OK only when nothing is refused. A channel choice rebuilds both lists
 * so that neither offers the other's column. A separator choice probes the file again through
 * probeWith_ and applies the new structure. Answer reads the choices back.
 */
#include "ui/dialogs/setup_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace vorenta {

namespace {

// The label of the first list item, whose data is column 0.
const char kNotUsed[] = "не использ.";
// The top of the spin box's range, also used to clamp the requested decimation.
constexpr int kMaximumDecimation = 10000;
// The rows the import previews, and the most columns that share the
// preview's width (more keep their own widths and scroll).
constexpr int kPreviewRows = 5;
constexpr int kStretchedPreviewColumns = 4;

// A fixed-choice drop-down list with an object name.
QComboBox* MakeSelector(const char* name, QWidget* parent) {
  auto* selector = new QComboBox(parent);
  selector->setObjectName(name);
  selector->setEditable(false);
  return selector;
}

}  // namespace

TSetupForm::TSetupForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      firstChannel_(MakeSelector("ComboBox3", this)),
      secondChannel_(MakeSelector("ComboBox4", this)),
      decimation_(new QSpinBox(this)),
      removeDcOffset_(new QCheckBox("Remove DC offset", this)),
      analyticTransform_(new QCheckBox("Transform into the analitical signal", this)),
      separator_(MakeSelector("ComboBox5", this)),
      preview_(new QTableWidget(this)),
      refusal_(new QLabel(this)),
      ok_(new QPushButton("OK", this)) {
  setObjectName("SetupForm");
  firstChannel_->setToolTip(QString::fromUtf8("Какая колонка внутри файла содержит исследуемый сигнал"));
  decimation_->setObjectName("SpinEdit1");
  decimation_->setRange(1, kMaximumDecimation);
  decimation_->setWrapping(false);
  removeDcOffset_->setObjectName("CheckBox1");
  removeDcOffset_->setChecked(true);
  analyticTransform_->setObjectName("CheckBox2");

  // The list index is cast to FieldSeparator when probing, applying and answering, so these names
  // must follow the enumeration's order.
  for (const std::string_view name : kFieldSeparatorNames) separator_->addItem(QString::fromUtf8(name.data(), name.size()));
  separator_->setToolTip("What separates the fields; \";\", tab and space always do. Automatic: commas do when the "
                         "first data line holds two or more and no other separator");
  preview_->setObjectName("PreviewTable");
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  preview_->setSelectionMode(QAbstractItemView::NoSelection);
  preview_->setFocusPolicy(Qt::NoFocus);
  preview_->verticalHeader()->setVisible(false);
  preview_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows have a fixed height of the font height plus 6, which ShowPreview uses to size the table.
  preview_->verticalHeader()->setDefaultSectionSize(preview_->fontMetrics().height() + 6);
  preview_->setToolTip("The first data rows as they will be read");
  refusal_->setObjectName("PreviewRefusal");
  refusal_->setWordWrap(true);
  QPushButton* const ok = ok_;
  ok->setObjectName("Button1");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("Button2");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* form = new QFormLayout();
  form->addRow("1-st channel:", firstChannel_);
  form->addRow("2-nd channel:", secondChannel_);
  form->addRow("Decimation:", decimation_);
  form->addRow("Separator:", separator_);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  // Sized to its contents and not resizable, so no caption is ever clipped;
  // the buttons come last, under everything they confirm.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addLayout(form);
  layout->addWidget(preview_);
  layout->addWidget(refusal_);
  layout->addWidget(removeDcOffset_);
  layout->addWidget(analyticTransform_);
  layout->addLayout(buttons);

  // Focus goes through the four fields, then the buttons, then the two check boxes.
  setTabOrder(firstChannel_, secondChannel_);
  setTabOrder(secondChannel_, decimation_);
  setTabOrder(decimation_, separator_);
  setTabOrder(separator_, ok);
  setTabOrder(ok, cancel);
  setTabOrder(cancel, removeDcOffset_);
  setTabOrder(removeDcOffset_, analyticTransform_);

  connect(firstChannel_, &QComboBox::activated, this, [this](int index) {
    // Item data holds the column number, 0 for the first item. Both lists are rebuilt, so the
    // other list drops or regains the column.
    column1_ = static_cast<std::int16_t>(firstChannel_->itemData(index).toInt());
    FillSelectors();
  });
  connect(secondChannel_, &QComboBox::activated, this, [this](int index) {
    column2_ = static_cast<std::int16_t>(secondChannel_->itemData(index).toInt());
    FillSelectors();
  });
  // Another separator changes the file's columns: the file is probed again.
  connect(separator_, &QComboBox::activated, this, [this](int index) {
    // Without a probe function nothing happens, and Apply also disables the list in that case.
    // Otherwise the proposed channels of the new probe replace the ones chosen.
    if (probeWith_) ApplyStructure(probeWith_(static_cast<FieldSeparator>(index)));
  });
}

void TSetupForm::Apply(const ImportSettingsRequest& request) {
  setWindowTitle(QString::fromStdString(request.caption));
  // For example, a requested decimation of 0 becomes 1, and 20000 becomes 10000.
  decimation_->setValue(std::clamp<int>(request.decimation, 1, kMaximumDecimation));
  removeDcOffset_->setChecked(request.removeDcOffset);
  analyticTransform_->setChecked(request.analyticTransform);
  probeWith_ = request.probeWith;
  // The separator can be changed only when there is a function to probe with.
  separator_->setEnabled(static_cast<bool>(probeWith_));
  ApplyStructure(request);
}

void TSetupForm::ApplyStructure(const ImportSettingsRequest& request) {
  // Setting the index from code emits no `activated` signal, so this does not trigger another
  // probe.
  separator_->setCurrentIndex(static_cast<int>(request.separator));
  columnCount_ = request.columnCount;
  column1_ = request.proposedColumn1;
  column2_ = request.proposedColumn2;
  firstChannel_->setEnabled(request.selectorsEnabled);
  secondChannel_->setEnabled(request.selectorsEnabled);
  FillSelectors();
  ShowPreview(request);
  // OK stays disabled while the request carries a refusal.
  ok_->setEnabled(request.refusal.empty());
}

void TSetupForm::ShowPreview(const ImportSettingsRequest& request) {
  refusal_->setText(QString::fromStdString(request.refusal));
  refusal_->setVisible(!request.refusal.empty());
  // clear removes every item, including the header items; the counts are then set from the
  // request.
  preview_->clear();
  preview_->setRowCount(static_cast<int>(request.previewRows.size()));
  preview_->setColumnCount(request.columnCount);
  for (int row = 0; row < preview_->rowCount(); ++row) {
    const std::vector<std::string>& tokens = request.previewRows[row];
    // Short rows leave cells empty, and tokens beyond the column count are not shown.
    for (int column = 0; column < std::min<int>(preview_->columnCount(), static_cast<int>(tokens.size())); ++column) {
      preview_->setItem(row, column, new QTableWidgetItem(QString::fromStdString(tokens[column])));
    }
  }
  preview_->horizontalHeader()->setSectionResizeMode(request.columnCount <= kStretchedPreviewColumns
                                                        ? QHeaderView::Stretch
                                                        : QHeaderView::ResizeToContents);
  // Room for every preview row and, for a wide file, a scroll bar.
  const int rowsHeight = preview_->verticalHeader()->defaultSectionSize() * kPreviewRows;
  const int scrollBarHeight =
      request.columnCount > kStretchedPreviewColumns ? preview_->horizontalScrollBar()->sizeHint().height() : 0;
  // For example, a section size of 20 gives 100 for the five rows, plus the header, a scroll bar
  // when the file is wider than four columns, and the frame on both sides.
  preview_->setFixedHeight(preview_->horizontalHeader()->sizeHint().height() + rowsHeight + scrollBarHeight +
                           2 * preview_->frameWidth());
}

ImportSettingsAnswer TSetupForm::Answer(bool accepted) const {
  ImportSettingsAnswer answer;
  answer.accepted = accepted;
  answer.column1 = column1_;
  answer.column2 = column2_;
  // The range 1 .. 10000 fits the 16-bit field.
  answer.decimation = static_cast<std::uint16_t>(decimation_->value());
  answer.removeDcOffset = removeDcOffset_->isChecked();
  answer.analyticTransform = analyticTransform_->isChecked();
  answer.separator = static_cast<FieldSeparator>(separator_->currentIndex());
  return answer;
}

void TSetupForm::FillSelectors() {
  // Each list is filled with its own column chosen and the other list's column left out.
  FillSelector(firstChannel_, column1_, column2_);
  FillSelector(secondChannel_, column2_, column1_);
}

void TSetupForm::FillSelector(QComboBox* selector, std::int16_t own, std::int16_t other) {
  // Clearing and refilling change the current index; the blocker keeps those changes from being
  // signalled.
  const QSignalBlocker blocker(selector);
  selector->clear();
  selector->addItem(QString::fromUtf8(kNotUsed), 0);
  int chosen = -1;
  for (int n = 1; n <= columnCount_; ++n) {
    if (n == other) continue;
    selector->addItem(QString::number(n) + QString::fromUtf8("-я колонка"), n);
    // chosen counts list positions, which shift past the skipped column; for example, four columns
    // with other 2 and own 3 give "not used", 1, 3, 4, with own at index 2.
    if (n == own) chosen = selector->count() - 1;
  }
  // If own is 0 or equals other, chosen stays -1 and the list shows no item, which is an empty
  // text.
  selector->setCurrentIndex(chosen);
}

}  // namespace vorenta
