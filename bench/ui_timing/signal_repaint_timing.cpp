// Repaint time of the "Signal" tab (both plots and the strip) with a
// 10,000,000-sample complex signal shown whole, rendered off screen.
// Run with QT_QPA_PLATFORM=offscreen.

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <vector>

#include "core/signal_synthesis.h"
#include "ui/window/main_window.h"
#include "ui/widgets/paint_box.h"
#include "ui/signal_tab/signal_view.h"

#include "null_platform.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  vorenta::timing::NullPlatform platform;
  vorenta::TForm1 window(platform);
  window.resize(1920, 1080);
  window.show();
  QCoreApplication::processEvents();

  vorenta::GeneratorSettings settings;
  settings.Samples = 10'000'000;
  settings.Noise = 0.1;
  settings.Components = {{1.0, 0.01, 0, 0, 0}, {0.5, 0.2, 0, 0.3, -1e-7}};
  if (!vorenta::SynthesiseSignal(settings)) return 1;
  vorenta::SignalView& view = window.Signal();
  view.ShowNewSignal(true, true);
  auto* plot = window.findChild<vorenta::PaintBox*>("PaintBox1");
  const std::vector<vorenta::PaintBox*> boxes = {plot, window.findChild<vorenta::PaintBox*>("PaintBox3"),
                                                 window.findChild<vorenta::PaintBox*>("PaintBox9")};

  const int repeats = 20;
  std::vector<double> milliseconds;
  const std::clock_t cpuStart = std::clock();
  for (int i = 0; i < repeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    for (vorenta::PaintBox* box : boxes) {
      box->Invalidate();
      box->Render();
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    milliseconds.push_back(elapsed.count());
  }
  // Processor time as well: on a loaded machine the wall clock includes the
  // time other processes held the processor.
  const double cpuMilliseconds = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC / repeats;
  std::sort(milliseconds.begin(), milliseconds.end());
  std::printf("plot %dx%d, %d samples: repaint median %.2f ms, min %.2f ms, max %.2f ms, processor %.2f ms\n",
              plot->width(), plot->height(), settings.Samples, milliseconds[repeats / 2],
              milliseconds.front(), milliseconds.back(), cpuMilliseconds);
  return 0;
}
