/*
 * Paints one signal strip: background and grid, then the channel samples in black over the visible
 * index range, then the model's real or imaginary part in red. The visible range comes from
 * turning the left and right pixel columns back into sample positions and clipping them to the
 * data. The model is drawn on a copy of the scale shifted by modelStart, so model index 0 falls on
 * sample modelStart.
 */
#include "ui/timefreq_tab/tf_strip_plot.h"

#include <algorithm>
#include <vector>

#include "ui/plotting/plot_kit.h"

namespace vorenta {

namespace {

// Clamping to ±1e18 before the cast keeps a far zoomed-out scale from giving a value outside the
// int64 range, where the conversion would be undefined.
std::int64_t Limited(double v) { return static_cast<std::int64_t>(std::clamp(v, -1e18, 1e18)); }

}  // namespace

void PaintTfStrip(QPainter& painter, const Scale& scale, const TfStripData& data) {
  painter.fillRect(0, 0, scale.Width(), scale.Height(), kPlotBackground);
  PaintPlotGrid(painter, scale, data.steps);
  const std::int64_t first = std::max<std::int64_t>(Limited(scale.XAt(0)), 0);
  // The right-edge position is truncated and capped at the last sample; for example, signalLength
  // 1000 with the right edge at 1200.7 gives 999.
  const std::int64_t last = std::min<std::int64_t>(data.signalLength - 1, Limited(scale.XAt(scale.Width() - 1)));
  if (first <= last) {
    painter.setPen(QPen(Qt::black, 1));
    // The pen starts at value 0 when first lies past the samples span, because signalLength may
    // exceed the span.
    PixelPoint pen = scale.MoveTarget(static_cast<double>(first),
                           first < static_cast<std::int64_t>(data.samples.size()) ? data.samples[first] : 0.0);
    DrawSampleRun(painter, scale, data.samples, first, last, pen);
  }
  if (data.model.empty()) return;
  // The model as a channel of its own, on the scale shifted to its start.
  std::vector<double> part(data.model.size());
  std::transform(data.model.begin(), data.model.end(), part.begin(),
                 [&](std::complex<double> v) { return data.imaginary ? v.imag() : v.real(); });
  Scale shifted = scale;
  // Subtracting modelStart from both ends maps sample modelStart to model index 0; for example,
  // XMin 500 with modelStart 480 gives a shifted XMin of 20.
  shifted.SetXRange(scale.XMin() - data.modelStart, scale.XMax() - data.modelStart);
  const std::int64_t modelFirst = std::max<std::int64_t>(Limited(shifted.XAt(0)), 0);
  // The smallest of three limits wins: the model's last index, the selection end in model indices,
  // and one past the right-edge index so the line reaches the edge. For example, a model of 100
  // starting at 480 with selectionEnd 560 stops at 80.
  const std::int64_t modelLast =
      std::min({static_cast<std::int64_t>(part.size()) - 1, std::int64_t{data.selectionEnd} - data.modelStart,
                Limited(shifted.XAt(scale.Width() - 1)) + 1});
  // modelLast never exceeds part.size() - 1, so passing this test also keeps the part[modelFirst]
  // read below in range.
  if (modelFirst > modelLast) return;
  painter.setPen(QPen(kStripModel, 1));
  PixelPoint pen = shifted.MoveTarget(static_cast<double>(modelFirst), part[static_cast<std::size_t>(modelFirst)]);
  DrawSampleRun(painter, shifted, part, modelFirst, modelLast, pen);
}

}  // namespace vorenta
