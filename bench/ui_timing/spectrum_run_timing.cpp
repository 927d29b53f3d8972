// The "Spectrum estimation" tab at 1920 x 1080, rendered off screen:
//  1. "Run" of "AR Burg" p = 20 on a 10,000-sample selection until the
//     results are drawn (engine, table, the five paint surfaces), beside the
//     engine's run alone;
//  2. one repaint of the whole tab;
//  3. a "Simplex" fit of 200 components on 300 samples stopped after a few
//     seconds: the longest gap between the ticks of a 10 ms timer (how long
//     the window went without processing its events), and the time from
//     the "Stop" click to the end of the run.
// Run with QT_QPA_PLATFORM=offscreen.

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "core/signal_store.h"
#include "core/signal_synthesis.h"
#include "spectrum/method_parameters.h"
#include "spectrum/spectrum_methods.h"
#include "ui/window/main_window.h"
#include "ui/widgets/paint_box.h"
#include "ui/signal_tab/signal_view.h"
#include "ui/spectrum_tab/spectrum_view.h"

#include "null_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Spread {
  double median;
  double low;
  double high;
  // Mean processor time of the process: on a loaded machine the wall clock
  // also counts the time other processes held the processor.
  double processor;
};

Spread Time(int repeats, const std::function<void()>& action) {
  std::vector<double> ms;
  const std::clock_t cpuStart = std::clock();
  for (int i = 0; i < repeats; ++i) {
    const auto start = Clock::now();
    action();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  const double processor = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC / repeats;
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.front(), ms.back(), processor};
}

void Generate(vorenta::TForm1& window, int samples) {
  vorenta::GeneratorSettings settings;
  settings.Samples = samples;
  settings.Noise = 0.1;
  settings.Components = {{1.0, 0.01, 0, 0, 0}, {0.5, 0.2, 0, 0.3, 0}, {0.3, -0.31, 0, 1.0, 0}};
  if (!vorenta::SynthesiseSignal(settings)) std::exit(1);
  window.Signal().ShowNewSignal(true, true);
}

void RenderTab(vorenta::TForm1& window) {
  for (const char* name : {"PaintBox2", "PaintBox4", "PaintBox6", "PaintBox7", "PaintBox12"}) {
    auto* box = window.findChild<vorenta::PaintBox*>(name);
    box->Invalidate();
    box->Render();
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  vorenta::timing::NullPlatform platform;
  vorenta::TForm1 window(platform);
  window.resize(1920, 1080);
  window.show();
  window.tabs()->setCurrentIndex(1);
  QCoreApplication::processEvents();
  auto* methods = window.findChild<QComboBox*>("ComboBox2");
  auto* order = window.findChild<QSpinBox*>("Edit1");
  auto* run = window.findChild<QPushButton*>("Button4");

  Generate(window, 10000);
  methods->setCurrentIndex(vorenta::method_item::kArBurg);
  order->setValue(20);
  const int repeats = 21;
  vorenta::SpectrumRunRequest request;
  request.MainParameter = 20;
  request.SelectionStart = vorenta::SelectionStart;
  request.SelectionEnd = vorenta::SelectionEnd;
  const Spread engine = Time(repeats, [&] { vorenta::SpectrumMethodRun(vorenta::method_item::kArBurg)(request); });
  run->click();
  QCoreApplication::processEvents();  // the first run lays out the strips
  const Spread whole = Time(repeats, [&] {
    run->click();
    RenderTab(window);
  });
  std::printf("AR Burg p=20, N=10000: engine median %.2f ms (min %.2f, max %.2f, processor %.2f); Run to drawn "
              "median %.2f ms (min %.2f, max %.2f, processor %.2f); the user interface adds %.2f ms (processor "
              "%.2f)\n",
              engine.median, engine.low, engine.high, engine.processor, whole.median, whole.low, whole.high,
              whole.processor, whole.median - engine.median, whole.processor - engine.processor);
  const Spread repaint = Time(repeats, [&] { window.findChild<QWidget*>("TabSheet2")->grab(); });
  const Spread surfaces = Time(repeats, [&] { RenderTab(window); });
  for (const char* name : {"PaintBox2", "PaintBox4", "PaintBox6", "PaintBox7", "PaintBox12"}) {
    auto* box = window.findChild<vorenta::PaintBox*>(name);
    const Spread one = Time(repeats, [&] {
      box->Invalidate();
      box->Render();
    });
    std::printf("  %s %dx%d: %.2f ms (processor %.2f)\n", name, box->width(), box->height(), one.median,
                one.processor);
  }
  std::printf("whole tab at %dx%d: repaint (grab) median %.2f ms (min %.2f, max %.2f); the five plots redrawn "
              "%.2f ms (processor %.2f)\n",
              window.width(), window.height(), repaint.median, repaint.low, repaint.high, surfaces.median,
              surfaces.processor);

  Generate(window, 300);
  methods->setCurrentIndex(vorenta::method_item::kSimplex);
  order->setValue(200);
  const int fitSeconds = argc > 1 ? std::atoi(argv[1]) : 5;
  QElapsedTimer sinceStop;
  QTimer::singleShot(fitSeconds * 1000, [&] {
    sinceStop.start();
    run->click();
  });
  QElapsedTimer sinceTick;
  qint64 longestGap = 0;
  QTimer ticks;
  ticks.setInterval(10);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    longestGap = std::max(longestGap, sinceTick.restart());
  });
  QElapsedTimer fit;
  fit.start();
  sinceTick.start();
  ticks.start();
  run->click();
  ticks.stop();
  std::printf("Simplex n=200, N=300, stopped after %d s: longest stretch without event processing %lld ms, "
              "Stop to end of run %lld ms, run %lld ms\n",
              fitSeconds, static_cast<long long>(longestGap),
              static_cast<long long>(sinceStop.elapsed()), static_cast<long long>(fit.elapsed()));
  return 0;
}
