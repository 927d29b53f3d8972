#pragma once
// Rendering of the "Spectrum estimation" tab's pictures from plain data: the
// signal-and-model plots, the spectrum chart's grid, curve and line spectrum,
// and its two axis strips. Nothing here knows a widget, so the same routines
// draw on screen, into the exported frame and into test images.

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <cstdint>
#include <span>
#include <string>

#include "core/chart_axes.h"
#include "core/scale.h"
#include "core/signal_store.h"
#include "spectrum/result_model.h"
#include "ui/plotting/plot_kit.h"

namespace vorenta {

inline const QColor kModelPlotSignal(100, 100, 100);
inline const QColor kModelPlotContinuation(0, 255, 0);
inline const QColor kModelPlotModel(0, 0, 0);
inline const QColor kModelPlotForecast(255, 0, 0);
inline const QColor kExportSignal(130, 130, 130);

// One channel of the selection beside its model. Sample i of the signal is
// channel[i] (0 outside); the model value of sample i is
// model[i - selectionStart] (the real or imaginary part), drawn only where
// that index lies inside the model buffer.
struct ModelPlotData {
  std::span<const double> channel;
  std::span<const ComplexSample> model;
  bool imaginary = false;
  std::int32_t selectionStart = 0;
  std::int32_t selectionEnd = -1;
  // Samples of real continuation drawn in green past the selection (already
  // limited to the signal); the forecast runs to the chart's right edge.
  std::int32_t continuation = 0;
  // The upper plot draws its lines one sample past the visible range.
  bool oneBeyondRight = true;
};

// On screen: background, the 20-pixel grid, the signal in grey, its
// continuation in green, the model in black at width 2 and its forecast in red.
void PaintModelPlot(QPainter& painter, const Scale& scale, const ModelPlotData& data);
// Into the exported frame: the signal in grey at width 4 and the model in
// black at width 8, over the selection only; no background and no grid.
void PaintModelExport(QPainter& painter, const Scale& scale, const ModelPlotData& data);

// The spectrum chart's background and its fine (width 1) and coarse
// (width 2) grid lines at the multiples of the steps within the ranges.
void PaintSpectrumGrid(QPainter& painter, const Scale& scale, TickSteps xSteps, TickSteps ySteps);
// The curve of `db` (FFT bin order) in black: bins 0 .. 4999 rightward from
// frequency 0 while within x max, then bins 9999 .. 5000 leftward from 0
// while within x min. `width` is the pen width.
void PaintSpectrumCurve(QPainter& painter, const Scale& scale, std::span<const double> db, int width);
// A vertical black line from y min up to each line's level (its Amplitude,
// in decibels) at its frequency.
void PaintLineSpectrum(QPainter& painter, const Scale& scale, std::span<const SinModel> lines, int width);

// The frequency strip under the chart: ticks and "0.######" labels, the
// chart's columns shifted right by `offset` pixels.
void PaintFrequencyStrip(QPainter& painter, const Scale& scale, TickSteps steps, int offset, int width,
                         int height);
// The level strip left of the chart: ticks and right-aligned labels.
void PaintLevelStrip(QPainter& painter, const Scale& scale, TickSteps steps, int width, int height);
// The width the level strip needs to show each of its labels whole, the
// labels' right margin included.
int LevelStripWidth(const QFontMetrics& metrics, const Scale& scale, TickSteps steps);

}  // namespace vorenta
