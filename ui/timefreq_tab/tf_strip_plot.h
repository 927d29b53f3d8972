#pragma once
// The two signal strips under the time-frequency image, drawn from plain
// data: one channel in black on the sample grid and, over the selection,
// the phase-measurement model in red.

#include <QPainter>
#include <complex>
#include <cstdint>
#include <span>

#include "core/chart_axes.h"
#include "core/scale.h"

namespace vorenta {

inline const QColor kStripModel(255, 0, 0);

struct TfStripData {
  std::span<const double> samples;  // the channel; positions past it read 0
  std::int64_t signalLength = 0;
  TickSteps steps;
  // The model: model[n] belongs to sample modelStart + n; drawn up to
  // selectionEnd. Empty: no model.
  std::span<const std::complex<double>> model;
  std::int32_t modelStart = 0;
  std::int32_t selectionEnd = -1;
  bool imaginary = false;
};

// Paints the strip over the whole `scale` (already sized to the surface):
// background and grid, the channel from the first visible sample (at least
// 0) to the last one left of the right edge, then the model's real (or
// imaginary) part in red from the first visible sample of the selection.
void PaintTfStrip(QPainter& painter, const Scale& scale, const TfStripData& data);

}  // namespace vorenta
