/*
 * Drives the spectrum tab of the main window end to end through its widgets, found by object name,
 * and checks what the user would see. A FakePlatform records the messages, clipboard text and
 * images, and open and save requests, and it answers save dialogs from a queue. Before every test,
 * init clears the global signal store and result model and builds a new window on tab 1. Each test
 * loads a closed-form signal from Tones, picks a method, clicks Run, and reads results back from
 * the widgets, the global tables and the tab's private state through SpectrumViewProbe. A timer
 * queued just before a blocking run_->click() lets a test act while that run is still going.
 */
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/chart_axes.h"
#include "core/error.h"
#include "core/number_format.h"
#include "core/signal_store.h"
#include "core/time_of_day.h"
#include "spectrum/fit_table.h"
#include "spectrum/result_model.h"
#include "tests/spectrum/load_signal.h"
#include "tests/ui/fake_platform.h"
#include "tests/ui/spectrum_tab/spectrum_view_probe.h"
#include "tests/ui/ui_test_support.h"
#include "ui/services/busy_state.h"
#include "ui/plotting/chart_export.h"
#include "ui/window/main_window.h"
#include "ui/widgets/paint_box.h"
#include "ui/signal_tab/signal_plot.h"
#include "ui/signal_tab/signal_view.h"
#include "ui/spectrum_tab/spectrum_plot.h"
#include "ui/spectrum_tab/spectrum_run.h"
#include "ui/spectrum_tab/spectrum_view.h"

using vorenta::testing::FakePlatform;
using vorenta::testing::Find;

namespace {

// One complex exponential term; with the 2πfn angle below, frequency is in cycles per sample and
// phase is a radian offset.
struct Tone {
  double amplitude;
  double frequency;
  double phase;
};

// Sum of complex exponentials (an independent closed form), optionally
// with a constant term.
std::vector<std::complex<double>> Tones(int length, const std::vector<Tone>& tones,
                                        std::complex<double> constant = {}) {
  // Every sample starts at the constant, so the default zero constant leaves a pure sum of tones.
  std::vector<std::complex<double>> x(static_cast<std::size_t>(length), constant);
  for (int n = 0; n < length; ++n) {
    // Sample n adds amplitude·e^(i(2πfn + phase)); for {1.5, 0.1, 0.3} at n = 5 that is magnitude
    // 1.5 at angle π + 0.3.
    for (const Tone& t : tones) x[n] += std::polar(t.amplitude, 2 * std::numbers::pi * t.frequency * n + t.phase);
  }
  return x;
}

// Stores the samples through the shared test loader, then asks the signal tab to show the new
// signal so the spectrum tab sees a loaded signal.
void LoadSignal(vorenta::TForm1& window, const std::vector<std::complex<double>>& x) {
  vorenta::test::LoadSignal(x);
  window.Signal().ShowNewSignal(true, true);
}

// The area is clipped to the image first, so callers may pass rectangles that run past the right
// or bottom edge. Colours must match exactly, so blended edge pixels do not count.
bool HasColour(const QImage& image, QRect area, QColor colour) {
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (image.pixelColor(x, y) == colour) return true;
    }
  }
  return false;
}

// An empty cell gives an empty string instead of a null dereference, so a missing row fails the
// comparison rather than crashing.
QString Cell(QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item != nullptr ? item->text() : QString();
}

}  // namespace

// Each private slot is one test; QtTest calls init before it and cleanup after it, so no window or
// global result carries over between tests.
class SpectrumViewTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    // The export dialogs remember their folder: keep it out of the user's settings.
    QStandardPaths::setTestModeEnabled(true);
  }

  // The widget pointers are looked up again each time because the window they belong to is rebuilt
  // for every test.
  void init() {
    vorenta::ResetSignalStore();
    vorenta::ResetResultModel();
    platform_ = std::make_unique<FakePlatform>();
    window_ = std::make_unique<vorenta::TForm1>(*platform_);
    QVERIFY(vorenta::testing::ShowOnTab(*window_, 1));
    methods_ = Find<QComboBox>(window_.get(), "ComboBox2");
    run_ = Find<QPushButton>(window_.get(), "Button4");
    grid_ = Find<QTableWidget>(window_.get(), "StringGrid1");
  }

  // The window is destroyed first because it was built with a reference to the platform.
  void cleanup() {
    window_.reset();
    platform_.reset();
  }

  // Initial layout: the periodogram handler is attached, rows are numbered 1 to 10, the graph
  // button is checked but disabled, and the table switch and extrapolation field are disabled.
  void startsWithThePeriodogramAndTenNumberedRows() {
    QCOMPARE(View().AttachedRunHandler(), QString("Button4ClickPeriodogram"));
    QCOMPARE(grid_->rowCount(), 10);
    QCOMPARE(Cell(grid_, 0, 0), QString("1"));
    QCOMPARE(Cell(grid_, 9, 0), QString("10"));
    QCOMPARE(grid_->horizontalHeaderItem(1)->text(), QString("A"));
    auto* graph = Find<QRadioButton>(window_.get(), "RadioButton3");
    QVERIFY(graph->isChecked());
    QVERIFY(!graph->isEnabled());
    QVERIFY(!Find<QRadioButton>(window_.get(), "RadioButton4")->isEnabled());
    QVERIFY(!Find<QLineEdit>(window_.get(), "Edit2")->isEnabled());
  }

  // Columns: the combo item, the handler Run must carry, the text of Label12, whether the main and
  // subspace fields are visible, and whether extrapolation is enabled. Simplex and Quasi-Newton
  // share one handler, and so do Music and EV.
  void methodListAttachesOneRunAndLaysOutTheFields_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("mainShown");
    QTest::addColumn<bool>("subspaceShown");
    QTest::addColumn<bool>("extrapolation");
    QTest::newRow("Simplex") << 1 << "Button4ClickSimplex" << "Number of exponents:" << true << false << true;
    QTest::newRow("Quasi-Newton") << 2 << "Button4ClickSimplex" << "Number of exponents:" << true << false << true;
    QTest::newRow("Prony") << 3 << "Button4ClickProny" << "Number of exponents:" << true << false << true;
    QTest::newRow("PronyModif") << 4 << "Button4ClickProny2" << "Number of complex exponents:" << true << false
                                << true;
    QTest::newRow("AR Burg") << 5 << "Button4ClickBurg" << "AR parameter:" << true << false << true;
    QTest::newRow("AR Covarience") << 6 << "Button4ClickCovarMod" << "AR parameter:" << true << false << true;
    QTest::newRow("Music") << 7 << "Button4ClickMusic" << "Dimension of the eigenvectors:" << true << true << false;
    QTest::newRow("EV") << 8 << "Button4ClickMusic" << "Dimension of the eigenvectors:" << true << true << false;
    // Back to the periodogram: the label stays as the previous item left it.
    QTest::newRow("Periodogram") << 0 << "Button4ClickPeriodogram" << "AR parameter:" << false << false << false;
  }

  void methodListAttachesOneRunAndLaysOutTheFields() {
    QFETCH(int, item);
    QFETCH(QString, handler);
    QFETCH(QString, label);
    QFETCH(bool, mainShown);
    QFETCH(bool, subspaceShown);
    QFETCH(bool, extrapolation);
    // The window starts on item 0, and QComboBox emits no change when the index is already the
    // current one, so the periodogram row first moves to item 5. That is also why the expected
    // label is "AR parameter:".
    if (item == 0) methods_->setCurrentIndex(5);
    methods_->setCurrentIndex(item);
    QCOMPARE(View().AttachedRunHandler(), handler);
    QCOMPARE(Find<QLabel>(window_.get(), "Label12")->text(), label);
    QCOMPARE(!Find<QLabel>(window_.get(), "Label12")->isHidden(), mainShown);
    QCOMPARE(!Find<QSpinBox>(window_.get(), "Edit1")->isHidden(), mainShown);
    QCOMPARE(!Find<QSpinBox>(window_.get(), "Edit14")->isHidden(), subspaceShown);
    QCOMPARE(!Find<QLabel>(window_.get(), "Label30")->isHidden(), subspaceShown);
    if (subspaceShown) {
      QCOMPARE(Find<QLabel>(window_.get(), "Label30")->text(), QString("Dimension of the signal subspace:"));
    }
    QCOMPARE(Find<QLineEdit>(window_.get(), "Edit2")->isEnabled(), extrapolation);
    QCOMPARE(Find<QLabel>(window_.get(), "Label7")->isEnabled(), extrapolation);
  }

  // A validator-bound field: the letter and minus are rejected and the result is capped, so the
  // typed keys end as "100" and not a larger number.
  void extrapolationFieldTakesDigitsUpToOneHundred() {
    LoadSignal(*window_, Tones(200, {{1, 0.1, 0}}));
    methods_->setCurrentIndex(3);
    auto* field = Find<QLineEdit>(window_.get(), "Edit2");
    QTest::keyClicks(field, "2a5-0");
    QCOMPARE(field->text(), QString("100"));
    QCOMPARE(vorenta::ExtrapolationLength, 100);
    // Clearing the field makes the length 0, so an empty field means no extrapolation.
    field->clear();
    QCOMPARE(vorenta::ExtrapolationLength, 0);
    QTest::keyClicks(field, "40");
    QCOMPARE(vorenta::ExtrapolationLength, 40);
    // Show-all of the upper plots on every change.
    QCOMPARE(Tab().realChart.XMax(), 199.0 + 40);
    // The switch to a method without extrapolation resets the shown range to the signal alone, 0
    // to 199.
    methods_->setCurrentIndex(7);  // "Music": disabled field, text kept, length 0
    QCOMPARE(vorenta::ExtrapolationLength, 0);
    QCOMPARE(field->text(), QString("40"));
    QCOMPARE(Tab().realChart.XMax(), 199.0);
  }

  // With 3000 samples, AR Burg accepts orders up to 2999, so a typed 1500 passes even though the
  // arrows stop at 1000.
  void parameterFieldsTakeTypedNumbersBeyondTheirArrows() {
    LoadSignal(*window_, Tones(3000, {{1, 0.1, 0}}));
    methods_->setCurrentIndex(5);  // "AR Burg": order up to N - 1
    auto* order = Find<QSpinBox>(window_.get(), "Edit1");
    order->selectAll();
    QTest::keyClicks(order, "1500");
    QTest::keyClick(order, Qt::Key_Enter);
    QCOMPARE(order->value(), 1500);
    run_->click();
    // No message means the run took order 1500 as typed and did not clamp it.
    QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join("; ")));
    QCOMPARE(order->value(), 1500);
    QCOMPARE(vorenta::ComponentCount, 1500);
    // The arrows stay within 1 .. 1000.
    order->setValue(1000);
    order->stepUp();
    QCOMPARE(order->value(), 1000);
    order->setValue(1);
    order->stepDown();
    QCOMPARE(order->value(), 1);
    // Typed 0 ends the run before anything is computed.
    order->selectAll();
    QTest::keyClicks(order, "0");
    QTest::keyClick(order, Qt::Key_Enter);
    QCOMPARE(order->value(), 0);

    // A fit of a one-sample selection uses no exponent and says so in the field.
    vorenta::SelectionEnd = vorenta::SelectionStart;
    methods_->setCurrentIndex(1);
    order->setValue(2);
    run_->click();
    QCOMPARE(order->value(), 0);

    // The subspace field has the same rule: a typed 300 stands, but the arrows do not pass 100.
    auto* subspace = Find<QSpinBox>(window_.get(), "Edit14");
    subspace->selectAll();
    QTest::keyClicks(subspace, "300");
    QTest::keyClick(subspace, Qt::Key_Enter);
    QCOMPARE(subspace->value(), 300);
    subspace->setValue(100);
    subspace->stepUp();
    QCOMPARE(subspace->value(), 100);
  }

  // Columns: the combo item, the ResultKind the run must store, whether the tab shows lines,
  // whether the table switch is enabled, and whether the error label is shown. Simplex is absent
  // here; Music and EV both give kind 7.
  void eachMethodRunsThroughTheWindow_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<bool>("tableSwitch");
    QTest::addColumn<bool>("errorShown");
    QTest::newRow("Periodogram") << 0 << 4 << false << false << false;
    QTest::newRow("Quasi-Newton") << 2 << 1 << true << true << true;
    QTest::newRow("Prony") << 3 << 2 << false << true << true;
    QTest::newRow("PronyModif") << 4 << 3 << false << true << true;
    QTest::newRow("AR Burg") << 5 << 5 << false << false << false;
    QTest::newRow("AR Covarience") << 6 << 6 << false << false << false;
    QTest::newRow("Music") << 7 << 7 << false << false << false;
    QTest::newRow("EV") << 8 << 7 << false << false << false;
  }

  void eachMethodRunsThroughTheWindow() {
    QFETCH(int, item);
    QFETCH(int, kind);
    QFETCH(bool, lines);
    QFETCH(bool, tableSwitch);
    QFETCH(bool, errorShown);
    LoadSignal(*window_, Tones(64, {{1.5, 0.1, 0.3}, {0.7, -0.23, -1.0}}));
    methods_->setCurrentIndex(item);
    Find<QSpinBox>(window_.get(), "Edit1")->setValue(item == 4 ? 4 : 2);
    run_->click();
    // Any message would mean the method failed, so it is printed as the failure text.
    QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join("; ")));
    QCOMPARE(vorenta::ResultKind, kind);
    QCOMPARE(Tab().content == vorenta::SpectrumContent::Lines, lines);
    QCOMPARE(Find<QRadioButton>(window_.get(), "RadioButton4")->isEnabled(), tableSwitch);
    QCOMPARE(!Find<QLabel>(window_.get(), "Label19")->isHidden(), errorShown);
    // After the run the button must be back to an enabled "Run", not left as "Stop" or disabled.
    QVERIFY(run_->isEnabled());
    QCOMPARE(run_->text(), QString("Run"));
    if (lines) {
      // Line spectra get the fixed range of -100 to 0 dB; curves keep the 0 dB top and let the
      // bottom follow the data within -100.
      QCOMPARE(Tab().spectrumChart.YMin(), -100.0);
      QCOMPARE(Tab().spectrumChart.YMax(), 0.0);
    } else {
      QCOMPARE(Tab().spectrumChart.YMax(), 0.0);  // the peak is 0 dB
      QVERIFY(Tab().spectrumChart.YMin() >= -100.0);
      QVERIFY(Tab().spectrumChart.YMin() < -10.0);
    }
    if (kind == 1 || kind == 2) {
      // The two tones, found from a closed-form signal, by increasing frequency
      // (sinusoid fit, after the constant-term row) or absolute frequency (Prony).
      const int first = kind == 1 ? 1 : 0;
      const int low = kind == 1 ? first : first + 1;
      const int high = kind == 1 ? first + 1 : first;
      QCOMPARE(Cell(grid_, low, 2), QString("-0.23"));
      QCOMPARE(Cell(grid_, high, 2), QString("0.1"));
      // Column 1 holds the amplitudes of the two tones, 1.5 and 0.7, and column 2 holds their
      // frequencies.
      QCOMPARE(Cell(grid_, high, 1).left(5), QString("1.5"));
      QCOMPARE(Cell(grid_, low, 1).left(3), QString("0.7"));
      // Prony adds a fifth column headed "Alfa"; the sinusoid fit has four.
      QCOMPARE(grid_->columnCount(), kind == 2 ? 5 : 4);
      if (kind == 2) QCOMPARE(grid_->horizontalHeaderItem(4)->text(), QString("Alfa"));
    }
    // Picture painted: the spectrum chart is no longer blank.
    const QImage picture = Find<vorenta::PaintBox>(window_.get(), "PaintBox6")->Render();
    QVERIFY(HasColour(picture, picture.rect(), QColor(0, 0, 0)));
  }

  // Music with vector dimension 100 on 1000 samples runs long enough for the zero-delay timer to
  // fire inside run_->click(). The run is therefore processing events while the tab stays
  // disabled.
  void aLongRunLetsTheWindowRespondWithTheTabFrozen() {
    LoadSignal(*window_, Tones(1000, {{1.0, 0.1, 0}, {0.5, -0.2, 0}}));
    methods_->setCurrentIndex(7);  // "Music"
    Find<QSpinBox>(window_.get(), "Edit1")->setValue(100);
    auto* page = Find<QWidget>(window_.get(), "TabSheet2");
    bool respondedDuringTheRun = false;
    Find<QSpinBox>(window_.get(), "Edit14")->setValue(150);  // clamped below the vector dimension
    QTimer::singleShot(0, this, [&] {
      // Recorded here because it can only be seen while the run is in progress: the window is busy
      // and the tab page is disabled.
      respondedDuringTheRun = window_->Busy().IsBusy() && !page->isEnabled();
      // Ctrl+C during the run must be refused; the single busy message checked below comes from
      // this key press.
      QTest::keyClick(Find<QWidget>(window_.get(), "Panel3"), Qt::Key_C, Qt::ControlModifier);
      window_->tabs()->setCurrentIndex(0);  // the user looks at the signal meanwhile
    });
    run_->click();
    QVERIFY(respondedDuringTheRun);
    QCOMPARE(Find<QSpinBox>(window_.get(), "Edit1")->value(), 100);
    // A subspace of 150 is clamped to 99, one below the vector dimension of 100, and written back
    // into the field.
    QCOMPARE(Find<QSpinBox>(window_.get(), "Edit14")->value(), 99);

    // The clamped values are written back also while another tab is shown.
    Find<QSpinBox>(window_.get(), "Edit1")->setValue(1);
    run_->click();
    QCOMPARE(Find<QSpinBox>(window_.get(), "Edit1")->value(), 2);
    QCOMPARE(platform_->messages, QStringList{vorenta::kBusyRefusal});  // no copy of half-written results
    QVERIFY(page->isEnabled());
    QVERIFY(!window_->Busy().IsBusy());
    QCOMPARE(vorenta::ResultKind, 7);
    QCOMPARE(Tab().spectrumChart.YMax(), 0.0);
  }

  void failedRunShowsTheMethodsMessageAndLeavesRunEnabled() {
    LoadSignal(*window_, std::vector<std::complex<double>>(100));
    run_->click();
    QCOMPARE(platform_->messages, QStringList{"Periodogram method problem solving"});
    QVERIFY(run_->isEnabled());
  }

  // A 40-exponent Simplex fit on 2000 samples is stopped from a timer after 300 ms. The test
  // measures how soon the blocking click returns once "Stop" is pressed.
  void stopEndsASimplexFitWithinItsPassAndTheNextRunStartsFromTheBest() {
    LoadSignal(*window_, Tones(2000, {{1.0, 0.1, 0}, {0.5, -0.2, 0}}, {0.1, 0}));
    methods_->setCurrentIndex(1);
    Find<QSpinBox>(window_.get(), "Edit1")->setValue(40);
    QElapsedTimer clock;
    bool refusedOpen = false;
    // A count taken before the attempt, so a refused open is one that added no open request.
    const int openRequests = platform_->openRequests;
    QTimer::singleShot(300, this, [&] {
      // While the fit runs, what changes the signal is refused or disabled.
      window_->OpenCommand();
      refusedOpen =
          platform_->messages.contains(vorenta::kBusyRefusal) && platform_->openRequests == openRequests;
      QVERIFY(!Find<QPushButton>(window_.get(), "Button3")->isEnabled());
      QCOMPARE(run_->text(), QString("Stop"));
      clock.start();
      run_->click();
    });
    run_->click();
    // The clock starts when Stop is clicked inside the timer, so this is the time from Stop to the
    // end of the run, bounded at one second.
    const qint64 afterStop = clock.elapsed();
    QVERIFY(refusedOpen);
    QVERIFY2(afterStop < 1000, qPrintable(QString::number(afterStop)));
    QCOMPARE(run_->text(), QString("Run"));
    QVERIFY(Find<QPushButton>(window_.get(), "Button3")->isEnabled());
    QVERIFY(View().RowMarkingAttached());
    // The platform counted at least one request to bring the window forward during the fit.
    QVERIFY(platform_->broughtForward > 0);  // after the first improved fit

    // The next run's first pass starts from the stored best frequencies.
    const std::vector<double> best(vorenta::FitTable.begin(), vorenta::FitTable.begin() + 40);
    const double bestError = Find<QLabel>(window_.get(), "Label5")->text().toDouble();
    QTimer::singleShot(0, this, [&] { run_->click(); });
    run_->click();
    // Starting from the stored best, the first pass cannot report a larger error than before.
    QVERIFY(Find<QLabel>(window_.get(), "Label5")->text().toDouble() <= bestError);
    QCOMPARE(std::vector<double>(vorenta::FitTable.begin(), vorenta::FitTable.begin() + 40), best);
  }

  // Quasi-Newton disables Run instead of offering Stop. Closing the window mid-fit is deferred, so
  // the window stays visible until the fit ends.
  void closingTheWindowDuringAFitEndsTheFitThenCloses() {
    LoadSignal(*window_, Tones(2000, {{1.0, 0.1, 0}, {0.5, -0.2, 0}}));
    methods_->setCurrentIndex(2);  // "Quasi-Newton": no "Stop" button
    Find<QSpinBox>(window_.get(), "Edit1")->setValue(60);
    QTimer::singleShot(200, this, [&] {
      QVERIFY(!run_->isEnabled());
      window_->close();
      QVERIFY(window_->isVisible());  // not while the fit still runs
    });
    QElapsedTimer clock;
    clock.start();
    run_->click();
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    // QTRY_VERIFY keeps processing events until the deferred close hides the window.
    QTRY_VERIFY(!window_->isVisible());
  }

  // Two exact tones plus a constant with order 2: the fit should converge and end by itself once
  // passes stop improving.
  void aSimplexFitEndsByItselfOncePassesStopGaining() {
    LoadSignal(*window_, Tones(64, {{1.5, 0.1, 0.3}, {0.7, -0.23, -1.0}}, {0.2, 0.1}));
    methods_->setCurrentIndex(1);
    Find<QSpinBox>(window_.get(), "Edit1")->setValue(2);
    // A fit that would never end is stopped here, so the test fails instead of hanging.
    bool neededStop = false;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, this, [&] {
      neededStop = true;
      run_->click();
    });
    limit.start(20000);
    run_->click();
    limit.stop();
    QVERIFY(!neededStop);
    QCOMPARE(run_->text(), QString("Run"));
    // As if "Stop" had been pressed: row marking is attached.
    QVERIFY(View().RowMarkingAttached());
    // "calc=" shows the passes and the run of passes without a gain that ended the fit.
    const QString shown = Find<QLabel>(window_.get(), "Label10")->text();
    // The first pass sets the error to improve on, so at least one more than the run without gain.
    QVERIFY2(shown.section(' ', 0, 0).toInt() > vorenta::SpectrumRun::kStallLimit, qPrintable(shown));
    QVERIFY2(shown.contains(QString("%1/%1").arg(vorenta::SpectrumRun::kStallLimit)), qPrintable(shown));
    // The closed-form signal matches the model exactly, so the remaining error must be tiny.
    QVERIFY(Find<QLabel>(window_.get(), "Label5")->text().toDouble() < 1e-8);
  }

  // A 12-exponent fit is stopped while its second pass runs. The pass counter must still read 1,
  // so a pass that was abandoned is never counted.
  void passCountLeavesOutThePassThatStopAbandoned() {
    LoadSignal(*window_, Tones(300, {{1.0, 0.1, 0}, {0.5, -0.2, 0}}, {0.1, 0}));
    methods_->setCurrentIndex(1);
    Find<QSpinBox>(window_.get(), "Edit1")->setValue(12);
    auto* passes = Find<QLabel>(window_.get(), "Label10");
    // "Stop" as soon as the first pass is shown, while the second one runs.
    QTimer watch;
    // The watch polls every 5 ms and clicks Stop the first time the pass counter's first word is
    // "1".
    watch.setInterval(5);
    connect(&watch, &QTimer::timeout, this, [&] {
      if (passes->text().section(' ', 0, 0) != QString("1")) return;
      watch.stop();
      run_->click();
    });
    watch.start();
    run_->click();
    QCOMPARE(run_->text(), QString("Run"));
    QCOMPARE(passes->text().section(' ', 0, 0), QString("1"));
  }

  // A Simplex run stopped by a zero-delay timer leaves the table with row marking attached.
  void rowMarkingGreysARowAndChangesTheRelativeError() {
    LoadSignal(*window_, Tones(64, {{1.5, 0.1, 0.3}, {0.7, -0.23, -1.0}}, {0.2, 0.1}));
    methods_->setCurrentIndex(1);
    QTimer::singleShot(0, this, [&] { run_->click(); });
    run_->click();
    QVERIFY(View().RowMarkingAttached());
    auto* error = Find<QLabel>(window_.get(), "Label5");
    const QString before = error->text();
    // Clicks the centre of the amplitude cell of a row, which is how a row is marked or unmarked.
    const auto click = [&](int row) {
      const QRect cell = grid_->visualRect(grid_->model()->index(row, 1));
      QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cell.center());
    };
    click(2);  // the second component
    // A marked row shows "_" before its number, and the relative error is recomputed without that
    // component.
    QCOMPARE(Cell(grid_, 2, 0), QString("_3"));
    QVERIFY(error->text() != before);
    QVERIFY(error->text().toDouble() > 0.01);
    click(2);
    QCOMPARE(Cell(grid_, 2, 0), QString("3"));
    // Unmarking restores the error; only six characters are compared, so a last-digit difference
    // from recomputation is allowed.
    QCOMPARE(error->text().left(6), before.left(6));
  }

  // Mouse moves over the charts change the readout. The spectrum gives "Frequency:" with the value
  // at the cursor; the upper plot gives "Time:" with a sample index or, once a clock time base is
  // set, a date and time.
  void cursorReadoutsShowFrequencyTimeAndDate() {
    LoadSignal(*window_, Tones(100, {{1.0, 0.1, 0}}));
    run_->click();
    auto* spectrum = Find<vorenta::PaintBox>(window_.get(), "PaintBox6");
    Tab().spectrumChart.SetRanges(-0.5, -100, 0.5, 0);
    const QPoint middle(spectrum->width() / 2, spectrum->height() / 2);
    vorenta::testing::SendMouse(spectrum, QEvent::MouseMove, middle, Qt::NoButton, Qt::NoButton);
    QCOMPARE(Find<QLabel>(window_.get(), "Label11")->text(), QString("Frequency:"));
    QCOMPARE(Find<QLabel>(window_.get(), "Label9")->text(),
             QString::fromStdString(vorenta::FormatFloat("0.######", Tab().spectrumChart.XAt(middle.x()))));
    QVERIFY(!Find<QLabel>(window_.get(), "Label9")->isHidden());

    auto* upper = Find<vorenta::PaintBox>(window_.get(), "PaintBox2");
    Tab().realChart.SetXRange(0, 99);
    const QPoint at(upper->width() / 2, 10);
    // The expected sample is the chart's x value at that column, truncated to an integer as the
    // readout shows it.
    const int sample = vorenta::TruncToInt(Tab().realChart.XAt(at.x()));
    vorenta::testing::SendMouse(upper, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    QCOMPARE(Find<QLabel>(window_.get(), "Label11")->text(), QString("Time:"));
    QCOMPARE(Find<QLabel>(window_.get(), "Label9")->text(), QString::number(sample));

    // A clock time base (day numbers, one sample a minute from 31.01.2005 18:00).
    for (int i = 0; i < 100; ++i) vorenta::TimeBase.Set(i, 38383.75 + i / 1440.0);
    vorenta::TimeBase.UpdateStep();
    vorenta::testing::SendMouse(upper, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    QCOMPARE(Find<QLabel>(window_.get(), "Label9")->text(),
             QString::fromStdString(vorenta::FormatDateTime(38383.75 + sample / 1440.0)));
    QVERIFY(Find<QLabel>(window_.get(), "Label9")->text().startsWith("31.01.2005 1"));

    // Moving over the bottom panel, away from both charts, hides the readout.
    vorenta::testing::SendMouse(Find<QWidget>(window_.get(), "Panel3"), QEvent::MouseMove, QPoint(5, 5),
                                Qt::NoButton, Qt::NoButton);
    QVERIFY(Find<QLabel>(window_.get(), "Label9")->isHidden());
  }

  // The readout appearing must not move the Run button vertically. processEvents lets the layout
  // settle both before and after.
  void readoutsLeaveTheRunControlsInPlace() {
    LoadSignal(*window_, Tones(100, {{1.0, 0.1, 0}}));
    run_->click();
    QCoreApplication::processEvents();
    const int hidden = run_->mapTo(window_.get(), QPoint(0, 0)).y();
    auto* spectrum = Find<vorenta::PaintBox>(window_.get(), "PaintBox6");
    vorenta::testing::SendMouse(spectrum, QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
    QVERIFY(!Find<QLabel>(window_.get(), "Label9")->isHidden());
    QCoreApplication::processEvents();
    QCOMPARE(run_->mapTo(window_.get(), QPoint(0, 0)).y(), hidden);
  }

  void levelStripWidensToShowItsLabelsWhole() {
    LoadSignal(*window_, Tones(100, {{1.0, 0.1, 0}}));
    run_->click();
    auto* strip = Find<vorenta::PaintBox>(window_.get(), "PaintBox12");
    const int start = strip->width();
    // A 1.5 dB range needs fractional labels. The label picture "0.00" makes labels such as
    // "-45.00", and the strip must fit that text plus 4 pixels.
    Tab().spectrumChart.SetRanges(-0.5, -45.75, 0.5, -44.25);
    View().RecomputeSpectrumSteps();
    QCoreApplication::processEvents();
    const std::string picture = vorenta::LevelLabelPicture(Tab().spectrumYSteps.label, -45.75, -44.25);
    QCOMPARE(picture, std::string("0.00"));
    const int needed = strip->fontMetrics().horizontalAdvance(QStringLiteral("-45.00")) + 4;
    QVERIFY2(strip->width() >= needed, qPrintable(QString("strip %1, label %2").arg(strip->width()).arg(needed)));
    // Back to whole decibels, the strip keeps the width it needs no more than the user left it.
    Tab().spectrumChart.SetRanges(-0.5, -100, 0.5, 0);
    View().RecomputeSpectrumSteps();
    QCoreApplication::processEvents();
    QVERIFY(strip->minimumWidth() <= std::max(start, 30));
  }

  // Before any signal, none of the five paint boxes draws the plot background colour, which shows
  // that no plot was drawn.
  void chartsStayBlankBeforeASignal() {
    for (const char* name : {"PaintBox2", "PaintBox4", "PaintBox6", "PaintBox7", "PaintBox12"}) {
      const QImage picture = Find<vorenta::PaintBox>(window_.get(), name)->Render();
      QVERIFY2(!HasColour(picture, picture.rect(), vorenta::kPlotBackground), name);
    }
  }

  // A periodogram has no model, so the upper plot shows the selection in black with no
  // continuation or forecast colours.
  void periodogramPlotsShowTheSelectionAsModelWithoutForecast() {
    LoadSignal(*window_, Tones(1000, {{1.0, 0.01, 0}}));
    run_->click();
    Tab().realChart.SetXRange(0, 999);
    const QImage picture = Find<vorenta::PaintBox>(window_.get(), "PaintBox2")->Render();
    QVERIFY(HasColour(picture, picture.rect(), QColor(0, 0, 0)));
    QVERIFY(!HasColour(picture, picture.rect(), vorenta::kModelPlotContinuation));
    QVERIFY(!HasColour(picture, picture.rect(), vorenta::kModelPlotForecast));
  }

  // The selection ends at 279. Prony with 1 exponent and 50 extrapolated samples gives a show-all
  // range of 0 to 279 + 50 = 329. Zeroing samples 280 to 299 makes the continuation differ from
  // the forecast drawn over it.
  void showAllWithExtrapolationNearTheEndOfTheSignal() {
    LoadSignal(*window_, Tones(300, {{1.0, 0.05, 0}}));
    vorenta::SelectionEnd = 279;  // 20 samples before the end
    // A continuation unlike the forecast, so the red line does not cover it.
    for (int i = 280; i < 300; ++i) vorenta::Channel1.Set(i, 0.0);
    methods_->setCurrentIndex(3);
    Find<QSpinBox>(window_.get(), "Edit1")->setValue(1);
    Find<QLineEdit>(window_.get(), "Edit2")->setText("50");
    run_->click();
    Find<QToolButton>(window_.get(), "ToolButton2_4")->click();
    QCOMPARE(Tab().realChart.XMin(), 0.0);
    QCOMPARE(Tab().realChart.XMax(), 329.0);
    const QImage picture = Find<vorenta::PaintBox>(window_.get(), "PaintBox2")->Render();
    const vorenta::Scale& chart = Tab().realChart;
    // Green continuation over the 20 real samples, red forecast up to 329.
    QVERIFY(HasColour(picture, QRect(chart.Column(281), 0, chart.Column(298) - chart.Column(281), picture.height()),
                      vorenta::kModelPlotContinuation));
    QVERIFY(!HasColour(picture, QRect(chart.Column(301), 0, picture.width(), picture.height()),
                       vorenta::kModelPlotContinuation));
    QVERIFY(HasColour(picture, QRect(chart.Column(310), 0, chart.Column(328) - chart.Column(310), picture.height()),
                      vorenta::kModelPlotForecast));
  }

  // Only the first 10000 samples are staged, so the black model curve must stop near sample 10001
  // even though the signal runs to 11999; 2-pixel margins allow for line width.
  void modelIsDrawnOnlyWhereTheSampleBufferHoldsIt() {
    LoadSignal(*window_, Tones(12000, {{1.0, 0.001, 0}}));
    run_->click();  // the periodogram stages the first 10000 samples
    Tab().realChart.SetXRange(9000, 11999);
    const QImage picture = Find<vorenta::PaintBox>(window_.get(), "PaintBox2")->Render();
    const int edge = Tab().realChart.Column(10001);
    QVERIFY(HasColour(picture, QRect(0, 0, edge - 2, picture.height()), QColor(0, 0, 0)));
    QVERIFY(!HasColour(picture, QRect(edge + 2, 0, picture.width(), picture.height()), QColor(0, 0, 0)));
  }

  // No signal is needed: with a 500 × 480 chart over -0.5 to 0.5 and -100 to 0 dB, the steps come
  // from the size alone. The x axis gets grid 0.05 and labels 0.25, and the y axis gets grid 5 and
  // labels 25.
  void tickStepsFollowTheChartSize() {
    vorenta::Chart& chart = Tab().spectrumChart;
    chart.SetRanges(-0.5, -100, 0.5, 0);
    chart.SetWidth(500);
    chart.SetHeight(480);
    View().RecomputeSpectrumSteps();
    QCOMPARE(Tab().spectrumXSteps.grid, 0.05);
    QCOMPARE(Tab().spectrumXSteps.label, 0.25);
    QCOMPARE(Tab().spectrumYSteps.grid, 5.0);
    QCOMPARE(Tab().spectrumYSteps.label, 25.0);
    QCOMPARE(vorenta::LevelLabelPicture(25, -100, 0), std::string("0"));
    QCOMPARE(vorenta::LevelLabelPicture(0.25, 0, 1), std::string("0.00"));
  }

  // Dragging the spectrum diagonally both ways after the panning tool is chosen. The view must
  // stay inside -0.5 to 0.5 in frequency and above -100 dB, keeping its 0.4 width.
  void panningTheSpectrumStaysWithinItsLimits() {
    LoadSignal(*window_, Tones(100, {{1.0, 0.1, 0}}));
    run_->click();
    Find<QToolButton>(window_.get(), "ToolButton2__5")->click();
    auto* box = Find<vorenta::PaintBox>(window_.get(), "PaintBox6");
    Tab().spectrumChart.SetRanges(-0.2, -60, 0.2, -10);
    vorenta::testing::Drag(box, QPoint(box->width() - 5, 5), QPoint(5, box->height() - 5));
    QVERIFY(Tab().spectrumChart.XMax() <= 0.5 + 1e-12);
    QVERIFY(Tab().spectrumChart.XMin() >= -0.5 - 1e-12);
    vorenta::testing::Drag(box, QPoint(5, box->height() - 5), QPoint(box->width() - 5, 5));
    QVERIFY(Tab().spectrumChart.XMin() >= -0.5 - 1e-12);
    QVERIFY(Tab().spectrumChart.YMin() >= -100 - 1e-9);
    QCOMPARE(Tab().spectrumChart.XMax() - Tab().spectrumChart.XMin(), 0.4);
  }

  // Box zoom ignores a drag only 3 pixels wide. A 100-pixel drag moves the left edge to the
  // frequency at column 100, read before the zoom.
  void zoomNeedsMoreThanThreePixelsAndAutoScaleCanBeTurnedOff() {
    LoadSignal(*window_, Tones(100, {{1.0, 0.1, 0}}));
    run_->click();
    auto* box = Find<vorenta::PaintBox>(window_.get(), "PaintBox6");
    vorenta::Chart& chart = Tab().spectrumChart;
    chart.SetRanges(-0.5, -100, 0.5, 0);
    Find<QToolButton>(window_.get(), "ToolButton2__1")->click();  // box zoom
    vorenta::testing::Drag(box, QPoint(100, 100), QPoint(103, 200));
    QCOMPARE(chart.XMin(), -0.5);
    QCOMPARE(chart.YMax(), 0.0);
    const double expectedLeft = chart.XAt(100);
    vorenta::testing::Drag(box, QPoint(100, 100), QPoint(200, 200));
    QCOMPARE(chart.XMin(), expectedLeft);
    QVERIFY(chart.YMax() < 0);

    // Auto scale starts checked; triggering it turns it off, after which a new run leaves the zoom
    // as it was.
    auto* autoScale = window_->findChild<QAction*>("AutoScale_Spectr");
    QVERIFY(autoScale != nullptr && autoScale->isChecked());
    autoScale->trigger();
    const double left = chart.XMin();
    run_->click();
    QCOMPARE(chart.XMin(), left);  // the zoom stays
    Find<QToolButton>(window_.get(), "ToolButton2__4")->click();  // show all of the curve
    QCOMPARE(chart.XMin(), -0.5);
    QCOMPARE(chart.YMax(), 0.0);
  }

  // The upper plots share the signal tab's floor on time zooms.
  void upperPlotTimeZoomStopsAtAFewSamples() {
    LoadSignal(*window_, Tones(200, {{1, 0.1, 0}}));
    run_->click();
    Find<QToolButton>(window_.get(), "ToolButton2_2")->click();  // zoom in time
    auto* box = Find<vorenta::PaintBox>(window_.get(), "PaintBox2");
    // Eight 10-pixel zoom drags would narrow the range far below a few samples; the span must stop
    // at the shared floor.
    for (int zoom = 0; zoom < 8; ++zoom) vorenta::testing::Drag(box, QPoint(100, 30), QPoint(110, 30));
    QCOMPARE(Tab().realChart.XMax() - Tab().realChart.XMin(), vorenta::kNarrowestSampleSpan);
  }

  // Prony with 1 exponent on one tone. Ctrl+Insert with the table shown copies tab-separated rows
  // ending in CRLF. The tone's row gives amplitude 1.5, period 1 / 0.25 = 4 and phase 0.5.
  void controlCInTheTableCopiesTheRowsAsText() {
    LoadSignal(*window_, Tones(64, {{1.5, 0.25, 0.5}}));
    methods_->setCurrentIndex(3);
    Find<QSpinBox>(window_.get(), "Edit1")->setValue(1);
    run_->click();
    Find<QRadioButton>(window_.get(), "RadioButton4")->click();
    QTest::keyClick(Find<QWidget>(window_.get(), "Panel3"), Qt::Key_Insert, Qt::ControlModifier);
    // The constant-term line (period 1e10 standing for infinite) comes first.
    QCOMPARE(platform_->clipboardText, QString("0\t1e+10\t0\r\n1.5\t4\t0.5\r\n"));
  }

  // Ctrl+C copies a 1500 × 1000 image of the spectrum, and the on-screen chart keeps its own width
  // afterwards.
  void exportedPictureIsFullSizeWithAxesLabelsAndTitles() {
    LoadSignal(*window_, Tones(100, {{1.0, 0.1, 0}}));
    run_->click();
    Tab().spectrumChart.SetRanges(-0.5, -100, 0.5, 0);
    QTest::keyClick(Find<QWidget>(window_.get(), "Panel3"), Qt::Key_C, Qt::ControlModifier);
    const QImage picture = platform_->clipboardImage;
    QCOMPARE(picture.size(), QSize(1500, 1000));
    QCOMPARE(Tab().spectrumChart.Width(), Find<vorenta::PaintBox>(window_.get(), "PaintBox6")->width());

    // The frame's own geometry, from a frame drawn alone.
    QImage frame(1500, 1000, QImage::Format_RGB32);
    QPainter painter(&frame);
    vorenta::Scale plot;
    const QRect area = vorenta::RenderChartFrame(painter, Tab().spectrumChart, {"Frequency", "Power"}, plot);
    painter.end();
    // The vertical axis: black from row 4 to the bottom of the plot.
    for (int row : {5, 400, 905}) QCOMPARE(picture.pixelColor(area.left(), row), QColor(Qt::black));
    // A label beside each of the ticks -100, -75, ..., 0 and nothing between.
    for (double level : {-100.0, -75.0, -50.0, -25.0, 0.0}) {
      const int row = plot.Row(level) + 10;
      QVERIFY2(HasColour(picture, QRect(0, row - 8, area.left() - 12, 16), QColor(Qt::black)),
               qPrintable(QString::number(level)));
    }
    // Halfway between the -100 and -75 ticks there must be no label text.
    QVERIFY(!HasColour(picture, QRect(0, plot.Row(-87.5) + 10 - 3, area.left() - 12, 6), QColor(Qt::black)));
    // The curve is drawn at the peak's frequency up to 0 dB, within the plot.
    QVERIFY(HasColour(picture, QRect(area.left() + plot.Column(0.1) - 3, 12, 7, 20), QColor(Qt::black)));
    // The titles: under the plot and along the left edge.
    QVERIFY(HasColour(picture, QRect(area.left(), 952, area.width(), 40), QColor(Qt::black)));
    QVERIFY(HasColour(picture, QRect(0, 300, 40, 400), QColor(Qt::black)));
  }

  // A Prony run, then both CSV exports. Each save dialog takes the next queued path from the
  // platform.
  void savedSpectrumAndTableReadBackExactly() {
    QTemporaryDir dir;
    LoadSignal(*window_, Tones(64, {{1.5, 0.1, 0.3}, {0.7, -0.23, -1.0}}));
    methods_->setCurrentIndex(3);
    run_->click();
    const QString spectrumPath = dir.filePath("spectrum.csv");
    platform_->saveAnswers << spectrumPath;
    Exports().SaveSpectrumCsv();
    QFile spectrum(spectrumPath);
    QVERIFY(spectrum.open(QIODevice::ReadOnly));
    QCOMPARE(spectrum.readLine(), QByteArray("frequency,level_db\n"));
    int rows = 0;
    while (!spectrum.atEnd()) {
      const QList<QByteArray> fields = spectrum.readLine().trimmed().split(',');
      // The file starts at bin 5000 and wraps: row 0 is bin 5000, row 4999 is bin 9999, and row
      // 5000 is bin 0. That makes 10000 rows.
      const int bin = (rows + 5000) % 10000;
      QCOMPARE(fields[0].toDouble(), vorenta::SpectrumBinFrequency(bin));
      QCOMPARE(fields[1].toDouble(), vorenta::SpectrumDb[static_cast<std::size_t>(bin)]);
      ++rows;
    }
    QCOMPARE(rows, 10000);

    const QString tablePath = dir.filePath("table.csv");
    platform_->saveAnswers << tablePath;
    Exports().SaveTableCsv();
    QFile table(tablePath);
    QVERIFY(table.open(QIODevice::ReadOnly));
    // One line per component, with 7 fields each; the marked flag and period columns are not
    // checked here.
    QVERIFY(table.readLine().startsWith("row,marked,amplitude,frequency_cycles_per_sample"));
    for (int i = 0; i < 2; ++i) {
      const QList<QByteArray> fields = table.readLine().trimmed().split(',');
      QCOMPARE(fields.size(), 7);
      QCOMPARE(fields[2].toDouble(), vorenta::ComponentTable.Amplitude[i]);
      QCOMPARE(fields[3].toDouble(), vorenta::ComponentTable.Frequency[i]);
      QCOMPARE(fields[5].toDouble(), vorenta::ComponentTable.Phase[i]);
      QCOMPARE(fields[6].toDouble(), vorenta::ComponentTable.Damping[i]);
    }
    QVERIFY(table.atEnd());

    // Cancelling writes nothing; an unwritable name leaves nothing behind.
    Exports().SaveTableCsv();
    QCOMPARE(platform_->saveRequests, 3);
    platform_->saveAnswers << dir.filePath("missing/table.csv");
    // A path inside a missing folder must throw a VorentaError naming the path and must leave no
    // file.
    try {
      Exports().SaveTableCsv();
      QFAIL("an unwritable name must be reported");
    } catch (const vorenta::VorentaError& error) {
      QVERIFY(QString(error.what()).contains("missing/table.csv"));
    }
    QVERIFY(!QFile::exists(dir.filePath("missing/table.csv")));
  }

  void savedSpectrumOfAClockSignalCarriesHertz() {
    QTemporaryDir dir;
    LoadSignal(*window_, Tones(64, {{1.0, 0.25, 0}}));
    // Steps of 0.5 / 86400 day are half a second, which means 2 samples a second, and add a
    // frequency_hz column.
    for (int i = 0; i < 64; ++i) vorenta::TimeBase.Set(i, 40000.0 + i * 0.5 / 86400.0);  // 2 samples a second
    vorenta::TimeBase.UpdateStep();
    run_->click();
    const QString path = dir.filePath("spectrum.csv");
    platform_->saveAnswers << path;
    Exports().SaveSpectrumCsv();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readLine(), QByteArray("frequency,level_db,frequency_hz\n"));
    const QList<QByteArray> first = file.readLine().trimmed().split(',');
    QCOMPARE(first[0].toDouble(), -0.5);
    // -0.5 cycles per sample at 2 Hz sampling; day numbers near 40000 hold the step to about 1e-6.
    QVERIFY(std::fabs(first[2].toDouble() + 1.0) < 1e-5);
  }

  // The two queued names are used by two saves in order. The SVG must parse as XML with an svg
  // root, and the PNG must be full export size.
  void savedImageIsSvgOrPng() {
    QTemporaryDir dir;
    LoadSignal(*window_, Tones(100, {{1.0, 0.1, 0}}));
    run_->click();
    platform_->saveAnswers << dir.filePath("spectrum.svg") << dir.filePath("spectrum.png");
    Exports().SaveSpectrumImage();
    Exports().SaveSpectrumImage();
    QFile svg(dir.filePath("spectrum.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&svg);
    QVERIFY(reader.readNextStartElement());
    QCOMPARE(reader.name().toString(), QString("svg"));
    while (!reader.atEnd()) reader.readNext();
    QVERIFY(!reader.hasError());
    QCOMPARE(QImage(dir.filePath("spectrum.png")).size(), QSize(1500, 1000));
  }

  // Prony makes the table available, but the graph is shown after the run. Toggling through
  // accessibility and setChecked must switch views just as a click does.
  void graphAndTableFollowTheCheckedButtonHoweverItIsChecked() {
    LoadSignal(*window_, Tones(64, {{1.5, 0.1, 0.3}, {0.7, -0.23, -1.0}}));
    methods_->setCurrentIndex(3);  // "Prony": the table is available
    Find<QSpinBox>(window_.get(), "Edit1")->setValue(2);
    run_->click();
    auto* table = Find<QRadioButton>(window_.get(), "RadioButton4");
    auto* graph = Find<QRadioButton>(window_.get(), "RadioButton3");
    auto* spectrum = Find<QSplitter>(window_.get(), "Splitter6");
    QVERIFY(grid_->isHidden());
    // What a screen reader does: the accessibility "Toggle" action, no click.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(table);
    QVERIFY(access != nullptr && access->actionInterface() != nullptr);
    access->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(table->isChecked());
    QVERIFY(!grid_->isHidden());
    QVERIFY(spectrum->isHidden());
    graph->setChecked(true);  // as the arrow keys leave it
    QVERIFY(grid_->isHidden());
    QVERIFY(!spectrum->isHidden());
  }

  // The first half gives a curve with a 0 dB peak. The silent second half makes the periodogram
  // fail, and the curve of the first run must stay in the tab's result.
  void failedPeriodogramKeepsThePreviousCurve() {
    // Two tones, then silence: the silent stretch has no peak to normalise by.
    std::vector<std::complex<double>> x = Tones(400, {{1.0, 0.1, 0}, {0.3, -0.2, 0}});
    std::fill(x.begin() + 200, x.end(), std::complex<double>{});
    LoadSignal(*window_, x);
    vorenta::Select(0, 199);
    run_->click();
    QVERIFY(platform_->messages.isEmpty());
    // The independent oracle: the peak bin of the first tone is 0 dB.
    QCOMPARE(vorenta::SpectrumDb[1000], 0.0);
    // A copy of the whole first curve, compared below with the tab's result after the failed run.
    const std::vector<double> curve(vorenta::SpectrumDb.begin(), vorenta::SpectrumDb.end());
    vorenta::Select(200, 399);
    run_->click();
    QCOMPARE(platform_->messages, QStringList{"Periodogram method problem solving"});
    QVERIFY(Tab().result.LevelDb == curve);
    QVERIFY(Tab().content == vorenta::SpectrumContent::Curve);
  }

  // A selection of 0 to 99 with 100 extrapolated samples runs the forecast to sample 199. The
  // user's ±0.1 zoom must give way to a range covering the whole model.
  void aRunFitsTheUpperPlotsToTheModelAndForecast() {
    // A growing oscillation: its forecast leaves the levels of the selection.
    std::vector<std::complex<double>> x(200);
    for (int n = 0; n < 200; ++n) x[n] = std::polar(std::exp(0.01 * n), 2 * std::numbers::pi * 0.05 * n);
    LoadSignal(*window_, x);
    vorenta::Select(0, 99);
    Find<QLineEdit>(window_.get(), "Edit2")->setText("100");
    methods_->setCurrentIndex(3);  // "Prony"
    Find<QSpinBox>(window_.get(), "Edit1")->setValue(1);
    Tab().realChart.SetYRange(-0.1, 0.1);  // a user's zoom
    run_->click();
    QVERIFY(platform_->messages.isEmpty());
    // Sample 199 of the forecast is the model's exp(0.01 * 199) cos(...) peak region.
    double low = 0, high = 0;
    for (int k = 0; k < 200; ++k) {
      low = std::min(low, vorenta::SampleBuffer[k].re);
      high = std::max(high, vorenta::SampleBuffer[k].re);
    }
    QVERIFY(high > 5.0);  // the closed form: exp(0.01 * 199) = 7.3
    QVERIFY(Tab().realChart.YMin() <= low);
    QVERIFY(Tab().realChart.YMax() >= high);
  }

  // A Quasi-Newton fit with 0 components clears the table, the error label and the spectrum, even
  // though the Prony run before it filled them.
  void aFitOfNoComponentsLeavesNoRowsOfTheRunBefore() {
    LoadSignal(*window_, Tones(64, {{1.5, 0.1, 0.3}, {0.7, -0.23, -1.0}}));
    methods_->setCurrentIndex(3);  // "Prony"
    Find<QSpinBox>(window_.get(), "Edit1")->setValue(2);
    run_->click();
    QCOMPARE(Cell(grid_, 0, 2).isEmpty(), false);
    methods_->setCurrentIndex(2);  // "Quasi-Newton"
    Find<QSpinBox>(window_.get(), "Edit1")->setValue(0);
    run_->click();
    QVERIFY(platform_->messages.isEmpty());
    QCOMPARE(grid_->rowCount(), 0);
    QVERIFY(Find<QLabel>(window_.get(), "Label5")->text().isEmpty());
    const QImage picture = Find<vorenta::PaintBox>(window_.get(), "PaintBox6")->Render();
    QVERIFY(!HasColour(picture, picture.rect(), QColor(0, 0, 0)));
  }

  // Columns: the name answered to the dialog, the file actually written, and the format
  // QImageReader must detect. A name with an unknown extension gets ".png" appended.
  void savedImageHasTheFormatItsNameSays_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("jpg") << "spectrum.jpg" << "spectrum.jpg" << QByteArray("jpeg");
    QTest::newRow("JPEG") << "spectrum.JPEG" << "spectrum.JPEG" << QByteArray("jpeg");
    QTest::newRow("bmp") << "spectrum.bmp" << "spectrum.bmp" << QByteArray("bmp");
    QTest::newRow("png") << "spectrum.png" << "spectrum.png" << QByteArray("png");
    QTest::newRow("unknown") << "spectrum.gif" << "spectrum.gif.png" << QByteArray("png");
  }

  void savedImageHasTheFormatItsNameSays() {
    QFETCH(QString, name);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    LoadSignal(*window_, Tones(100, {{1.0, 0.1, 0}}));
    run_->click();
    platform_->saveAnswers << dir.filePath(name);
    Exports().SaveSpectrumImage();
    QVERIFY(platform_->messages.isEmpty());
    QImageReader reader(dir.filePath(written));
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), QSize(1500, 1000));
  }

  void paintingAndCopyingReadTheTabsResultsNotTheSharedTables() {
    // A time-frequency "Symplex" or "WVS" run writes these tables on its
    // worker thread while the spectrum tab may repaint.
    LoadSignal(*window_, Tones(64, {{1.5, 0.1, 0.3}, {0.7, -0.23, -1.0}}, {0.2, 0.1}));
    // Each method is run, then its pictures and table copy are taken before the global tables are
    // overwritten.
    for (int item : {3, 2}) {  // "Prony" (a curve), "Quasi-Newton" (lines)
      methods_->setCurrentIndex(item);
      Find<QSpinBox>(window_.get(), "Edit1")->setValue(2);
      run_->click();
      QVERIFY(platform_->messages.isEmpty());
      const auto pictures = [&] {
        std::vector<QImage> images;
        for (const char* name : {"PaintBox2", "PaintBox4", "PaintBox6"}) {
          images.push_back(Find<vorenta::PaintBox>(window_.get(), name)->Render());
        }
        return images;
      };
      const std::vector<QImage> before = pictures();
      vorenta::testing::SpectrumExportsOf(*window_).CopyComponentTable();
      const QString copied = platform_->clipboardText;
      QVERIFY(!copied.isEmpty());

      // Every shared result table is overwritten with other values. Repainting and copying must
      // still give the same output, because the tab draws from its own copy.
      vorenta::SampleBuffer.fill(vorenta::ComplexSample{0.5, -0.5});
      vorenta::SpectrumDb.fill(-50.0);
      vorenta::SpectrumLines.Merged.assign(3, vorenta::SinModel{0.3, -20.0, 0, 0, 0});
      vorenta::ComponentTable = vorenta::ComponentTableArrays{};
      View().Repaint();
      QVERIFY(pictures() == before);
      vorenta::testing::SpectrumExportsOf(*window_).CopyComponentTable();
      QCOMPARE(platform_->clipboardText, copied);
    }
  }

  // Row marking and extrapolation edits are refused or held back while the window is busy.
  void rowMarkingAndTheExtrapolationFieldWaitForARunningComputation() {
    LoadSignal(*window_, Tones(64, {{1.5, 0.1, 0.3}, {0.7, -0.23, -1.0}}, {0.2, 0.1}));
    methods_->setCurrentIndex(1);
    // The zero-delay timer stops the Simplex fit at once, which leaves row marking attached.
    QTimer::singleShot(0, this, [&] { run_->click(); });
    run_->click();
    QVERIFY(View().RowMarkingAttached());
    auto* extrapolation = Find<QLineEdit>(window_.get(), "Edit2");
    extrapolation->setText("10");
    QCOMPARE(vorenta::ExtrapolationLength, 10);
    const std::vector<vorenta::ComplexSample> buffer(vorenta::SampleBuffer.begin(), vorenta::SampleBuffer.end());
    const QString error = Find<QLabel>(window_.get(), "Label5")->text();
    {
      // A run on the time-frequency tab, say.
      const vorenta::BusyState::Scope busy(window_->Busy());
      const QRect cell = grid_->visualRect(grid_->model()->index(2, 1));
      QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, cell.center());
      QCOMPARE(platform_->messages, QStringList{vorenta::kBusyRefusal});
      // The refused click leaves row 3 unmarked, the error unchanged and the sample buffer
      // untouched.
      QCOMPARE(Cell(grid_, 2, 0), QString("3"));
      QCOMPARE(Find<QLabel>(window_.get(), "Label5")->text(), error);
      QVERIFY(std::equal(buffer.begin(), buffer.end(), vorenta::SampleBuffer.begin(),
                         [](const vorenta::ComplexSample& a, const vorenta::ComplexSample& b) {
                           return a.re == b.re && a.im == b.im;
                         }));
      extrapolation->setText("40");
      // The edit is held while busy: the length stays 10 and becomes 40 only once the Scope ends.
      QCOMPARE(vorenta::ExtrapolationLength, 10);
    }
    QCOMPARE(vorenta::ExtrapolationLength, 40);
  }

  void theBottomPanelSaysWhenTheModelCoversOnlyTheStartOfTheSelection() {
    std::vector<std::complex<double>> x = Tones(12000, {{1.0, 0.01, 0}, {0.5, -0.2, 0}});
    // A small deterministic irregular term, 0.01·sin(0.37·(n² mod 9973)), added to both tones.
    for (std::size_t n = 0; n < x.size(); ++n) x[n] += 0.01 * std::sin(0.37 * static_cast<double>(n * n % 9973));
    LoadSignal(*window_, x);
    methods_->setCurrentIndex(5);  // "AR Burg"
    Find<QSpinBox>(window_.get(), "Edit1")->setValue(4);
    auto* coverage = Find<QLabel>(window_.get(), "ModelCoverage");
    QVERIFY(coverage->isHidden());
    run_->click();
    QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join("; ")));
    QVERIFY(!coverage->isHidden());
    // With 12000 samples selected, the panel reports that the model covers only the first 10000.
    QCOMPARE(coverage->text(), QString("Model: first 10000 of 12000 samples"));
    vorenta::Select(0, 9999);
    run_->click();
    QVERIFY(coverage->isHidden());
    // A selection of 0 to 10500 holds 10501 samples, which again exceeds the 10000 the model
    // covers.
    vorenta::Select(0, 10500);
    run_->click();
    QCOMPARE(coverage->text(), QString("Model: first 10000 of 10501 samples"));
    QVERIFY(!coverage->isHidden());
    // Resetting for a new signal hides the coverage note without a run.
    View().ResetForNewSignal();
    QVERIFY(coverage->isHidden());
  }

 private:
  vorenta::SpectrumView& View() { return window_->Spectrum(); }
  // The tab's private state and its exports are reached through the probe's testing helpers.
  vorenta::SpectrumTabState& Tab() { return vorenta::testing::SpectrumState(*window_); }
  vorenta::SpectrumExports& Exports() { return vorenta::testing::SpectrumExportsOf(*window_); }

  // platform_ is declared before window_, so even without cleanup the window is destroyed first,
  // as it holds a reference to the platform.
  std::unique_ptr<FakePlatform> platform_;
  std::unique_ptr<vorenta::TForm1> window_;
  // These point into the current window and are set again by init for every test.
  QComboBox* methods_ = nullptr;
  QPushButton* run_ = nullptr;
  QTableWidget* grid_ = nullptr;
};

// The test class is defined in this file and uses Q_OBJECT, so the moc output is included after
// it.
QTEST_MAIN(SpectrumViewTest)
#include "spectrum_view_test.moc"
