/*
 * Drives the signal tab of the main window with synthesized mouse and key events. It checks the
 * global selection and crop values and the ranges of the two signal charts. init builds a fresh
 * TForm1 on the fake platform before each test, resets the shared signal store and generates a
 * 1000-sample signal by pressing OK in the create dialog. cleanup destroys the window. Private
 * helpers type into Edit3 and Edit4 and click Button6 to select. They also fix a samples-per-pixel
 * scale so that columns map to known samples, and send press, move and release to PaintBox1.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include "core/signal_store.h"
#include "tests/ui/fake_platform.h"
#include "tests/ui/spectrum_tab/spectrum_view_probe.h"
#include "tests/ui/ui_test_support.h"
#include "ui/dialogs/create_signal_form.h"
#include "ui/window/main_window.h"
#include "ui/widgets/paint_box.h"
#include "ui/signal_tab/signal_view.h"

using vorenta::testing::FakePlatform;
using vorenta::testing::Find;
using vorenta::testing::SendMouse;

// A window with a generated 1000-sample signal, shown at a fixed size.
class SignalViewTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The store is global, so it is reset first. platform_ lives across tests, so the Ctrl flags a
  // test sets are cleared here.
  void init() {
    vorenta::ResetSignalStore();
    platform_.leftControl = platform_.rightControl = false;
    window_ = std::make_unique<vorenta::TForm1>(platform_);
    window_->resize(900, 600);
    window_->show();
    platform_.modalAnswer = [](QDialog& dialog) {
      auto& form = dynamic_cast<vorenta::TForm2&>(dialog);
      form.OkClick();
      return form.result() == QDialog::Accepted;
    };
    window_->CreateSignalCommand();
    QCoreApplication::processEvents();
    plot_ = Find<vorenta::PaintBox>(window_.get(), "PaintBox1");
    // Ensures the layout gave the plot room before the tests use pixel positions on it.
    QVERIFY(plot_->width() > 500);
  }

  void cleanup() { window_.reset(); }

  // With 0..300 selected at one sample per pixel, the start marker is grabbed near column 0 and
  // dragged past the end. It stops at 290, ten samples before the end, and Edit3 shows that value
  // after release.
  void startMarkerStopsTenSamplesBeforeTheEndMarker() {
    SelectRange("0", "300");
    ShowSamplesPerPixel(1);
    Press(QPoint(3, 30));
    Move(QPoint(350, 30));
    QCOMPARE(vorenta::SelectionStart, 290);
    Release(QPoint(350, 30));
    QCOMPARE(Edit("Edit3")->text(), QString("290"));
  }

  void endMarkerRoundsAndStartMarkerTruncates() {
    SelectRange("0", "60");
    ShowSamplesPerPixel(0.5);  // two pixels per sample: column 83 is sample 41.5
    // At two pixels per sample, the end marker at sample 60 sits at column 120, so a press at 119
    // grabs it. Released at column 83, which is sample 41.5, the end rounds up to 42.
    Press(QPoint(119, 30));
    Move(QPoint(83, 30));
    Release(QPoint(83, 30));
    QCOMPARE(vorenta::SelectionEnd, 42);

    // Now the start marker at sample 20 sits at column 40, and a press at 41 grabs it. The same
    // release at 41.5 truncates the start to 41.
    SelectRange("20", "100");
    Press(QPoint(41, 30));
    Move(QPoint(83, 30));
    Release(QPoint(83, 30));
    QCOMPARE(vorenta::SelectionStart, 41);
  }

  void endMarkerStaysInsideTheCropRange() {
    // After cropping to 100..199, the view still shows samples 0 up to width-1. Dragging the end
    // marker to the right edge, which is past 199, leaves it at the crop end.
    SelectRange("100", "199");
    Click("Button3");  // Crop
    SelectRange("100", "150");
    ShowSamplesPerPixel(1);
    window_->Signal().SignalChart1.SetXRange(0, plot_->width() - 1);
    Press(QPoint(150, 30));
    Move(QPoint(plot_->width() - 1, 30));
    Release(QPoint(plot_->width() - 1, 30));
    QCOMPARE(vorenta::SelectionEnd, 199);
  }

  void zoomNeedsMoreThanThreePixels() {
    vorenta::SignalView& view = window_->Signal();
    const double xMin = view.SignalChart1.XMin();
    const double xMax = view.SignalChart1.XMax();
    // A drag of 3 pixels changes nothing. A 4-pixel drag, even right to left, zooms to the samples
    // under columns 200 and 204, and Chart2 takes the same x range.
    vorenta::testing::Drag(plot_, QPoint(200, 30), QPoint(203, 30));
    QCOMPARE(view.SignalChart1.XMin(), xMin);
    QCOMPARE(view.SignalChart1.XMax(), xMax);
    const double from = view.SignalChart1.XAt(200);
    const double to = view.SignalChart1.XAt(204);
    vorenta::testing::Drag(plot_, QPoint(204, 30), QPoint(200, 30));
    QCOMPARE(view.SignalChart1.XMin(), from);
    QCOMPARE(view.SignalChart1.XMax(), to);
    QCOMPARE(view.SignalChart2.XMin(), from);
    QCOMPARE(view.SignalChart2.XMax(), to);
  }

  void boxZoomSetsBothAxesOfThisChart() {
    vorenta::SignalView& view = window_->Signal();
    // ToolButton1 selects the box tool and must uncheck ToolButton2.
    Click("ToolButton1");
    QCOMPARE(view.CurrentTool(), vorenta::SignalView::Tool::Box);
    QVERIFY(!Find<QToolButton>(window_.get(), "ToolButton2")->isChecked());
    const double x1 = view.SignalChart1.XAt(100), x2 = view.SignalChart1.XAt(300);
    const double y1 = view.SignalChart1.YAt(10), y2 = view.SignalChart1.YAt(60);
    const double otherYMax = view.SignalChart2.YMax();
    // Rows grow downward while values grow upward, so row 60 gives YMin and row 10 gives YMax. The
    // other chart's y range is left alone.
    vorenta::testing::Drag(plot_, QPoint(100, 10), QPoint(300, 60));
    QCOMPARE(view.SignalChart1.XMin(), x1);
    QCOMPARE(view.SignalChart1.XMax(), x2);
    QCOMPARE(view.SignalChart1.YMin(), y2);
    QCOMPARE(view.SignalChart1.YMax(), y1);
    QCOMPARE(view.SignalChart2.YMax(), otherYMax);
  }

  void panStopsAtTheCropStartWhileTheValuesFollow() {
    vorenta::SignalView& view = window_->Signal();
    // Both charts show samples 50..150 before ToolButton5 selects panning. The drag would carry
    // the view left past sample 0, so x stops at 0..100 with the span kept. The y range still
    // shifts by dy, the value of 30 rows.
    view.SignalChart1.SetRanges(50, -1, 150, 1);
    view.SignalChart2.SetXRange(50, 150);
    Click("ToolButton5");
    const double dy = view.SignalChart1.YAt(10) - view.SignalChart1.YAt(40);
    SendMouse(plot_, QEvent::MouseButtonPress, QPoint(20, 10), Qt::LeftButton, Qt::LeftButton);
    SendMouse(plot_, QEvent::MouseMove, QPoint(plot_->width() - 1, 40), Qt::NoButton, Qt::LeftButton);
    SendMouse(plot_, QEvent::MouseButtonRelease, QPoint(plot_->width() - 1, 40), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(view.SignalChart1.XMin(), 0.0);
    QCOMPARE(view.SignalChart1.XMax(), 100.0);
    QCOMPARE(vorenta::SelectionStart, 0);  // the press was no marker grab
    QCOMPARE(view.SignalChart2.XMin(), 0.0);
    QVERIFY(std::abs(view.SignalChart1.YMin() - (-1 + dy)) < 1e-12);
  }

  // ToolButton4 shows the crop range rather than the whole signal. With the whole crop in view,
  // the scroll bar has nothing to scroll and is disabled.
  void cropThenShowWholeShowsOnlyTheCroppedSamples() {
    SelectRange("100", "199");
    Click("Button3");
    QCOMPARE(vorenta::CropStart, 100);
    QCOMPARE(vorenta::CropEnd, 199);
    window_->Signal().SignalChart1.SetXRange(0, 999);
    Click("ToolButton4");
    QCOMPARE(window_->Signal().SignalChart1.XMin(), 100.0);
    QCOMPARE(window_->Signal().SignalChart1.XMax(), 199.0);
    QVERIFY(!Find<QScrollBar>(window_.get(), "ScrollBar1")->isEnabled());
  }

  // At one sample per pixel, a left-Ctrl click sets the start to 500 even though the end is 300. A
  // right-Ctrl click then sets the end to 700 and writes it to Edit4.
  void controlClicksSetTheEndsWithoutOrdering() {
    SelectRange("0", "300");
    ShowSamplesPerPixel(1);
    platform_.leftControl = true;
    Press(QPoint(500, 30));
    Release(QPoint(500, 30));
    QCOMPARE(vorenta::SelectionStart, 500);
    QCOMPARE(vorenta::SelectionEnd, 300);
    platform_.leftControl = false;
    platform_.rightControl = true;
    Press(QPoint(700, 30));
    Release(QPoint(700, 30));
    QCOMPARE(vorenta::SelectionStart, 500);
    QCOMPARE(vorenta::SelectionEnd, 700);
    QCOMPARE(Edit("Edit4")->text(), QString("700"));
  }

  void selectOrdersSwappedEnds() {
    // Button6 swaps reversed ends, and the spectrum tab's real chart takes the selected range as
    // its x range.
    SelectRange("50", "20");
    QCOMPARE(vorenta::SelectionStart, 20);
    QCOMPARE(vorenta::SelectionEnd, 50);
    QCOMPARE(vorenta::testing::SpectrumState(*window_).realChart.XMin(), 20.0);
    QCOMPARE(vorenta::testing::SpectrumState(*window_).realChart.XMax(), 50.0);
  }

  void selectWritesTheSelectedRangeBackToTheFields_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("shownStart");
    QTest::addColumn<QString>("shownEnd");
    QTest::newRow("swapped") << "50" << "20" << "20" << "50";
    // Values beyond the signal are clamped to 0 and 999, and text that is not a number reads as 0.
    QTest::newRow("beyond the signal") << "-5" << "5000" << "0" << "999";
    QTest::newRow("not a number") << "abc" << "30" << "0" << "30";
  }
  void selectWritesTheSelectedRangeBackToTheFields() {
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, shownStart);
    QFETCH(QString, shownEnd);
    SelectRange(qPrintable(start), qPrintable(end));
    QCOMPARE(Edit("Edit3")->text(), shownStart);
    QCOMPARE(Edit("Edit4")->text(), shownEnd);
    QCOMPARE(QString::number(vorenta::SelectionStart), shownStart);
    QCOMPARE(QString::number(vorenta::SelectionEnd), shownEnd);
  }

  // Return in Edit4 selects using both fields, ordering 70 and 30. Enter in Edit3 does the same
  // and leaves Edit4 unchanged.
  void enterInEitherFieldSelects() {
    Edit("Edit3")->setText("70");
    Edit("Edit4")->setText("30");
    QTest::keyClick(Edit("Edit4"), Qt::Key_Return);
    QCOMPARE(vorenta::SelectionStart, 30);
    QCOMPARE(vorenta::SelectionEnd, 70);
    Edit("Edit3")->setText("5");
    QTest::keyClick(Edit("Edit3"), Qt::Key_Enter);
    QCOMPARE(vorenta::SelectionStart, 5);
    QCOMPARE(Edit("Edit3")->text(), QString("5"));
    QCOMPARE(Edit("Edit4")->text(), QString("70"));
  }

  // Repeated time zooms stop at a few samples, so the axis keeps naming
  // at least two samples.
  void timeZoomStopsAtAFewSamples() {
    // Eight 10-pixel zooms at the same spot. The span never drops below kNarrowestSampleSpan and
    // ends exactly at it, with at least two strip ticks and a grid step of 1.
    vorenta::SignalView& view = window_->Signal();
    for (int zoom = 0; zoom < 8; ++zoom) {
      vorenta::testing::Drag(plot_, QPoint(300, 30), QPoint(310, 30));
      const double span = view.SignalChart1.XMax() - view.SignalChart1.XMin();
      QVERIFY2(span >= vorenta::kNarrowestSampleSpan - 1e-9, qPrintable(QString::number(span)));
    }
    QCOMPARE(view.SignalChart1.XMax() - view.SignalChart1.XMin(), vorenta::kNarrowestSampleSpan);
    QVERIFY(StripTicks() >= 2);
    QCOMPARE(view.SignalSteps.grid, 1.0);
  }

  // Three samples over a wide plot: one label per sample, none repeated.
  void threeSamplesAreLabelledOnceEach() {
    // Edit2 on the generator tab sets the sample count, so regenerating yields three samples. The
    // grid and label steps are both 1, and the strip shows three ticks.
    Find<QLineEdit>(&window_->Generator(), "Edit2")->setText("3");
    window_->CreateSignalCommand();
    QCOMPARE(vorenta::SignalLength, 3u);
    const vorenta::TickSteps steps = window_->Signal().SignalSteps;
    QCOMPARE(steps.grid, 1.0);
    QCOMPARE(steps.label, 1.0);
    QCOMPARE(StripTicks(), 3);
  }

  void selectAllRestoresTheCropRange() {
    SelectRange("abc", "20");  // text that is not a number reads as 0
    QCOMPARE(vorenta::SelectionStart, 0);
    // With no crop, Button7 selects up to the last sample, 999, and writes it to Edit4.
    Click("Button7");
    QCOMPARE(vorenta::SelectionEnd, 999);
    QCOMPARE(Edit("Edit4")->text(), QString("999"));
  }

  void scrollBarMovesTheViewInsideTheCropRange() {
    // Zooming in first gives the scroll bar room to move. At its maximum, XMin equals that value,
    // the span is kept and the view ends no later than CropEnd + 1.
    vorenta::testing::Drag(plot_, QPoint(50, 30), QPoint(150, 30));
    auto* scrollBar = Find<QScrollBar>(window_.get(), "ScrollBar1");
    QVERIFY(scrollBar->isEnabled());
    vorenta::SignalView& view = window_->Signal();
    const double span = view.SignalChart1.XMax() - view.SignalChart1.XMin();
    scrollBar->setValue(scrollBar->maximum());
    QCOMPARE(view.SignalChart1.XMin(), static_cast<double>(scrollBar->maximum()));
    QVERIFY(view.SignalChart1.XMin() + span <= vorenta::CropEnd + 1);
    QVERIFY(std::abs(view.SignalChart1.XMax() - view.SignalChart1.XMin() - span) < 1e-9);
  }

  void plotsIgnoreTheMouseWithoutASignal() {
    // The store is emptied after the window is built, and a drag must then leave the x range as it
    // was.
    vorenta::ResetSignalStore();
    const double xMax = window_->Signal().SignalChart1.XMax();
    vorenta::testing::Drag(plot_, QPoint(10, 30), QPoint(110, 30));
    QCOMPARE(window_->Signal().SignalChart1.XMax(), xMax);
  }

 private:
  QLineEdit* Edit(const char* name) { return Find<QLineEdit>(window_.get(), name); }
  void Click(const char* name) { Find<QAbstractButton>(window_.get(), name)->click(); }
  // Button6 applies the two fields as the selection.
  void SelectRange(const char* start, const char* end) {
    Edit("Edit3")->setText(start);
    Edit("Edit4")->setText(end);
    Click("Button6");
  }
  // Both charts start at sample 0 with `samples` samples per pixel.
  void ShowSamplesPerPixel(double samples) {
    // The right edge is (width - 1) * samples. For example, width 800 at 0.5 gives 399.5, so
    // column c shows sample c * 0.5.
    const double right = (plot_->width() - 1) * samples;
    window_->Signal().SignalChart1.SetXRange(0, right);
    window_->Signal().SignalChart2.SetXRange(0, right);
  }
  // The label ticks of the sample strip: runs of grid-coloured columns along
  // its bottom row, under the labels.
  int StripTicks() {
    // Each run of grid-grey (200) pixels along the strip's bottom row counts as one tick, counted
    // at the column where the run starts.
    auto* strip = Find<vorenta::PaintBox>(window_.get(), "PaintBox9");
    const QImage image = strip->Render();
    int ticks = 0;
    bool inTick = false;
    for (int column = 0; column < image.width(); ++column) {
      const bool tick = image.pixel(column, image.height() - 1) == qRgb(200, 200, 200);
      ticks += tick && !inTick ? 1 : 0;
      inTick = tick;
    }
    return ticks;
  }
  // The press carries the left button. A move carries no button of its own but reports the left
  // button held, and the release clears it.
  void Press(QPoint at) { SendMouse(plot_, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
  void Move(QPoint at) { SendMouse(plot_, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
  void Release(QPoint at) { SendMouse(plot_, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }

  // window_ is built with platform_ and declared after it, so it is destroyed first.
  FakePlatform platform_;
  std::unique_ptr<vorenta::TForm1> window_;
  // Owned by window_ and set afresh in init for each new window.
  vorenta::PaintBox* plot_ = nullptr;
};

QTEST_MAIN(SignalViewTest)
#include "signal_view_test.moc"
