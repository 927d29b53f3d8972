// The "Time-frequency distribution" tab off screen, the image at 1600 x 900,
// on a 100,000-sample chirp selection, "Fourier" with window 100 and FFT
// size 2000 (the matrices take 3.2 GB):
//  1. the whole "Run" (estimator, rendering, drawing), once;
//  2. RenderImage after show all and after "1:1";
//  3. the frames of a pan drag (one pointer move: the picture shifted, the
//     scales and strips redrawn);
//  4. one pointer-driven refit of the ridge line with 5 modes.
// Run with QT_QPA_PLATFORM=offscreen; a first argument replaces the 100,000
// samples.

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "core/signal_store.h"
#include "tests/spectrum/load_signal.h"
#include "timefreq/analysis_factory.h"
#include "timefreq/current_analysis.h"
#include "ui/window/main_window.h"
#include "ui/widgets/paint_box.h"
#include "ui/timefreq_tab/tf_ridge_line_tool.h"
#include "ui/signal_tab/signal_view.h"
#include "ui/timefreq_tab/tf_view.h"

#include "null_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

// Returns the time since `start` in milliseconds, as a fraction, from the monotonic steady clock,
// so a wall-clock change cannot distort a measurement.
double Milliseconds(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs `action` `repeats` times, timing each call on its own, then sorts the times and takes the
// element at index size / 2: the middle one for an odd count (index 3, the fourth fastest, for 7
// repeats), the upper of the two middle ones for an even count.
double Median(int repeats, const std::function<void()>& action) {
  std::vector<double> ms;
  for (int i = 0; i < repeats; ++i) {
    const auto start = Clock::now();
    action();
    ms.push_back(Milliseconds(start));
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// A chirp from -0.3 to 0.3 cycles per sample over `length` samples.
void LoadChirp(int length) {
  std::vector<std::complex<double>> x(static_cast<std::size_t>(length));
  // The phase is 2π(-0.3n + rate·n²/2), so the frequency at sample n is -0.3 + rate·n. For 100,000
  // samples, rate is 6e-6 and the frequency crosses 0 at n = 50,000.
  const double rate = 0.6 / length;
  for (int n = 0; n < length; ++n) x[n] = std::polar(1.0, 2 * std::numbers::pi * (-0.3 * n + rate * n * n / 2.0));
  vorenta::test::LoadSignal(x);
}

// Sends the event synchronously, so the widget has handled it before this returns. A move carries
// Qt::NoButton as its causing button, as Qt does for moves, while `buttons` reports what is held
// down. The global position is mapped from `at` so handlers that read either position agree.
void Mouse(QWidget* box, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), box->mapToGlobal(QPointF(at)),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(box, &event);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  vorenta::timing::NullPlatform platform;
  vorenta::TForm1 window(platform);
  // The window is larger than the image so the 1600 x 900 paint box fits with the scales and
  // strips around it; processEvents lets the show and the layout settle before any timing starts.
  window.resize(1700, 1300);
  window.show();
  window.tabs()->setCurrentIndex(2);
  auto* image = window.findChild<vorenta::PaintBox*>("PaintBox5");
  image->setFixedSize(1600, 900);
  QCoreApplication::processEvents();
  // A shorter selection may be given as the first argument.
  const int kSamples = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 100000;
  LoadChirp(kSamples);
  // The signal tab and the time-frequency tab are both told of the new signal before the fields
  // are set and Run is clicked.
  window.Signal().ShowNewSignal(true, true);
  window.TimeFrequency().NewSignal();
  // These texts match the window of 100 and FFT size of 2000 the engine-only run below uses, so
  // both timings cover the same analysis.
  window.findChild<QLineEdit*>("Edit5")->setText("100");
  window.findChild<QLineEdit*>("Edit15")->setText("2000");

  // The block scope destroys `engine` before the time is read, so the figure includes releasing
  // its matrices as well as computing them.
  auto start = Clock::now();
  {
    vorenta::AnalysisFields fields;
    fields.windowSize = 100;
    fields.fftSize = 2000;
    const std::unique_ptr<vorenta::FTA> engine =
        vorenta::CreateAnalysis(vorenta::ReadAnalysisParameters(vorenta::TfMethod::kFourier, fields));
    vorenta::CopySelectionToAnalysisRange();
    engine->RunWindows(vorenta::SignalStore, 100, 1);
  }
  std::printf("the engine's run alone: %.0f ms\n", Milliseconds(start));
  start = Clock::now();
  // Clicking and then rendering makes the second figure span the estimator, the image rendering
  // and the drawing, for comparison with the engine-only figure above.
  window.findChild<QPushButton*>("Button8")->click();
  image->Render();
  std::printf("Run of Fourier W=100, FFT 2000 on %d samples to the drawn image %dx%d: %.0f ms\n", kSamples,
              image->width(), image->height(), Milliseconds(start));

  vorenta::TimeFrequencyView& view = window.TimeFrequency();
  // Seven repeats give an odd count, so Median returns the true middle time.
  const int repeats = 7;
  std::printf("RenderImage after show all: median %.1f ms\n", Median(repeats, [&] { view.Image().ShowAll(); }));
  window.findChild<QPushButton*>("Button12")->click();
  std::printf("RenderImage of a 1:1 view: median %.1f ms\n", Median(repeats, [&] { view.Image().RenderImage(); }));

  // A left drag from (400,200) to (1200,700) with the tool of ToolButton3_1 sets up the view the
  // pan then starts from.
  view.Image().ShowAll();
  window.findChild<QToolButton*>("ToolButton3_1")->click();
  Mouse(image, QEvent::MouseButtonPress, QPoint(400, 200), Qt::LeftButton);
  Mouse(image, QEvent::MouseMove, QPoint(1200, 700), Qt::LeftButton);
  Mouse(image, QEvent::MouseButtonRelease, QPoint(1200, 700), Qt::NoButton);
  window.findChild<QToolButton*>("ToolButton3_5")->click();
  // The drag starts at the image centre; each of the 60 moves steps 4 pixels left and alternates y
  // between 450 and 451, ending at x = 560. Every move is followed by Render so the drawn frame is
  // counted.
  Mouse(image, QEvent::MouseButtonPress, QPoint(800, 450), Qt::LeftButton);
  constexpr int kMoves = 60;
  start = Clock::now();
  for (int i = 1; i <= kMoves; ++i) {
    Mouse(image, QEvent::MouseMove, QPoint(800 - 4 * i, 450 + (i % 2)), Qt::LeftButton);
    image->Render();
  }
  // This is a mean over all moves, not a median; at 5 ms per move the printed rate is 1000 / 5 =
  // 200 frames/s.
  const double perMove = Milliseconds(start) / kMoves;
  start = Clock::now();
  // The release is timed alone because, as the printed line says, it recomputes the image.
  Mouse(image, QEvent::MouseButtonRelease, QPoint(800 - 4 * kMoves, 450), Qt::NoButton);
  std::printf("pan drag: %.1f ms per pointer move (%.0f frames/s); release with the image recomputed %.1f ms\n",
              perMove, 1000.0 / perMove, Milliseconds(start));

  view.Image().ShowAll();
  vorenta::RidgeLineTool& ridge = view.Ridge();
  // The spin box gets 5, the mode count K the printed line reports.
  window.findChild<QSpinBox*>("Edit3_15")->setValue(5);
  // Shift is held for the press and release at the left edge and for the refits, and released only
  // at the end.
  ridge.KeyChanged(Qt::Key_Shift, true);
  Mouse(image, QEvent::MouseButtonPress, QPoint(0, 450), Qt::LeftButton);
  Mouse(image, QEvent::MouseButtonRelease, QPoint(0, 450), Qt::NoButton);
  int x = 1400;
  // After ShowAll the 1600 pixels span the selection, so x = 1400 covers about 100,000 * 1400 /
  // 1600 = 87,500 samples; the product fits in an int for the default length.
  std::printf("pointer-driven refit, K=5, track of about %d samples: median %.1f ms\n", kSamples * 1400 / 1600,
              Median(repeats, [&] { ridge.MeasurePhase(QPoint(x++, 300)); }));
  ridge.KeyChanged(Qt::Key_Shift, false);
  return 0;
}
