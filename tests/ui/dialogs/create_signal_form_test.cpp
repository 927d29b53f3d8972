/*
 * Qt tests of the create-signal dialog TForm2. They cover its default row, the column layouts of
 * the sinusoid and chirp modes, and the samples that Ok followed by Synthesise writes into the
 * global signal store. They also cover the restore on Cancel, adding and deleting rows, and the
 * refusal of sample counts below two. init resets the store and builds a fresh form over a fake
 * platform, whose messages list records refusals. Accept presses Ok, asserts the dialog was
 * accepted and then synthesises.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QHeaderView>
#include <QtTest>
#include <cmath>
#include <numbers>

#include "core/signal_store.h"
#include "tests/ui/fake_platform.h"
#include "tests/ui/ui_test_support.h"
#include "ui/dialogs/create_signal_form.h"

using vorenta::testing::Find;

namespace {

// A cell never filled has no item, so it is read as an empty string rather than through a null
// pointer.
QString Cell(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item == nullptr ? QString() : item->text();
}

void SetCellText(QTableWidget* grid, int row, int column, const QString& text) {
  // The table takes ownership of the new item, so no delete is needed here.
  grid->setItem(row, column, new QTableWidgetItem(text));
}

}  // namespace

class CreateSignalFormTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() {
    // The store is reset so that every test starts with no signal. The refusal test depends on
    // SignalLength staying 0.
    vorenta::ResetSignalStore();
    platform_.messages.clear();
    form_ = std::make_unique<vorenta::TForm2>(platform_);
    grid_ = Find<QTableWidget>(form_.get(), "StringGrid1");
  }
  void cleanup() { form_.reset(); }

  void startsWithOneDefaultExponentialRow() {
    QCOMPARE(form_->windowTitle(), QString("Create signal"));
    QCOMPARE(grid_->columnCount(), 5);
    QCOMPARE(grid_->rowCount(), 1);
    QCOMPARE(grid_->horizontalHeaderItem(4)->text(), QString("Damping Factor"));
    // Column 1 holds the amplitude and column 2 the frequency; Edit2 holds the sample count.
    QCOMPARE(Cell(grid_, 0, 1), QString("1"));
    QCOMPARE(Cell(grid_, 0, 2), QString("0.1"));
    QVERIFY(Find<QRadioButton>(form_.get(), "RadioButton1")->isChecked());
    QVERIFY(Find<QCheckBox>(form_.get(), "CheckBox1")->isChecked());
    QCOMPARE(Find<QLineEdit>(form_.get(), "Edit1")->text(), QString("0"));
    QCOMPARE(Find<QLineEdit>(form_.get(), "Edit2")->text(), QString("1000"));
  }

  // On first show, and in both modes, every column is at least as wide as
  // its header and its cells.
  void columnsShowTheirWholeHeaders() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    for (const bool chirp : {false, true}) {
      Find<QRadioButton>(form_.get(), chirp ? "RadioButton2" : "RadioButton1")->click();
      for (int column = 1; column < grid_->columnCount(); ++column) {
        const QString header = grid_->horizontalHeaderItem(column)->text();
        // Each column must be at least its header's size hint, and strictly wider than the header
        // text's advance.
        QVERIFY2(grid_->columnWidth(column) >= grid_->horizontalHeader()->sectionSizeHint(column), qPrintable(header));
        QVERIFY2(grid_->columnWidth(column) > grid_->fontMetrics().horizontalAdvance(header), qPrintable(header));
      }
    }
  }

  void complexDefaultRowIsCosineAndSine() {
    Accept();
    QCOMPARE(vorenta::SignalLength, 1000u);
    // The frequency 0.1 gives the phase 0.2 pi n, so at n = 5 the phase is pi: cos gives -1 and
    // sin gives 0.
    QVERIFY(std::abs(vorenta::Channel1[5] - (-1.0)) < 1e-12);
    QVERIFY(std::abs(vorenta::Channel2[5]) < 1e-12);
    for (int n : {1, 17, 999}) {
      QVERIFY(std::abs(vorenta::Channel1[n] - std::cos(0.2 * std::numbers::pi * n)) < 1e-12);
      QVERIFY(std::abs(vorenta::Channel2[n] - std::sin(0.2 * std::numbers::pi * n)) < 1e-12);
    }
    QVERIFY(vorenta::Channel2Present);
    // With 1000 samples, the selection ends at the last one, index 999.
    QCOMPARE(vorenta::SelectionEnd, 999);
    QCOMPARE(vorenta::TimeBase.TimeStep(), 1.0);
  }

  void realSignalReadsSumOfSinusoidsAndHasNoSecondChannel() {
    // Clicking the box unchecks the complex option, so the first radio button reads "Sum of
    // Sinusoids" and no second channel is made.
    Find<QCheckBox>(form_.get(), "CheckBox1")->click();
    QCOMPARE(Find<QRadioButton>(form_.get(), "RadioButton1")->text(), QString("Sum of Sinusoids"));
    Accept();
    QVERIFY(!form_->IsComplex());
    QVERIFY(!vorenta::Channel2Present);
    for (int n = 0; n < 1000; n += 37) QCOMPARE(vorenta::Channel2[n], 0.0);
  }

  void dampingLowersTheEnvelopeToOneOverEAtSample100() {
    // With frequency 0, the cosine is 1 and channel 1 equals the envelope exp(-0.01 n). At n = 100
    // that is exp(-1).
    SetCellText(grid_, 0, 2, "0");
    SetCellText(grid_, 0, 4, "-0.01");
    Accept();
    QVERIFY(std::abs(vorenta::Channel1[100] - std::exp(-1.0)) < 1e-12);
  }

  void chirpReachesOneHundredFiftyCyclesAtTheEnd() {
    Find<QRadioButton>(form_.get(), "RadioButton2")->click();
    // Chirp mode inserts Frequency2 as column 3, which moves the later columns one place to the
    // right.
    QCOMPARE(grid_->columnCount(), 6);
    QCOMPARE(grid_->horizontalHeaderItem(2)->text(), QString("Frequency1"));
    QCOMPARE(Cell(grid_, 0, 3), QString("0.1"));  // Frequency copied into Frequency2
    SetCellText(grid_, 0, 3, "0.2");
    Accept();
    // theta(n) = 2 pi (0.1 n + 0.1 n^2 / 2000), 150 cycles at n = 1000.
    const double theta = 2 * std::numbers::pi * (0.1 * 999 + 0.1 * 999.0 * 999.0 / 2000);
    // Frequency1 0.1 rising to Frequency2 0.2 over 1000 samples is a sweep of 0.1 / 1000 per
    // sample. Its half enters the quadratic term.
    QVERIFY(std::abs(vorenta::Channel1[999] - std::cos(theta)) < 1e-9);
    QVERIFY(std::abs(vorenta::Channel2[999] - std::sin(theta)) < 1e-9);
  }

  void switchingModesKeepsTheRowValues() {
    SetCellText(grid_, 0, 1, "2");
    SetCellText(grid_, 0, 2, "0.3");
    SetCellText(grid_, 0, 3, "0.5");
    SetCellText(grid_, 0, 4, "-0.02");
    Find<QRadioButton>(form_.get(), "RadioButton2")->click();
    // The values in columns 3 and 4 move to columns 4 and 5 in chirp mode, and they come back when
    // the sinusoid mode removes Frequency2.
    QCOMPARE(Cell(grid_, 0, 4), QString("0.5"));
    QCOMPARE(Cell(grid_, 0, 5), QString("-0.02"));
    Find<QRadioButton>(form_.get(), "RadioButton1")->click();
    QCOMPARE(grid_->columnCount(), 5);
    QCOMPARE(Cell(grid_, 0, 1), QString("2"));
    QCOMPARE(Cell(grid_, 0, 2), QString("0.3"));
    QCOMPARE(Cell(grid_, 0, 3), QString("0.5"));
    QCOMPARE(Cell(grid_, 0, 4), QString("-0.02"));
  }

  void cancelBringsBackTheLastAcceptedTable() {
    SetCellText(grid_, 0, 1, "3");
    Accept();
    // After an accepted one-row table, the test adds a row, changes a cell, switches to chirp mode
    // and unchecks the box. Cancel must undo all of these.
    form_->AddClick();
    SetCellText(grid_, 0, 1, "9");
    Find<QRadioButton>(form_.get(), "RadioButton2")->click();
    Find<QCheckBox>(form_.get(), "CheckBox1")->click();
    form_->CancelClick();
    // Cancel leaves the dialog rejected.
    QCOMPARE(form_->result(), static_cast<int>(QDialog::Rejected));
    QCOMPARE(grid_->rowCount(), 1);
    QCOMPARE(grid_->columnCount(), 5);
    QCOMPARE(Cell(grid_, 0, 1), QString("3"));
    QVERIFY(Find<QRadioButton>(form_.get(), "RadioButton1")->isChecked());
    QVERIFY(Find<QCheckBox>(form_.get(), "CheckBox1")->isChecked());
  }

  void cancelBeforeAnyOkKeepsTheDefaultRow() {
    SetCellText(grid_, 0, 1, "5");
    form_->CancelClick();
    // With no Ok yet, Cancel restores the default row of amplitude 1 and frequency 0.1.
    QCOMPARE(Cell(grid_, 0, 1), QString("1"));
    QCOMPARE(Cell(grid_, 0, 2), QString("0.1"));
  }

  void deleteShiftsRowsUp() {
    form_->AddClick();
    form_->AddClick();
    SetCellText(grid_, 1, 1, "2");
    SetCellText(grid_, 2, 1, "3");
    grid_->setCurrentCell(1, 1);  // the second component row keeps the length
    form_->DeleteClick();
    // Deleting a row that is not the last shifts the rows below it up and blanks the last one, so
    // the row count stays at three.
    QCOMPARE(grid_->rowCount(), 3);
    QCOMPARE(Cell(grid_, 1, 1), QString("3"));
    QCOMPARE(Cell(grid_, 2, 1), QString());
    grid_->setCurrentCell(2, 1);  // the third one is removed
    form_->DeleteClick();
    QCOMPARE(grid_->rowCount(), 2);
    // Clear all leaves a single row holding the default amplitude.
    form_->ClearAllClick();
    QCOMPARE(grid_->rowCount(), 1);
    QCOMPARE(Cell(grid_, 0, 1), QString("1"));
  }

  // A single sample, a negative count and text that is not a number must all be refused.
  void refusesFewerThanTwoSamples_data() {
    QTest::addColumn<QString>("samples");
    QTest::newRow("one") << "1";
    QTest::newRow("negative") << "-5";
    QTest::newRow("not a number") << "many";
  }
  void refusesFewerThanTwoSamples() {
    QFETCH(QString, samples);
    Find<QLineEdit>(form_.get(), "Edit2")->setText(samples);
    form_->OkClick();
    // A refusal shows exactly one message, leaves the dialog unaccepted and writes nothing to the
    // store.
    QCOMPARE(platform_.messages.size(), 1);
    QVERIFY(form_->result() != QDialog::Accepted);
    QCOMPARE(vorenta::SignalLength, 0u);
  }

 private:
  // Synthesise is called separately after Ok. The tests read the store only after it.
  void Accept() {
    form_->OkClick();
    QCOMPARE(form_->result(), static_cast<int>(QDialog::Accepted));
    form_->Synthesise();
  }

  // Declared before form_, so it is destroyed after the form that was built over it.
  vorenta::testing::FakePlatform platform_;
  std::unique_ptr<vorenta::TForm2> form_;
  QTableWidget* grid_ = nullptr;
};

QTEST_MAIN(CreateSignalFormTest)
#include "create_signal_form_test.moc"
