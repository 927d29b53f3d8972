/*
 * Qt Test suite that drives the main window's time-frequency tab through a fake platform and
 * checks what a user would see. Each test loads a synthetic signal (a linear chirp or a
 * constant-frequency complex exponential) into the global signal store and refreshes the views. It
 * then clicks Run, Stop and the tool buttons, types into fields, or sends mouse and key events to
 * the image widget. It checks the global CurrentAnalysis, the view's run state, the rendered
 * bitmaps and the messages, clipboard images and save requests that the fake platform records.
 * init rebuilds the window before every test, so no widget or global state carries over between
 * tests. The pause scenarios rely on a zero-delay QTimer::singleShot firing while a running
 * analysis lets the window's events run, which the tests take as the first progress report.
 */
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/messages.h"
#include "core/signal_store.h"
#include "tests/spectrum/load_signal.h"
#include "tests/ui/fake_platform.h"
#include "tests/ui/ui_test_support.h"
#include "timefreq/ar_fta.h"
#include "timefreq/current_analysis.h"
#include "ui/services/busy_state.h"
#include "ui/window/main_window.h"
#include "ui/widgets/paint_box.h"
#include "ui/timefreq_tab/tf_exports.h"
#include "ui/timefreq_tab/tf_ridge_line_tool.h"
#include "timefreq/harmonic_fit.h"
#include "timefreq/music_fta.h"
#include "timefreq/sinusoid_fta.h"
#include <QCheckBox>
#include <QScrollBar>
#include <QSplitter>
#include "ui/signal_tab/signal_view.h"
#include "ui/plotting/plot_kit.h"
#include "ui/spectrum_tab/spectrum_view.h"
#include "ui/timefreq_tab/tf_scales.h"
#include "ui/timefreq_tab/tf_view.h"
#include "timefreq/analysis_parameters.h"
#include "timefreq/sinusoid_fta.h"
#include "ui/widgets/view_tools.h"

using vorenta::testing::FakePlatform;
using vorenta::testing::Find;

namespace {

// Both ends lie inside the normalised band [-0.5, 0.5], so the chirp's ridge never wraps around
// the frequency axis.
constexpr double kChirpStart = -0.2;
constexpr double kChirpEnd = 0.3;

// A linear chirp from kChirpStart to kChirpEnd cycles per sample: its
// instantaneous frequency at sample n is kChirpStart + rate * n.
std::vector<std::complex<double>> Chirp(int length) {
  // Per-sample increase of the instantaneous frequency; for length 1000 it is 0.5 / 1000 = 0.0005,
  // so sample 500 sits at -0.2 + 0.25 = 0.05.
  const double rate = (kChirpEnd - kChirpStart) / length;
  std::vector<std::complex<double>> x(static_cast<std::size_t>(length));
  for (int n = 0; n < length; ++n) {
    // The phase is 2π times the running sum of frequency, kChirpStart·n + rate·n²/2, whose slope
    // in n is kChirpStart + rate·n; the amplitude is 1.
    x[n] = std::polar(1.0, 2 * std::numbers::pi * (kChirpStart * n + rate * n * n / 2.0));
  }
  return x;
}

// Constant-frequency complex exponential with amplitude 2 and a chosen starting phase; the ridge
// tests read this phase back from the fit.
std::vector<std::complex<double>> Exponential(int length, double frequency, double phase) {
  std::vector<std::complex<double>> x(static_cast<std::size_t>(length));
  for (int n = 0; n < length; ++n) x[n] = std::polar(2.0, 2 * std::numbers::pi * frequency * n + phase);
  return x;
}

// Same formula as Chirp's instantaneous frequency, so a test can find the ridge's row; sample 100
// of 1000 gives -0.2 + 0.0005·100 = -0.15.
double ChirpFrequency(int sample, int length) { return kChirpStart + (kChirpEnd - kChirpStart) / length * sample; }

// Flattens the power matrix column by column, so that two runs can be compared cell for cell with
// one QCOMPARE.
std::vector<double> PowerCells(const vorenta::FTA& analysis) {
  std::vector<double> cells;
  for (int c = 0; c < analysis.Columns; ++c) {
    for (int r = 0; r < analysis.Rows; ++r) cells.push_back(analysis.PowerMatrix(r, c));
  }
  return cells;
}

}  // namespace

// Each private slot is one test; Qt Test calls init before and cleanup after every one of them,
// and runs the _data slots to produce rows for the slot of the same name.
class TimeFrequencyViewTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    // The save dialogs remember their folder: keep it out of the user's settings.
    QStandardPaths::setTestModeEnabled(true);
  }

  // Resetting the global store and analysis first keeps one test's signal or result from leaking
  // into the next; the widgets are then looked up by object name on a freshly built window.
  void init() {
    vorenta::ResetSignalStore();
    vorenta::ResetCurrentAnalysis();
    platform_ = std::make_unique<FakePlatform>();
    window_ = std::make_unique<vorenta::TForm1>(*platform_);
    // Shows tab index 2, which holds the view these tests drive; QVERIFY aborts the test here if
    // the tab cannot be shown.
    QVERIFY(vorenta::testing::ShowOnTab(*window_, 2));
    methods_ = Find<QComboBox>(window_.get(), "ComboBox1");
    run_ = Find<QPushButton>(window_.get(), "Button8");
    stop_ = Find<QPushButton>(window_.get(), "Button9");
    image_ = Find<vorenta::PaintBox>(window_.get(), "PaintBox5");
  }

  // The window goes first because it was built over the platform object, so the platform never
  // dies while the window still exists.
  void cleanup() {
    window_.reset();
    platform_.reset();
  }

  // Each row gives the method's combo index, the expected Label24 text, whether Label24 is shown
  // and Edit9 enabled, which lower field is visible, and the expected Label25 text.
  void methodListLaysOutTheParameterFields_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<bool>("upperShown");
    QTest::addColumn<QString>("lowerField");
    QTest::addColumn<QString>("lower");
    QTest::newRow("Fourier") << 0 << "" << false << "Edit15" << "FFT Size:";
    QTest::newRow("Wigner-Ville") << 1 << "" << false << "Edit15" << "FFT Size:";
    QTest::newRow("Symplex") << 2 << "Number of exponent:" << true << "Edit10" << "Number of iterations:";
    QTest::newRow("Prony Modified ") << 3 << "Number of exponent:" << true << "Edit15" << "FFT Size:";
    QTest::newRow("AR Burg") << 4 << "AR parameter:" << true << "Edit15" << "FFT Size:";
    QTest::newRow("AR Covar") << 5 << "AR parameter:" << true << "Edit15" << "FFT Size:";
    QTest::newRow("MUSIC") << 6 << "Dimension of the eigenvectors:" << true << "Edit16"
                           << "Dimension of the signal space:";
    QTest::newRow("WV_MUSIC") << 7 << "Dimension of the eigenvectors:" << true << "Edit16"
                              << "Dimension of the signal space:";
    QTest::newRow("WVS") << 8 << "Number of exponent:" << true << "Edit10" << "Number of iterations:";
  }

  void methodListLaysOutTheParameterFields() {
    QFETCH(int, method);
    QFETCH(QString, upper);
    QFETCH(bool, upperShown);
    QFETCH(QString, lowerField);
    QFETCH(QString, lower);
    // Selecting a different index first makes the second call a real change even when the row's
    // index is already current: 5 is used before method 4, and 4 before every other method.
    methods_->setCurrentIndex(method == 4 ? 5 : 4);
    methods_->setCurrentIndex(method);
    auto* label24 = Find<QLabel>(window_.get(), "Label24");
    QCOMPARE(label24->isVisible(), upperShown);
    QCOMPARE(Find<QSpinBox>(window_.get(), "Edit9")->isEnabled(), upperShown);
    // Label24's text is checked only when it is shown, because the hidden rows give an empty
    // expected text.
    if (upperShown) QCOMPARE(label24->text(), upper);
    QCOMPARE(Find<QLabel>(window_.get(), "Label25")->text(), lower);
    // Exactly one of the three lower fields may be visible: the one named in the row.
    for (const char* field : {"Edit10", "Edit15", "Edit16"}) {
      QCOMPARE(Find<QWidget>(window_.get(), field)->isVisible(), lowerField == field);
    }
  }

  // Columns: method index, window length typed into Edit5, order typed into Edit9, the order Edit9
  // shows after the run, and the FFT size Edit15 shows after the run.
  void runWritesTheClampedParametersBack_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("exponents");
    QTest::addColumn<int>("shownExponents");
    QTest::addColumn<QString>("shownFftSize");
    // The FFT size typed is 10, raised to the window.
    QTest::newRow("AR Burg: order below the window") << 4 << 40 << 100 << 39 << "40";
    // Two thirds of the window 40 is 26.67, shown as 26.
    QTest::newRow("Prony Modified: 2W/3") << 3 << 40 << 80 << 26 << "40";
    // Window 9 caps the exponents at 6, and an FFT size of 10 is already at least the window, so
    // it stays.
    QTest::newRow("Symplex: what the window can determine") << 2 << 9 << 100 << 6 << "10";
    QTest::newRow("MUSIC: at least 2") << 6 << 40 << 1 << 2 << "40";
    // Typed beyond the arrows' 100: the method's own limit applies.
    QTest::newRow("AR Burg: typed order 150") << 4 << 200 << 150 << 150 << "200";
    QTest::newRow("Symplex: typed 100000") << 2 << 9 << 100000 << 6 << "10";
  }

  void runWritesTheClampedParametersBack() {
    QFETCH(int, method);
    QFETCH(int, window);
    QFETCH(int, exponents);
    QFETCH(int, shownExponents);
    QFETCH(QString, shownFftSize);
    LoadChirp(60);
    methods_->setCurrentIndex(method);
    auto* order = Find<QSpinBox>(window_.get(), "Edit9");
    // Selecting everything and typing replaces the field's text the way a user does; the rows with
    // 150 and 100000 depend on going through the text, since the arrows stop at 100.
    order->selectAll();
    QTest::keyClicks(order, QString::number(exponents));
    Find<QLineEdit>(window_.get(), "Edit5")->setText(QString::number(window));
    Find<QLineEdit>(window_.get(), "Edit15")->setText("10");
    run_->click();
    QCOMPARE(Find<QSpinBox>(window_.get(), "Edit9")->value(), shownExponents);
    QCOMPARE(Find<QLineEdit>(window_.get(), "Edit15")->text(), shownFftSize);
    // The run covers every sample of the 60-sample chirp, whatever window the row uses.
    QCOMPARE(vorenta::CurrentAnalysis->Columns, 60);
  }

  void eachMethodRunsItsDisplayClass() {
    LoadChirp(30);
    // An 8-sample window keeps both runs valid on the short 30-sample chirp.
    Find<QLineEdit>(window_.get(), "Edit5")->setText("8");
    methods_->setCurrentIndex(4);
    run_->click();
    // The method index decides which FTA subclass the run creates; the global CurrentAnalysis is
    // inspected with dynamic_cast.
    QVERIFY(dynamic_cast<vorenta::BurgFTA*>(vorenta::CurrentAnalysis.get()) != nullptr);
    methods_->setCurrentIndex(7);
    run_->click();
    QVERIFY(dynamic_cast<vorenta::WV_MUSIC_FTA*>(vorenta::CurrentAnalysis.get()) != nullptr);
    QCOMPARE(vorenta::CurrentAnalysis->FreqMax, 0.25);
  }

  void samplingRateLabelsTheFrequencyScale() {
    LoadChirp(300);
    run_->click();
    // Setting the sampling rate in Edit3_13 rescales the frequency labels to ±fs/2, here -500 to
    // 500.
    Find<QLineEdit>(window_.get(), "Edit3_13")->setText("1000");
    const vorenta::TickSteps steps = View().Image().FrequencySteps();
    // The label step must divide 500 exactly for the first and last multiples to land on both
    // ends.
    const std::vector<double> labels = vorenta::MultiplesWithin(steps.label, -500, 500);
    QCOMPARE(labels.front(), -500.0);
    QCOMPARE(labels.back(), 500.0);
    // A rate of 0 falls back to normalised frequency, whose label step is below one unit.
    Find<QLineEdit>(window_.get(), "Edit3_13")->setText("0");
    QVERIFY(View().Image().FrequencySteps().label < 1);
  }

  // Before any Run the chart already spans the normalised band, so the scale is labelled from -0.5
  // to 0.5.
  void frequencyScaleSpansTheNormalisedRangeBeforeTheFirstRun() {
    LoadChirp(300);
    QCOMPARE(View().Image().TfMap().YMin(), -0.5);
    QCOMPARE(View().Image().TfMap().YMax(), 0.5);
    const std::vector<double> labels = vorenta::MultiplesWithin(View().Image().FrequencySteps().label, -0.5, 0.5);
    QCOMPARE(labels.front(), -0.5);
    QCOMPARE(labels.back(), 0.5);
  }

  void fourierRunDrawsTheChirpRidgeDarkerThanTheBackground() {
    constexpr int kLength = 1000;
    LoadChirp(kLength);
    run_->click();
    // The run returns to Idle, the button reads Run again, and the progress bar and its label are
    // hidden.
    QCOMPARE(View().State(), vorenta::TfRunState::Idle);
    QCOMPARE(run_->text(), QString("Run"));
    QVERIFY(!Find<QProgressBar>(window_.get(), "ProgressBar1")->isVisible());
    QVERIFY(!Find<QLabel>(window_.get(), "Label28")->isVisible());
    // AutoColor: the run's value range in the clip-level fields and hints.
    QCOMPARE(Find<QLineEdit>(window_.get(), "Edit11")->text(), QString("1"));
    QCOMPARE(Find<QLineEdit>(window_.get(), "Edit11")->toolTip(), QString("1"));
    const QImage& bitmap = View().Image().TfBitmap();
    // The bitmap is rendered at the image widget's size.
    QCOMPARE(bitmap.size(), image_->size());
    const vorenta::Chart& tfMap = View().Image().TfMap();
    int darker = 0;
    int checked = 0;
    // Sixteen samples from 100 to 850; each compares the ridge pixel with a pixel of the same
    // column 0.4 away in frequency.
    for (int sample = 100; sample < 900; sample += 50) {
      const double f = ChirpFrequency(sample, kLength);
      // The other pixel is taken on the side that stays inside the band: at sample 500, f = 0.05
      // gives -0.35, while at sample 100, f = -0.15 gives 0.25.
      const double away = f + 0.5 > 0.45 ? f - 0.4 : f + 0.4;
      const int x = tfMap.Column(sample);
      const int ridge = bitmap.pixelIndex(x, tfMap.Row(f));
      const int background = bitmap.pixelIndex(x, tfMap.Row(away));
      ++checked;
      // The bitmap is indexed; the ridge counts as darker only when its index is at least 100
      // below the background's.
      if (ridge + 100 < background) ++darker;
    }
    QCOMPARE(darker, checked);
  }

  // Two runs of the same signal and parameters must reuse the matrix storage (same column pointer)
  // and produce identical values.
  void aRunOfTheSameShapeKeepsTheMatrixMemory() {
    LoadChirp(600);
    run_->click();
    const double* first = vorenta::CurrentAnalysis->PowerMatrix.Column(0);
    const std::vector<double> fresh = PowerCells(*vorenta::CurrentAnalysis);
    run_->click();
    QCOMPARE(vorenta::CurrentAnalysis->PowerMatrix.Column(0), first);
    QCOMPARE(PowerCells(*vorenta::CurrentAnalysis), fresh);
  }

  void pauseShowsPartOfTheRunAndContinueCompletesIt() {
    constexpr int kLength = 600;
    LoadChirp(kLength);
    run_->click();
    // Reference result from an uninterrupted run, compared with the paused-and-continued one at
    // the end.
    const std::vector<double> uninterrupted = PowerCells(*vorenta::CurrentAnalysis);

    // Pause at the first progress report, when the window's events run.
    QTimer::singleShot(0, run_, [this] {
      QCOMPARE(run_->text(), QString("Pause"));
      QVERIFY(Find<QProgressBar>(window_.get(), "ProgressBar1")->isVisible());
      QVERIFY(Find<QLabel>(window_.get(), "Label28")->text().contains("%    Time = "));
      // While computing, the Run button reads Pause; clicking it pauses the run, which lets the
      // outer click below return.
      run_->click();
    });
    // This click returns only once the run has paused.
    run_->click();
    QCOMPARE(View().State(), vorenta::TfRunState::Paused);
    QCOMPARE(run_->text(), QString("Continue"));
    QVERIFY(stop_->isVisible() && stop_->isEnabled());
    // A paused run holds a partial matrix with fewer columns than samples.
    QVERIFY(vorenta::CurrentAnalysis->Columns < kLength);
    QVERIFY(window_->Busy().IsBusy());

    // Nothing that changes the signal or the fit state starts while paused.
    window_->Spectrum().RunClick();
    window_->OpenCommand();
    QCOMPARE(platform_->messages, QStringList({vorenta::kBusyRefusal, vorenta::kBusyRefusal}));
    QCOMPARE(platform_->openRequests, 1);  // the one at start-up only
    // The signal tab (index 0) is disabled for the whole pause.
    QVERIFY(!window_->tabs()->widget(0)->isEnabled());

    // Clicking Continue finishes the run; the result must equal the uninterrupted one, so pausing
    // does not change the computation.
    run_->click();
    QCOMPARE(View().State(), vorenta::TfRunState::Idle);
    QCOMPARE(run_->text(), QString("Run"));
    QVERIFY(!window_->Busy().IsBusy());
    QCOMPARE(vorenta::CurrentAnalysis->Columns, kLength);
    QCOMPARE(PowerCells(*vorenta::CurrentAnalysis), uninterrupted);
  }

  void stopWhilePausedEndsTheRunWithItsPartialResult() {
    LoadChirp(600);
    // Pauses the run at its first progress report, so the click below returns in the Paused state.
    QTimer::singleShot(0, run_, [this] { run_->click(); });
    run_->click();
    QCOMPARE(View().State(), vorenta::TfRunState::Paused);
    const int partial = vorenta::CurrentAnalysis->Columns;
    stop_->click();
    QCOMPARE(View().State(), vorenta::TfRunState::Idle);
    QCOMPARE(run_->text(), QString("Run"));
    QVERIFY(!stop_->isVisible());
    QVERIFY(!window_->Busy().IsBusy());
    // Stop keeps the partial matrix instead of discarding it.
    QCOMPARE(vorenta::CurrentAnalysis->Columns, partial);
    // The next Run starts afresh.
    run_->click();
    QCOMPARE(vorenta::CurrentAnalysis->Columns, 600);
  }

  void refusalsDuringARunNameTheButtonsThatEndIt() {
    LoadChirp(600);
    // While the run computes the tab shows "Pause", not "Stop": the refusal
    // must say how to get there.
    QTimer::singleShot(0, run_, [this] {
      // Both the copy shortcut and the open command arrive mid-run and are refused; the final
      // click pauses the run so that the outer click returns.
      QTest::keyClick(image_, Qt::Key_C, Qt::ControlModifier);
      window_->OpenCommand();
      run_->click();
    });
    run_->click();
    // One refusal each for the copy and for the open.
    QCOMPARE(platform_->messages.size(), 2);
    for (const QString& message : platform_->messages) {
      QVERIFY2(message.contains("\"Pause\"") && message.contains("\"Stop\""), qPrintable(message));
    }
    // Ends the paused run so the test finishes with the tab idle.
    stop_->click();
  }

  void continueAfterTheSelectionChangedStaysInsideTheStoredRun() {
    LoadChirp(600);
    QTimer::singleShot(0, run_, [this] { run_->click(); });
    run_->click();
    // The signal is changed behind the disabled tab's back.
    vorenta::test::LoadSignal(Chirp(50));
    run_->click();
    QCOMPARE(View().State(), vorenta::TfRunState::Idle);
    // Continuing finishes over the stored 600-sample run, not the 50-sample signal loaded
    // meanwhile.
    QCOMPARE(vorenta::CurrentAnalysis->Columns, 600);
  }

  void autoColorOffKeepsTheTypedClipLevels() {
    LoadChirp(300);
    auto* autoColor = Find<QAction>(window_.get(), "AutoColor");
    QVERIFY(autoColor->isChecked());
    autoColor->setChecked(false);
    Find<QLineEdit>(window_.get(), "Edit11")->setText("0.7");
    Find<QLineEdit>(window_.get(), "Edit12")->setText("0.2");
    run_->click();
    QCOMPARE(Find<QLineEdit>(window_.get(), "Edit11")->text(), QString("0.7"));
    QCOMPARE(Find<QLineEdit>(window_.get(), "Edit12")->text(), QString("0.2"));
    // The typed clip levels stay in the fields, while the tooltip still reports the run's own
    // value range.
    QCOMPARE(Find<QLineEdit>(window_.get(), "Edit11")->toolTip(), QString("1"));
  }

  void aWindowBelowTwoSamplesIsRefusedBeforeTheRun_data() {
    QTest::addColumn<QString>("window");
    // Rows: a one-sample window, an empty field, and text that is not a number; each must be
    // refused.
    QTest::newRow("1") << "1";
    QTest::newRow("empty") << "";
    QTest::newRow("no number") << "ten";
  }

  // A one-sample window ran to the end and then failed on equal clip levels.
  void aWindowBelowTwoSamplesIsRefusedBeforeTheRun() {
    QFETCH(QString, window);
    LoadChirp(300);
    Find<QLineEdit>(window_.get(), "Edit5")->setText(window);
    run_->click();
    QCOMPARE(platform_->messages, QStringList({QString::fromUtf8(vorenta::kMovingWindowTooSmallMessage)}));
    // The analysis after init's reset has no columns, and a refused run leaves it that way.
    QCOMPARE(vorenta::CurrentAnalysis->Columns, 0);
    QCOMPARE(View().State(), vorenta::TfRunState::Idle);
    QCOMPARE(run_->text(), QString("Run"));
    QVERIFY(!window_->Busy().IsBusy());
  }

  void typedClipLevelsRedrawTheImageOnEnter() {
    LoadChirp(300);
    Find<QAction>(window_.get(), "AutoColor")->setChecked(false);
    run_->click();
    // The bitmap is copied by value, so later renders cannot change this reference.
    const QImage before = View().Image().TfBitmap();
    const int renders = View().Image().RenderCount();
    auto* amax = Find<QLineEdit>(window_.get(), "Edit11");
    amax->setText("0.01");
    // Return in the max field redraws once; Enter in the min field below does the same, so each
    // key counts one render.
    QTest::keyClick(amax, Qt::Key_Return);
    QCOMPARE(View().Image().RenderCount(), renders + 1);
    QVERIFY(View().Image().TfBitmap() != before);
    auto* amin = Find<QLineEdit>(window_.get(), "Edit12");
    amin->setText("0.005");
    QTest::keyClick(amin, Qt::Key_Enter);
    QCOMPARE(View().Image().RenderCount(), renders + 2);
  }

  void theProgressBarShowsWhileTheImageRenders() {
    LoadChirp(2000);
    run_->click();
    auto* bar = Find<QProgressBar>(window_.get(), "ProgressBar1");
    std::vector<int> shown;
    // Records values only while the bar is visible, so the assertions see what was shown during
    // the render.
    connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
      if (bar->isVisible()) shown.push_back(value);
    });
    // The render runs synchronously; afterwards the bar must have shown a positive value and be
    // hidden again.
    View().Image().RenderImage();
    QVERIFY(!shown.empty());
    QVERIFY(shown.back() > 0);
    QVERIFY(!bar->isVisible());
  }

  // The arrows stop at 100; a typed count beyond them is the user's choice.
  void iterationAndSignalSpaceFieldsTakeTypedValuesBeyondTheirArrows() {
    LoadChirp(20);
    for (const char* name : {"Edit10", "Edit16"}) {
      auto* field = Find<QSpinBox>(window_.get(), name);
      // Both fields are hidden for the default method, so they are shown here to receive key
      // clicks.
      field->setVisible(true);
      field->selectAll();
      QTest::keyClicks(field, "250");
      QCOMPARE(field->value(), 250);
      // A step from the typed 250 lands on the arrows' maximum of 100.
      field->stepBy(1);
      QCOMPARE(field->value(), 100);
    }
    methods_->setCurrentIndex(2);
    auto* iterations = Find<QSpinBox>(window_.get(), "Edit10");
    iterations->selectAll();
    QTest::keyClicks(iterations, "150");
    // Symplex is index 2; the 6-sample window keeps the run short on the 20-sample chirp.
    Find<QLineEdit>(window_.get(), "Edit5")->setText("6");
    run_->click();
    QCOMPARE(iterations->value(), 150);
    // The typed 150 reaches the SimplexFTA's Iterations unchanged.
    QCOMPARE(dynamic_cast<vorenta::SimplexFTA&>(*vorenta::CurrentAnalysis).Iterations, 150);
  }

  // The labels kept inside the scale at its ends used to overlap their
  // neighbours.
  void timeScaleLabelsNeverOverlap() {
    const QFontMetrics metrics(QApplication::font());
    // Room for one four-digit label plus 2 pixels; a strip of ten such slots plus one pixel forces
    // the labels close together.
    const int spacing = metrics.horizontalAdvance("1000") + 2;
    const int width = 10 * spacing + 1;
    vorenta::Scale strip;
    strip.SetWidth(width);
    strip.SetHeight(10);
    strip.SetRanges(0, 0, 1000, 1);
    const std::vector<vorenta::TimeScaleLabel> labels = vorenta::TimeScaleLabels(strip, 0, 100, width, metrics);
    // At least nine labels must fit, and the first one reads "0".
    QVERIFY(labels.size() >= 9);
    QCOMPARE(labels.front().text, QString("0"));
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const int textWidth = metrics.horizontalAdvance(labels[i].text);
      // Every label lies wholly inside the strip and starts no earlier than where the previous
      // label's text ends.
      QVERIFY(labels[i].left >= 0 && labels[i].left + textWidth <= width);
      if (i > 0) QVERIFY2(labels[i].left >= labels[i - 1].left + metrics.horizontalAdvance(labels[i - 1].text),
                          qPrintable(labels[i].text));
    }
  }

  void matricesTooLargeForMemoryLeaveTheTabIdle() {
    LoadChirp(100000);
    // A 100000-sample signal with this FFT size asks for matrices that cannot be allocated, so the
    // run reports the out-of-memory message.
    Find<QLineEdit>(window_.get(), "Edit15")->setText("1048576");
    run_->click();
    QCOMPARE(platform_->messages, QStringList({QString::fromUtf8(vorenta::kOutOfMemoryMessage)}));
    QCOMPARE(View().State(), vorenta::TfRunState::Idle);
    QCOMPARE(run_->text(), QString("Run"));
    // After the failure no progress bar is left showing, and the busy state is released.
    QVERIFY(!Find<QProgressBar>(window_.get(), "ProgressBar1")->isVisible());
    QVERIFY(!window_->Busy().IsBusy());
  }

  void aSpectrumFitRunningRefusesATimeFrequencyRun() {
    LoadChirp(300);
    // The scope marks the window busy, as a running spectrum fit would, for the rest of the test.
    const vorenta::BusyState::Scope fit(window_->Busy());
    run_->click();
    QCOMPARE(platform_->messages, QStringList({vorenta::kBusyRefusal}));
    // The refused run computed nothing.
    QCOMPARE(vorenta::CurrentAnalysis->Columns, 0);
  }

  void closingDuringARunEndsItAndCloses() {
    LoadChirp(600);
    // Closes the window at the first progress report, from inside the running analysis.
    QTimer::singleShot(0, window_.get(), [this] { window_->close(); });
    run_->click();
    QCOMPARE(View().State(), vorenta::TfRunState::Idle);
    // Polls until the window is hidden, since the close may complete after the run has ended.
    QTRY_VERIFY(!window_->isVisible());
  }

  void closingWhilePausedStopsAndCloses() {
    LoadChirp(600);
    QTimer::singleShot(0, run_, [this] { run_->click(); });
    run_->click();
    // Closing a paused run stops it before the window closes.
    window_->close();
    QCOMPARE(View().State(), vorenta::TfRunState::Idle);
    QTRY_VERIFY(!window_->isVisible());
  }

  void destroyingTheWindowWhilePausedReleasesTheRunFirst() {
    LoadChirp(600);
    QTimer::singleShot(0, run_, [this] { run_->click(); });
    run_->click();
    QCOMPARE(View().State(), vorenta::TfRunState::Paused);
    bool released = false;
    // The connection is made on the test object, so the lambda's capture of a local stays valid;
    // released ends true only if the last Changed signal reports not busy.
    connect(&window_->Busy(), &vorenta::BusyState::Changed, this, [&released](bool busy) { released = !busy; });
    // Destroying the window must emit that release while the BusyState still exists.
    window_.reset();
    QVERIFY(released);
  }

  void equalClipLevelsAreReportedAndKeepThePicture() {
    LoadChirp(300);
    run_->click();
    const QImage before = View().Image().TfBitmap();
    Find<QLineEdit>(window_.get(), "Edit11")->setText("0.5");
    // Equal max and min clip levels leave no range to colour.
    Find<QLineEdit>(window_.get(), "Edit12")->setText("0.5");
    View().Image().RenderImage();
    // The render reports one message and keeps the previous picture instead of drawing a new one.
    QCOMPARE(platform_->messages.size(), 1);
    QCOMPARE(View().Image().TfBitmap(), before);
  }

  void aBurstOfResizesRedrawsOnce() {
    LoadChirp(300);
    run_->click();
    const int renders = View().Image().RenderCount();
    // Five resizes queued back to back.
    for (int h = 0; h < 5; ++h) window_->resize(1200 - 10 * h, 800 - 10 * h);
    QCoreApplication::processEvents();
    // Waits for the single redraw they produce.
    QTRY_COMPARE(View().Image().RenderCount(), renders + 1);
    // Gives any later timer 80 ms to fire; the count must still be one render above the start.
    QTest::qWait(80);
    QCOMPARE(View().Image().RenderCount(), renders + 1);
  }

  void oneToOneOnANarrowMatrixSpansTheImageWidth() {
    LoadChirp(500);
    run_->click();
    // Button12 maps one matrix column to one pixel; on a matrix narrower than the image the view
    // stretches to the image's width.
    Find<QPushButton>(window_.get(), "Button12")->click();
    QCOMPARE(View().Image().TfMap().XMin(), 0.0);
    QCOMPARE(View().Image().TfMap().XMax(), static_cast<double>(image_->width() - 1));
    // One row per pixel: the rows span the image's height less one.
    QCOMPARE(View().Image().CellMap().YMax() - View().Image().CellMap().YMin(), static_cast<double>(image_->height() - 1));
    // Show all restores the run's view.
    Find<QToolButton>(window_.get(), "ToolButton3_4")->click();
    // Show all returns to the whole run: columns 0 to 499 of the 500-sample matrix and the full
    // normalised band.
    QCOMPARE(View().Image().TfMap().XMax(), 499.0);
    QCOMPARE(View().Image().TfMap().YMin(), -0.5);
    QCOMPARE(View().Image().TfMap().YMax(), 0.5);
  }

  void zoomDragsOfThreePixelsChangeNothing() {
    LoadChirp(500);
    run_->click();
    Find<QToolButton>(window_.get(), "ToolButton3_1")->click();
    // A drag only 3 pixels wide is ignored even though it is 100 pixels tall, so both axes stay as
    // they were.
    vorenta::testing::Drag(image_, QPoint(100, 100), QPoint(103, 200));
    QCOMPARE(View().Image().TfMap().XMax(), 499.0);
    QCOMPARE(View().Image().TfMap().YMax(), 0.5);
    // A drag of 200 by 100 pixels zooms both axes.
    vorenta::testing::Drag(image_, QPoint(100, 100), QPoint(300, 200));
    QVERIFY(View().Image().TfMap().XMax() < 499.0);
    QVERIFY(View().Image().TfMap().YMax() < 0.5);
  }

  void panStopsAtTheMatrixEdges() {
    LoadChirp(500);
    run_->click();
    Find<QToolButton>(window_.get(), "ToolButton3_2")->click();
    // Sets up a view whose width the pans below must keep.
    vorenta::testing::Drag(image_, QPoint(100, 50), QPoint(300, 50));
    const double width = View().Image().TfMap().XMax() - View().Image().TfMap().XMin();
    Find<QToolButton>(window_.get(), "ToolButton3_5")->click();
    // Dragging right pushes the view toward sample 0; it stops with XMin at 0 and the width
    // unchanged.
    vorenta::testing::Drag(image_, QPoint(10, 50), QPoint(image_->width() - 1, 50));
    QCOMPARE(View().Image().TfMap().XMin(), 0.0);
    QCOMPARE(View().Image().TfMap().XMax() - View().Image().TfMap().XMin(), width);
    // Each drag across the image moves the view by its width.
    for (int drag = 0; drag < 8; ++drag) {
      vorenta::testing::Drag(image_, QPoint(image_->width() - 1, 50), QPoint(0, 50));
    }
    QCOMPARE(View().Image().TfMap().XMax(), 499.0);
    QCOMPARE(View().Image().TfMap().YMin(), -0.5);
  }

  void timeReadoutShowsTheWindowCentreSample() {
    vorenta::test::LoadSignal(Chirp(1000));
    // The selection is set both before and after ShowNewSignal, so the run sees samples 300 to 799
    // whatever the refresh does to it.
    vorenta::SelectionStart = 300;
    vorenta::SelectionEnd = 799;
    ShowNewSignal();
    vorenta::SelectionStart = 300;
    vorenta::SelectionEnd = 799;
    run_->click();
    // A pointer at the image's left edge shows the first sample of the selection, 300, in the time
    // readout.
    vorenta::testing::SendMouse(image_, QEvent::MouseMove, QPoint(0, 10), Qt::NoButton, Qt::NoButton);
    QCOMPARE(Find<QLabel>(window_.get(), "Label22")->text(), QString("300"));
    QVERIFY(Find<QLabel>(window_.get(), "Label21")->isVisible());
  }

  void frequencyReadoutFollowsFs() {
    LoadChirp(300);
    run_->click();
    Find<QLineEdit>(window_.get(), "Edit3_13")->setText("1000");
    // The top row of the image reads fs/2, here 500.
    vorenta::testing::SendMouse(image_, QEvent::MouseMove, QPoint(5, 0), Qt::NoButton, Qt::NoButton);
    QCOMPARE(Find<QLabel>(window_.get(), "Label21")->text(), QString("500"));
    QCOMPARE(View().Image().SamplingRate(), 1000.0);
    Find<QLineEdit>(window_.get(), "Edit3_13")->setText("0");
    // A rate of 0 is stored as 1.0, so the readout falls back to normalised frequency.
    QCOMPARE(View().Image().SamplingRate(), 1.0);
  }

  void copiedPictureIsTheFramedImage() {
    LoadChirp(300);
    run_->click();
    QTest::keyClick(image_, Qt::Key_C, Qt::ControlModifier);
    // The copied picture has a fixed size of 1500 by 1000, independent of the widget's size.
    QCOMPARE(platform_->clipboardImage.size(), QSize(1500, 1000));
    // The image's dark ridge reaches the plot area.
    bool dark = false;
    // Scans column 800 down the plot area, every other row, for a pixel with gray level under 60.
    for (int y = 100; y < 900 && !dark; y += 2) dark = qGray(platform_->clipboardImage.pixel(800, y)) < 60;
    QVERIFY(dark);
  }

  void savedMatrixReadsBackAsTheRunsMatrices() {
    LoadChirp(40);
    // Window and FFT size 8 keep the matrix small enough to check every cell.
    Find<QLineEdit>(window_.get(), "Edit5")->setText("8");
    Find<QLineEdit>(window_.get(), "Edit15")->setText("8");
    run_->click();
    QTemporaryDir folder;
    const QString path = folder.filePath("matrix.csv");
    platform_->saveAnswers << path;
    View().Exports().SaveMatrix(true);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file has one header line, then one line per row: the row's frequency followed by one
    // power value per column.
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    const vorenta::FTA& analysis = *vorenta::CurrentAnalysis;
    QCOMPARE(lines.size(), analysis.Rows + 1);
    for (int r = 0; r < analysis.Rows; ++r) {
      const QStringList fields = lines[r + 1].split(',');
      QCOMPARE(fields.size(), analysis.Columns + 1);
      // The frequency field comes from column 0 of the frequency matrix.
      QCOMPARE(fields[0].toDouble(), analysis.FrequencyMatrix(r, 0));
      for (int c = 0; c < analysis.Columns; ++c) QCOMPARE(fields[c + 1].toDouble(), analysis.PowerMatrix(r, c));
    }
    const QString picture = folder.filePath("image.png");
    platform_->saveAnswers << picture;
    View().Exports().SaveImage();
    // The saved image has the same fixed size as the copied picture.
    QCOMPARE(QImage(picture).size(), QSize(1500, 1000));
  }


  void aFolderThatRefusedTheFileIsNotWhereTheNextDialogStarts() {
    LoadChirp(40);
    run_->click();
    QTemporaryDir good;
    platform_->saveAnswers << good.filePath("matrix.csv");
    View().Exports().SaveMatrix(true);
    // A path in a folder that does not exist makes the save throw.
    platform_->saveAnswers << good.filePath("no-such-folder/matrix.csv");
    QVERIFY_THROWS_EXCEPTION(std::exception, View().Exports().SaveMatrix(true));
    View().Exports().SaveMatrix(true);  // cancelled
    // The next dialog starts in the folder of the last successful save, not in the one that
    // failed.
    QCOMPARE(platform_->lastSaveRequest.startFolder, good.path());
  }

  void hiddenBrightnessAndContrastFieldsSetTheirBars_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("position");
    // Each row gives a hidden field, its scroll bar, the typed value and the bar position it must
    // produce: brightness 100 gives 255, brightness 0 gives -255, and contrast 150 gives 100.
    QTest::newRow("brightness 100") << "Edit7" << "ScrollBar3" << "100" << 255;
    QTest::newRow("brightness 0") << "Edit7" << "ScrollBar3" << "0" << -255;
    QTest::newRow("contrast 150") << "Edit8" << "ScrollBar4" << "150" << 100;
  }

  void hiddenBrightnessAndContrastFieldsSetTheirBars() {
    QFETCH(QString, field);
    QFETCH(QString, bar);
    QFETCH(QString, typed);
    QFETCH(int, position);
    auto* edit = Find<QLineEdit>(window_.get(), field.toLatin1().constData());
    QVERIFY(!edit->isVisible());
    edit->setText(typed);
    // The field is hidden and cannot take keys, so the signal that Enter would send is emitted
    // directly.
    Q_EMIT edit->editingFinished();
    QCOMPARE(Find<QScrollBar>(window_.get(), bar.toLatin1().constData())->value(), position);
  }

  void ridgeAlongAPureExponentialReproducesItAndItsPhase() {
    constexpr int kLength = 400;
    constexpr double kPhase = 0.7;
    // The exponential's frequency lies exactly on a pixel row, so nodes on that row carry it
    // without rounding.
    const double f = RunOnExponentialAtAPixelRow(kLength, kPhase);
    const int row = View().Image().TfMap().Row(f);
    // Holding Shift switches the image from navigation to ridge editing.
    QTest::keyPress(image_, Qt::Key_Shift);
    QVERIFY(View().Ridge().Editing());
    // Two nodes, at the left edge and at the column of sample 300, both on the exponential's row.
    Click(QPoint(0, row));
    Click(QPoint(View().Image().TfMap().Column(300), row));
    QTest::keyRelease(image_, Qt::Key_Shift);
    QVERIFY(!View().Ridge().Editing());
    QCOMPARE(View().Editor().Line().Count(), 2);
    // The fit's figure in Label3_24 is below 1e-6, and the fitted phase in Edit3_14 matches 0.7.
    QVERIFY(Find<QLabel>(window_.get(), "Label3_24")->text().toDouble() < 1e-6);
    QVERIFY(std::abs(Find<QLineEdit>(window_.get(), "Edit3_14")->text().toDouble() - kPhase) < 1e-6);
    // The model over the selection, in red in the strips.
    // Up to the last node, at the column under its pixel (about 300).
    QVERIFY(std::abs(static_cast<int>(View().Meter().Model().size()) - 300) <= 1);
    const QImage strip = Find<vorenta::PaintBox>(window_.get(), "PaintBox3_8")->Render();
    bool red = false;
    for (int y = 0; y < strip.height() && !red; ++y) {
      for (int x = 0; x < strip.width() && !red; ++x) red = strip.pixelColor(x, y) == QColor(255, 0, 0);
    }
    QVERIFY(red);
    // Without AutoPhase the typed initial phase is kept and refitted.
    Find<QCheckBox>(window_.get(), "CheckBox3_1")->setChecked(false);
    Find<QLineEdit>(window_.get(), "Edit3_14")->setText("0");
    QVERIFY(Find<QLabel>(window_.get(), "Label3_24")->text().toDouble() > 0.1);
  }

  void draggedNodesStayBetweenTheirNeighboursAndTheAnchorOnTheLeftEdge() {
    const double f = RunOnExponentialAtAPixelRow(600, 0.0);
    const int row = View().Image().TfMap().Row(f);
    const int middle = View().Image().TfMap().Column(200);
    const int right = View().Image().TfMap().Column(400);
    QTest::keyPress(image_, Qt::Key_Shift);
    Click(QPoint(0, row));
    Click(QPoint(right, row));
    // The middle node is added last, yet it becomes node 1 below, between the nodes at 0 and at
    // the right.
    Click(QPoint(middle, row));
    QCOMPARE(View().Editor().Line().Count(), 3);

    vorenta::testing::SendMouse(image_, QEvent::MouseButtonPress, QPoint(middle, row), Qt::LeftButton,
                                Qt::LeftButton);
    // Pressing on the middle node confines the pointer to the columns strictly between its
    // neighbours, over the image's full height.
    QCOMPARE(platform_->confinement, QRect(image_->mapToGlobal(QPoint(1, 0)),
                                            image_->mapToGlobal(QPoint(right - 1, image_->height() - 1))));
    // Released beyond its right neighbour (the confinement is the system's).
    vorenta::testing::SendMouse(image_, QEvent::MouseButtonRelease, QPoint(right + 50, row - 40), Qt::LeftButton,
                                Qt::NoButton);
    // Release clears the confinement.
    QVERIFY(platform_->confinement.isNull());
    // The release point lies beyond the right neighbour, yet the node keeps its order; its value
    // still follows the pointer's row.
    QVERIFY(View().Editor().Line().Node(1).position <= View().Editor().Line().Node(2).position);
    QCOMPARE(View().Editor().Line().Node(1).value, View().Image().TfMap().YAt(row - 40));

    vorenta::testing::SendMouse(image_, QEvent::MouseButtonPress, QPoint(0, row), Qt::LeftButton, Qt::LeftButton);
    // The anchor at the left edge is confined to column 0, so it can move only in frequency.
    QCOMPARE(platform_->confinement.left(), image_->mapToGlobal(QPoint(0, 0)).x());
    QCOMPARE(platform_->confinement.right(), image_->mapToGlobal(QPoint(0, 0)).x());
    vorenta::testing::SendMouse(image_, QEvent::MouseButtonRelease, QPoint(0, row + 30), Qt::LeftButton,
                                Qt::NoButton);
    // After the drag the anchor stays at position 0 and takes the released row's frequency.
    QCOMPARE(View().Editor().Line().Node(0).position, 0.0);
    QCOMPARE(View().Editor().Line().Node(0).value, View().Image().TfMap().YAt(row + 30));
    QTest::keyRelease(image_, Qt::Key_Shift);
  }

  void controlClickDeletesANodeButNeverTheAnchor() {
    const double f = RunOnExponentialAtAPixelRow(600, 0.0);
    const int row = View().Image().TfMap().Row(f);
    const int middle = View().Image().TfMap().Column(200);
    QTest::keyPress(image_, Qt::Key_Shift);
    Click(QPoint(0, row));
    Click(QPoint(middle, row));
    // The fake platform reports the left Control key as held, alongside the key press sent to the
    // widget.
    platform_->leftControl = true;
    QTest::keyPress(image_, Qt::Key_Control);
    // A Ctrl-click on a node deletes it.
    Click(QPoint(middle, row));
    QCOMPARE(View().Editor().Line().Count(), 1);
    // A Ctrl-click on the anchor at column 0 leaves the line unchanged.
    Click(QPoint(0, row));
    QCOMPARE(View().Editor().Line().Count(), 1);
    // Elsewhere a Ctrl-click adds a node as a plain click does.
    Click(QPoint(middle, row - 20));
    QCOMPARE(View().Editor().Line().Count(), 2);
    platform_->leftControl = false;
    QTest::keyRelease(image_, Qt::Key_Control);
    QTest::keyRelease(image_, Qt::Key_Shift);

    // ToolButton3_6 clears both the line and the fitted model.
    Find<QToolButton>(window_.get(), "ToolButton3_6")->click();
    QVERIFY(View().Editor().Line().Empty());
    QVERIFY(View().Meter().Model().empty());
  }

  void capsLockModeEditsWithoutShift() {
    RunOnExponentialAtAPixelRow(300, 0.0);
    // With Caps Lock reported on, its key press turns editing on without Shift; reported off, the
    // next press turns editing off.
    platform_->capsLock = true;
    QTest::keyPress(image_, Qt::Key_CapsLock);
    QVERIFY(View().Ridge().Editing());
    Click(QPoint(0, 100));
    QCOMPARE(View().Editor().Line().Count(), 1);
    platform_->capsLock = false;
    QTest::keyPress(image_, Qt::Key_CapsLock);
    QVERIFY(!View().Ridge().Editing());
    // Navigation again: a click adds nothing.
    Click(QPoint(200, 100));
    QCOMPARE(View().Editor().Line().Count(), 1);
  }

  void aLineOverAZeroSignalSaysSo() {
    // A signal of 300 zero samples.
    vorenta::test::LoadSignal(std::vector<std::complex<double>>(300));
    ShowNewSignal();
    run_->click();
    QTest::keyPress(image_, Qt::Key_Shift);
    Click(QPoint(0, 100));
    Click(QPoint(300, 100));
    QTest::keyRelease(image_, Qt::Key_Shift);
    // Fitting a line over it shows the zero-signal message in place of the fit's figure.
    QCOMPARE(Find<QLabel>(window_.get(), "Label3_24")->text(), QString::fromUtf8(vorenta::kZeroSignalMessage));
  }

  void symplexRunDrawsDotsAndItsOneToOneKeepsTheFrequencyRange() {
    // A 120-sample exponential at 0.2 cycles per sample, run with Symplex on a 20-sample window.
    vorenta::test::LoadSignal(Exponential(120, 0.2, 0.0));
    ShowNewSignal();
    methods_->setCurrentIndex(2);
    Find<QLineEdit>(window_.get(), "Edit5")->setText("20");
    run_->click();
    QVERIFY(dynamic_cast<vorenta::SimplexFTA*>(vorenta::CurrentAnalysis.get()) != nullptr);
    QCOMPARE(vorenta::CurrentAnalysis->Columns, 120);
    // The component's dots sit on the row of 0.2; the background is white.
    const QImage& bitmap = View().Image().TfBitmap();
    const vorenta::Chart& tfMap = View().Image().TfMap();
    int dots = 0;
    // Ten columns from 10 to 100; each must have a pixel with an index below 128 within three rows
    // of 0.2.
    for (int column = 10; column < 110; column += 10) {
      const int x = tfMap.Column(column);
      for (int dy = -3; dy <= 3; ++dy) {
        if (bitmap.pixelIndex(x, tfMap.Row(0.2) + dy) < 128) {
          ++dots;
          break;
        }
      }
    }
    QCOMPARE(dots, 10);
    // Far from the component, at -0.3, the bitmap holds index 255.
    QCOMPARE(bitmap.pixelIndex(tfMap.Column(60), tfMap.Row(-0.3)), 255);
    // For Symplex, one-to-one spans the image's width but keeps the full frequency band.
    Find<QPushButton>(window_.get(), "Button12")->click();
    QCOMPARE(View().Image().TfMap().XMin(), 0.0);
    QCOMPARE(View().Image().TfMap().XMax(), static_cast<double>(image_->width() - 1));
    QCOMPARE(View().Image().TfMap().YMin(), -0.5);
    QCOMPARE(View().Image().TfMap().YMax(), 0.5);
  }

  void stripsFollowTheImageColumns() {
    vorenta::test::LoadSignal(Chirp(1000));
    ShowNewSignal();
    vorenta::SelectionStart = 200;
    vorenta::SelectionEnd = 899;
    run_->click();
    auto* strip = Find<QWidget>(window_.get(), "PaintBox3_13");
    const vorenta::Chart& tfMap = View().Image().TfMap();
    const auto expectAligned = [&] {
      // Horizontal distance in window coordinates from the strip's left edge to the image's left
      // edge.
      const int offset = image_->mapTo(window_.get(), QPoint()).x() - strip->mapTo(window_.get(), QPoint()).x();
      QVERIFY(offset > 0);
      // The strip's time range starts at the selection start, 200, plus the truncated sample found
      // one offset to the left of the image, and ends at the sample under the image's last column.
      QCOMPARE(View().Image().StripMap2().XMin(), 200.0 + std::trunc(tfMap.XAt(-offset)));
      QCOMPARE(View().Image().StripMap2().XMax(), 200.0 + std::trunc(tfMap.XAt(image_->width() - 1)));
    };
    expectAligned();
    Find<QToolButton>(window_.get(), "ToolButton3_2")->click();
    vorenta::testing::Drag(image_, QPoint(100, 50), QPoint(300, 50));
    expectAligned();
    // The splitter between the frequency scale and the image.
    auto* splitter5 = Find<QSplitter>(window_.get(), "Splitter5");
    splitter5->setSizes({200, splitter5->width() - 200});
    // Lets the splitter's new sizes reach the layout before the strips are checked again.
    QCoreApplication::processEvents();
    expectAligned();
  }

  void panShiftsThePictureAndRendersItOnceAtTheRelease() {
    LoadChirp(500);
    run_->click();
    Find<QToolButton>(window_.get(), "ToolButton3_1")->click();
    // Zooms in first, so there is room to pan.
    vorenta::testing::Drag(image_, QPoint(300, 100), QPoint(700, 400));
    Find<QToolButton>(window_.get(), "ToolButton3_5")->click();
    const QImage before = View().Image().TfBitmap();
    const int renders = View().Image().RenderCount();
    vorenta::testing::SendMouse(image_, QEvent::MouseButtonPress, QPoint(400, 200), Qt::LeftButton, Qt::LeftButton);
    vorenta::testing::SendMouse(image_, QEvent::MouseMove, QPoint(420, 210), Qt::NoButton, Qt::LeftButton);
    // Moving during the press shifts the existing picture without a new render.
    QCOMPARE(View().Image().RenderCount(), renders);
    // The picture moved with the pointer: what was at (x, y) is at (x + 20, y + 10).
    const QImage& shifted = View().Image().TfBitmap();
    // Three spot checks of the shift by (20, 10).
    for (const QPoint p : {QPoint(100, 100), QPoint(500, 300), QPoint(800, 150)}) {
      QCOMPARE(shifted.pixelIndex(p + QPoint(20, 10)), before.pixelIndex(p));
    }
    vorenta::testing::SendMouse(image_, QEvent::MouseButtonRelease, QPoint(420, 210), Qt::LeftButton, Qt::NoButton);
    // The release renders once at the new view.
    QCOMPARE(View().Image().RenderCount(), renders + 1);
  }

  void pointerMovesMergeIntoOneRefitAtTheLatestPointer() {
    const double f = RunOnExponentialAtAPixelRow(600, 0.0);
    const int row = View().Image().TfMap().Row(f);
    QTest::keyPress(image_, Qt::Key_Shift);
    Click(QPoint(0, row));
    // The first node alone gives a model of one sample.
    QCOMPARE(View().Meter().Model().size(), std::size_t{1});
    for (int x = 100; x <= 500; x += 100) {
      vorenta::testing::SendMouse(image_, QEvent::MouseMove, QPoint(x, row), Qt::NoButton, Qt::NoButton);
    }
    // Five pointer moves do not refit while they are still queued.
    QCOMPARE(View().Meter().Model().size(), std::size_t{1});
    QCoreApplication::processEvents();
    // After the events run, the model reaches the sample under the last pointer at x = 500; if
    // XAt(500) were 250.7, it would hold 251 samples.
    const auto expected = static_cast<std::size_t>(std::trunc(View().Image().TfMap().XAt(500))) + 1;
    QCOMPARE(View().Meter().Model().size(), expected);
    QTest::keyRelease(image_, Qt::Key_Shift);
  }
 private:
  // Runs "Fourier" on a pure exponential whose frequency lies exactly on a
  // pixel row of the image near 0.1, so nodes placed on that row carry it.
  double RunOnExponentialAtAPixelRow(int length, double phase) {
    // The first run on a chirp only sets up the chart's mapping, so the frequency of a pixel row
    // can be read.
    LoadChirp(length);
    run_->click();
    // The frequency that the pixel row nearest 0.1 maps back to.
    const double f = View().Image().TfMap().YAt(View().Image().TfMap().Row(0.1));
    vorenta::test::LoadSignal(Exponential(length, f, phase));
    ShowNewSignal();
    // The second run is on the exponential at that frequency.
    run_->click();
    return f;
  }

  void Click(QPoint at) {
    // The pointer moves to the spot first so the view's pointer tracking is there before the press
    // and release.
    vorenta::testing::SendMouse(image_, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    vorenta::testing::SendMouse(image_, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    vorenta::testing::SendMouse(image_, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }

  vorenta::TimeFrequencyView& View() { return window_->TimeFrequency(); }

  // After a new signal is loaded, both the signal tab and the time-frequency view are refreshed,
  // in that order.
  void ShowNewSignal() {
    window_->Signal().ShowNewSignal(true, true);
    View().NewSignal();
  }

  void LoadChirp(int length) {
    vorenta::test::LoadSignal(Chirp(length));
    ShowNewSignal();
  }

  // The widget pointers below belong to the window; init fetches them again for every new window.
  std::unique_ptr<FakePlatform> platform_;
  std::unique_ptr<vorenta::TForm1> window_;
  QComboBox* methods_ = nullptr;
  QPushButton* run_ = nullptr;
  QPushButton* stop_ = nullptr;
  vorenta::PaintBox* image_ = nullptr;
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TimeFrequencyViewTest)
#include "tf_view_test.moc"
