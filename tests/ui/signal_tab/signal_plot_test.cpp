/*
 * Checks the signal-plot drawing routines by comparing images. DrawSampleRun's envelope must
 * match, pixel for pixel, a drawing with one segment per pair of neighbouring samples.
 * PaintSignalPlot must colour the background, the selected trace and its markers, and
 * PaintRubberBand drawn twice must restore the picture. The helpers build a Scale from a pixel
 * size and data ranges and paint on white RGB32 images, so pixels can be counted by exact colour.
 * The last test generates a signal through the main window and a fake platform, saves a grab of
 * the window, and checks that PaintBox1's own rendering matches its area in the grab.
 */
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <random>
#include <vector>

#include "core/signal_store.h"
#include "tests/ui/fake_platform.h"
#include "ui/dialogs/create_signal_form.h"
#include "ui/window/main_window.h"
#include "ui/widgets/paint_box.h"
#include "ui/signal_tab/signal_plot.h"

namespace {

// SetRanges takes x1, y1, x2, y2, while this helper takes both x bounds first, so the order is
// rearranged here.
vorenta::Scale MakeScale(int width, int height, double x1, double x2, double y1, double y2) {
  vorenta::Scale scale;
  scale.SetWidth(width);
  scale.SetHeight(height);
  scale.SetRanges(x1, y1, x2, y2);
  return scale;
}

QImage BlankImage(const vorenta::Scale& scale) {
  QImage image(scale.Width(), scale.Height(), QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// The reference: one segment per pair of neighbouring samples.
QImage DrawEverySample(const vorenta::Scale& scale, const std::vector<double>& samples, qint64 first, qint64 last) {
  QImage image = BlankImage(scale);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 1));
  vorenta::PixelPoint pen = scale.MoveTarget(static_cast<double>(first), samples[static_cast<std::size_t>(first)]);
  // The loop starts at first, so the first sample's line target is drawn to as well as every later
  // one, up to and including last.
  for (qint64 i = first; i <= last; ++i) {
    const vorenta::PixelPoint next = scale.LineTarget(static_cast<double>(i), samples[static_cast<std::size_t>(i)]);
    painter.drawLine(pen.column, pen.row, next.column, next.row);
    pen = next;
  }
  return image;
}

QImage DrawEnvelope(const vorenta::Scale& scale, const std::vector<double>& samples, qint64 first, qint64 last) {
  QImage image = BlankImage(scale);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 1));
  vorenta::PixelPoint pen = scale.MoveTarget(static_cast<double>(first), samples[static_cast<std::size_t>(first)]);
  vorenta::DrawSampleRun(painter, scale, samples, first, last, pen);
  return image;
}

int CountPixels(const QImage& image, QRgb colour, int column) {
  int count = 0;
  // Counts the pixels in one column that have exactly this colour; anti-aliased shades do not
  // count.
  for (int row = 0; row < image.height(); ++row) count += image.pixel(column, row) == colour ? 1 : 0;
  return count;
}

}  // namespace

class SignalPlotTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void envelopeCoversExactlyThePixelsOfEverySample_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("xMin");
    QTest::addColumn<double>("xMax");
    // The rows cover many samples per column (50000 over 397 pixels) and about one per column.
    // They also cover a zoom with fractional edges 100.5 to 160.25 where samples lie outside the
    // view, and values far outside the -2..2 y range.
    QTest::newRow("many samples per column") << 50000 << 0.0 << 49999.0;
    QTest::newRow("about one per column") << 400 << 0.0 << 399.0;
    QTest::newRow("zoomed in, off-range tail") << 2000 << 100.5 << 160.25;
    QTest::newRow("values beyond the plot") << 5000 << 0.0 << 4999.0;
  }
  void envelopeCoversExactlyThePixelsOfEverySample() {
    QFETCH(int, count);
    QFETCH(double, xMin);
    QFETCH(double, xMax);
    // The seed depends on the sample count, so each row gets different noise. It is printed on
    // failure so the case can be replayed.
    const unsigned seed = 20261210u + static_cast<unsigned>(count);
    std::mt19937 generator(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    // Only the values-beyond-the-plot row adds the second noise term. With standard deviation 40
    // against a y range of -2..2, most of its samples fall outside the plot vertically.
    const bool overshoot = QByteArray(QTest::currentDataTag()).startsWith("values");
    std::vector<double> samples(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < samples.size(); ++i) {
      samples[i] = std::sin(0.013 * static_cast<double>(i)) + 0.3 * noise(generator) + (overshoot ? 40 * noise(generator) : 0);
    }
    const vorenta::Scale scale = MakeScale(397, 121, xMin, xMax, -2, 2);
    // first truncates xMin, and last goes one past the truncated xMax so the segment crossing the
    // right edge is drawn. For example, xMax 160.25 gives last 161, while 49999 with 50000 samples
    // is clamped to 49999.
    const qint64 first = static_cast<qint64>(xMin);
    const qint64 last = std::min<qint64>(count - 1, static_cast<qint64>(xMax) + 1);
    // The images must be identical, with no tolerance.
    QVERIFY2(DrawEnvelope(scale, samples, first, last) == DrawEverySample(scale, samples, first, last),
             qPrintable(QString("seed %1").arg(seed)));
  }

  void plotShowsTheBackgroundAndABlackSelection() {
    std::vector<double> samples(1000);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::cos(0.05 * static_cast<double>(i));
    const vorenta::Scale scale = MakeScale(500, 200, 0, 999, -1.2, 1.2);
    QImage image = BlankImage(scale);
    {
      QPainter painter(&image);
      // Selection from sample 400 to 600 out of 1000, with tick steps chosen by ChooseTickSteps
      // for this span and width.
      vorenta::PaintSignalPlot(painter, scale,
                               vorenta::SignalPlotData{samples, 1000, 400, 600,
                                                       vorenta::ChooseTickSteps(999, 500, vorenta::SampleAxisSteps())});
    }
    // The bottom-right corner shows the plot background, grey 230.
    QCOMPARE(QColor(image.pixel(499, 199)), QColor(230, 230, 230));
    const int inside = scale.Column(500);
    const int outside = scale.Column(100);
    // At sample 500, inside the selection, the trace is black. At sample 100, outside it, there is
    // no black but grey 150 instead. The column of sample 400 has more than 150 grey-100 pixels
    // out of its 200.
    QVERIFY(CountPixels(image, qRgb(0, 0, 0), inside) > 0);
    QCOMPARE(CountPixels(image, qRgb(0, 0, 0), outside), 0);
    QVERIFY(CountPixels(image, qRgb(150, 150, 150), outside) > 0);
    QVERIFY(CountPixels(image, qRgb(100, 100, 100), scale.Column(400)) > 150);  // start marker
  }

  // A Ctrl-click may put the start after the end: the picture is the one of
  // the ordered selection, with no segment joining the two markers.
  void invertedSelectionDrawsLikeTheOrderedOne() {
    std::vector<double> samples(200);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(0.3 * static_cast<double>(i));
    const vorenta::Scale scale = MakeScale(400, 100, 0, 199, -1.5, 1.5);
    const auto paint = [&](std::int32_t start, std::int32_t end) {
      QImage image = BlankImage(scale);
      QPainter painter(&image);
      vorenta::PaintSignalPlot(painter, scale,
                               vorenta::SignalPlotData{samples, 200, start, end,
                                                       vorenta::ChooseTickSteps(199, 400, vorenta::SampleAxisSteps())});
      return image;
    };
    // Start 150 and end 40 must give the same image as 40 and 150. Black appears at sample 100,
    // inside the range, and none at sample 20, outside it.
    const QImage inverted = paint(150, 40);
    QCOMPARE(inverted, paint(40, 150));
    QVERIFY(CountPixels(inverted, qRgb(0, 0, 0), scale.Column(100)) > 0);
    QCOMPARE(CountPixels(inverted, qRgb(0, 0, 0), scale.Column(20)), 0);
  }

  // Drawing the same band a second time must restore every pixel, so the band can be erased by
  // redrawing it.
  void rubberBandDrawnTwiceRestoresThePicture() {
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(230, 230, 230));
    const QImage before = image.copy();
    {
      QPainter painter(&image);
      vorenta::PaintRubberBand(painter, QPoint(10, 10), QPoint(90, 60), true);
    }
    QVERIFY(image != before);
    {
      QPainter painter(&image);
      vorenta::PaintRubberBand(painter, QPoint(10, 10), QPoint(90, 60), true);
    }
    QCOMPARE(image, before);
  }

  void mainWindowAfterGeneratingShowsTheSignal() {
    // The signal store is global and shared between tests, so it is emptied before the window is
    // built.
    vorenta::ResetSignalStore();
    vorenta::testing::FakePlatform platform;
    vorenta::TForm1 window(platform);
    window.resize(1036, 699);
    window.show();
    // The modal answer presses OK on the create-signal dialog and reports whether it was accepted,
    // so CreateSignalCommand generates a signal with the dialog's own defaults.
    platform.modalAnswer = [](QDialog& dialog) {
      auto& form = dynamic_cast<vorenta::TForm2&>(dialog);
      form.OkClick();
      return form.result() == QDialog::Accepted;
    };
    window.CreateSignalCommand();
    // Pending events are handled so that layout and painting have happened before the window is
    // grabbed.
    QCoreApplication::processEvents();
    const QImage picture = window.grab().toImage();
    // The grab is saved beside the executable for a person to inspect, and its path is logged.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("signal_tab.png");
    QVERIFY(picture.save(path));
    qInfo("window picture saved to %s", qPrintable(path));

    auto* plot = window.findChild<vorenta::PaintBox*>("PaintBox1");
    QVERIFY(plot != nullptr);
    const QImage plotImage = plot->Render();
    // The pixel two in from the bottom-right corner must show the background.
    QCOMPARE(QColor(plotImage.pixel(plotImage.width() - 2, plotImage.height() - 2)), QColor(230, 230, 230));
    int blackColumns = 0;
    // A 5-pixel margin at each side is skipped, but the bar is 9/10 of the full width. At 600
    // pixels, for example, more than 540 columns must contain black.
    for (int column = 5; column < plotImage.width() - 5; ++column) {
      blackColumns += CountPixels(plotImage, qRgb(0, 0, 0), column) > 0 ? 1 : 0;
    }
    QVERIFY2(blackColumns > plotImage.width() * 9 / 10, qPrintable(QString::number(blackColumns)));
    // The grabbed window shows the same plot where PaintBox1 sits.
    const QPoint origin = plot->mapTo(&window, QPoint(0, 0));
    QCOMPARE(picture.copy(QRect(origin, plot->size())).convertToFormat(QImage::Format_RGB32),
             plotImage.convertToFormat(QImage::Format_RGB32));
  }
};

QTEST_MAIN(SignalPlotTest)
#include "signal_plot_test.moc"
