/*
 * Paints the spectrum tab's charts onto a QPainter through a Scale that maps data coordinates to
 * pixels. The model plots draw the channel signal up to the selection end, and optionally the
 * signal continuing past it. They then draw the model buffer, which starts at the selection start
 * and may run past its end as a forecast. PaintModelExport draws the same signal and model with
 * thicker pens and without the grid or the continuation. The spectrum side paints a tick grid,
 * then either the dB curve from the binned levels or the line spectrum as vertical strokes, plus
 * frequency and level strips whose labels use the chart's tick steps.
 */
#include "ui/spectrum_tab/spectrum_plot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/number_format.h"
#include "ui/plotting/chart.h"
#include "ui/plotting/plot_kit.h"

namespace vorenta {

namespace {

constexpr int kGridPixels = 20;

// The model buffer's entry of sample i, when it holds one.
bool ModelAt(const ModelPlotData& data, std::int64_t i, double& value) {
  // The model buffer starts at selectionStart; with selectionStart 100 and 50 entries, sample 120
  // reads entry 20, while sample 150 returns false and leaves value unchanged.
  const std::int64_t k = i - data.selectionStart;
  if (k < 0 || k >= static_cast<std::int64_t>(data.model.size())) return false;
  const ComplexSample& sample = data.model[static_cast<std::size_t>(k)];
  value = data.imaginary ? sample.im : sample.re;
  return true;
}

// Clamping keeps the cast defined for huge x; the cast truncates toward zero, so -0.5 gives 0, not
// -1.
std::int64_t Floor64(double v) { return static_cast<std::int64_t>(std::clamp(v, -1e15, 1e15)); }

// The signal from x min through `last`, one vertical stroke per pixel column
// where samples crowd (the envelope rule of the signal plots).
void DrawSignal(QPainter& painter, const Scale& scale, const ModelPlotData& data, std::int64_t last) {
  const std::int64_t leftmost = Floor64(scale.XMin());
  // The pen starts at the exact left edge with the value of the first whole sample, so the line
  // begins at the chart's border.
  PixelPoint pen = scale.MoveTarget(scale.XMin(), SampleOrZero(data.channel, leftmost));
  DrawSampleRun(painter, scale, data.channel, leftmost + 1, last, pen);
}

// The model over the selection from x min through `last`, then the forecast
// in `forecastPen` through `forecastEnd`; only samples the buffer holds.
void DrawModel(QPainter& painter, const Scale& scale, const ModelPlotData& data, std::int64_t last,
               std::int64_t forecastEnd, const QPen& forecastPen) {
  // This is the last sample index the buffer covers; entries past selectionEnd are drawn as the
  // forecast.
  const std::int64_t bufferEnd = data.selectionStart + static_cast<std::int64_t>(data.model.size()) - 1;
  const std::int64_t first = std::max<std::int64_t>(Floor64(scale.XMin()), data.selectionStart);
  const std::int64_t modelLast = std::min(last, bufferEnd);
  double value = 0;
  ChartPen forecast(painter, scale);
  if (first <= modelLast) {
    std::vector<double> values(static_cast<std::size_t>(modelLast - first + 1));
    // Every index here lies inside the buffer, because first is at least selectionStart and
    // modelLast at most bufferEnd, so the result of ModelAt can be ignored.
    for (std::size_t j = 0; j < values.size(); ++j) ModelAt(data, first + static_cast<std::int64_t>(j), values[j]);
    // Index j of `values` is sample first + j on this copy of the mapping.
    Scale local = scale;
    local.SetXRange(scale.XMin() - static_cast<double>(first), scale.XMax() - static_cast<double>(first));
    PixelPoint pen = local.MoveTarget(0, values[0]);
    DrawSampleRun(painter, local, values, 1, static_cast<std::int64_t>(values.size()) - 1, pen);
    // The forecast is joined only when the drawn model reaches the selection end; a view that ends
    // earlier, or a buffer shorter than the selection, stops here.
    if (modelLast != data.selectionEnd) return;
    forecast.MoveTo(static_cast<double>(modelLast), values.back());
  } else {
    // A view of the forecast alone.
    const std::int64_t start = std::max(first, static_cast<std::int64_t>(data.selectionEnd) + 1);
    if (!ModelAt(data, start, value)) return;
    forecast.MoveTo(static_cast<double>(start), value);
  }
  painter.setPen(forecastPen);
  // The loop runs from the sample after the selection end while the buffer still holds values;
  // with selection 0..99 and 120 entries, samples 100 through 119 are drawn.
  for (std::int64_t i = std::max(first, static_cast<std::int64_t>(data.selectionEnd) + 1);
       i <= forecastEnd && ModelAt(data, i, value); ++i) {
    forecast.LineTo(static_cast<double>(i), value);
  }
}

void FillGrid(QPainter& painter, const Scale& scale) {
  painter.fillRect(0, 0, scale.Width(), scale.Height(), kPlotBackground);
  painter.setPen(QPen(kPlotGrid, 1));
  for (int x = 0; x < scale.Width(); x += kGridPixels) painter.drawLine(x, 0, x, scale.Height() - 1);
  for (int y = 0; y < scale.Height(); y += kGridPixels) painter.drawLine(0, y, scale.Width() - 1, y);
}

}  // namespace

void PaintModelPlot(QPainter& painter, const Scale& scale, const ModelPlotData& data) {
  FillGrid(painter, scale);
  // With oneBeyondRight, the signal reaches one sample past the right edge, so the line runs to
  // the border instead of stopping short of it.
  const double right = data.oneBeyondRight ? scale.XMax() + 1 : scale.XMax();
  const std::int64_t last = std::min<std::int64_t>(Floor64(right), data.selectionEnd);
  painter.setPen(QPen(kModelPlotSignal, 1));
  DrawSignal(painter, scale, data, last);
  // The continuation goes on from where the signal ended.
  ChartPen continuation(painter, scale);
  // The continuation appears only when the signal was drawn through the selection end; it shows at
  // most data.continuation samples after it, clipped at the right edge.
  if (last == data.selectionEnd) {
    continuation.MoveTo(static_cast<double>(last), SampleOrZero(data.channel, last));
    painter.setPen(QPen(kModelPlotContinuation, 1));
    const std::int64_t end = std::min<std::int64_t>(Floor64(scale.XMax()), data.selectionEnd + std::int64_t{data.continuation});
    for (std::int64_t i = data.selectionEnd + 1; i <= end; ++i) {
      continuation.LineTo(static_cast<double>(i), SampleOrZero(data.channel, i));
    }
  }
  painter.setPen(QPen(kModelPlotModel, 2));
  DrawModel(painter, scale, data, last, Floor64(scale.XMax()), QPen(kModelPlotForecast, 2));
  painter.setPen(QPen(kModelPlotModel, 1));
}

void PaintModelExport(QPainter& painter, const Scale& scale, const ModelPlotData& data) {
  const std::int64_t last = std::min<std::int64_t>(Floor64(scale.XMax() + 1), data.selectionEnd);
  painter.setPen(QPen(kExportSignal, 4));
  DrawSignal(painter, scale, data, last);
  painter.setPen(QPen(kModelPlotModel, 8));
  // forecastEnd is last, which never exceeds selectionEnd, and the forecast loop starts above
  // selectionEnd, so it runs zero times and the export shows only the signal and the model.
  DrawModel(painter, scale, data, last, last, QPen(kModelPlotModel, 8));
}

void PaintSpectrumGrid(QPainter& painter, const Scale& scale, TickSteps xSteps, TickSteps ySteps) {
  painter.fillRect(0, 0, scale.Width(), scale.Height(), kPlotBackground);
  const auto lines = [&](double xStep, double yStep, int width) {
    painter.setPen(QPen(kPlotGrid, width));
    for (double x : MultiplesWithin(xStep, scale.XMin(), scale.XMax())) {
      const int column = scale.Column(x);
      painter.drawLine(column, 0, column, scale.Height() - 1);
    }
    for (double y : MultiplesWithin(yStep, scale.YMin(), scale.YMax())) {
      const int row = scale.Row(y);
      painter.drawLine(0, row, scale.Width() - 1, row);
    }
  };
  lines(xSteps.grid, ySteps.grid, 1);
  // The label-step lines are drawn second, at width 2, on top of the one-pixel grid lines.
  lines(xSteps.label, ySteps.label, 2);
}

void PaintSpectrumCurve(QPainter& painter, const Scale& scale, std::span<const double> db, int width) {
  if (db.size() < static_cast<std::size_t>(kSpectrumBins)) return;
  painter.setPen(QPen(kModelPlotModel, width));
  // The bins by ascending frequency, index j for frequency (j - 5000) / 10000,
  // so one envelope-reduced polyline draws both halves, which meet at 0.
  constexpr int kHalf = kSpectrumBins / 2;
  std::vector<double> ascending(static_cast<std::size_t>(kSpectrumBins));
  for (int j = 0; j < kSpectrumBins; ++j) {
    ascending[static_cast<std::size_t>(j)] = db[static_cast<std::size_t>((j + kHalf) % kSpectrumBins)];
  }
  Scale bins = scale;
  // Frequency x maps to bin index x * kSpectrumBins + kHalf, so frequency 0 lands on index kHalf,
  // where the two rotated halves meet.
  bins.SetXRange(scale.XMin() * kSpectrumBins + kHalf, scale.XMax() * kSpectrumBins + kHalf);
  const std::int64_t first = std::clamp<std::int64_t>(Floor64(bins.XMin()), 0, kSpectrumBins - 1);
  // One bin past the right edge is included so the curve reaches the border, and both ends are
  // clamped to valid indices.
  const std::int64_t last = std::clamp<std::int64_t>(Floor64(bins.XMax()) + 1, 0, kSpectrumBins - 1);
  PixelPoint pen = bins.MoveTarget(static_cast<double>(first), ascending[static_cast<std::size_t>(first)]);
  DrawSampleRun(painter, bins, ascending, first + 1, last, pen);
}

void PaintLineSpectrum(QPainter& painter, const Scale& scale, std::span<const SinModel> lines, int width) {
  painter.setPen(QPen(kModelPlotModel, width));
  ChartPen pen(painter, scale);
  for (const SinModel& line : lines) {
    // Each line is a vertical stroke from the bottom of the scale up to its amplitude, at its
    // frequency.
    pen.MoveTo(line.Frequency, scale.YMin());
    pen.LineTo(line.Frequency, line.Amplitude);
  }
}

void PaintFrequencyStrip(QPainter& painter, const Scale& scale, TickSteps steps, int offset, int width,
                         int height) {
  painter.fillRect(0, 0, width, height, kPlotBackground);
  painter.setPen(QPen(kPlotAxisText, 1));
  for (double x : MultiplesWithin(steps.grid, scale.XMin(), scale.XMax())) {
    // offset shifts every tick column, for a strip whose left edge does not line up with the
    // chart's.
    const int column = scale.Column(x) + offset;
    painter.drawLine(column, 0, column, 3);
  }
  const QFontMetrics metrics = painter.fontMetrics();
  for (double x : MultiplesWithin(steps.label, scale.XMin(), scale.XMax())) {
    const int column = scale.Column(x) + offset;
    painter.setPen(QPen(kPlotAxisText, 2));
    painter.drawLine(column, 0, column, 3);
    const QString text = QString::fromStdString(FormatFloat("0.######", x));
    const int textWidth = metrics.horizontalAdvance(text);
    // Labels are kept whole inside the strip; a label 30 pixels wide centred on column 5 starts at
    // 0 instead of -10.
    const int left = std::clamp(column - textWidth / 2, 0, std::max(0, width - textWidth));
    painter.drawText(QRect(left, 4, textWidth, metrics.height()), Qt::AlignLeft | Qt::AlignTop, text);
  }
}

namespace {
constexpr int kLevelLabelMargin = 4;  // between a label and the strip's right edge
}  // namespace

int LevelStripWidth(const QFontMetrics& metrics, const Scale& scale, TickSteps steps) {
  // This uses the same picture as PaintLevelStrip, so the width computed here fits the labels it
  // draws.
  const std::string picture = LevelLabelPicture(steps.label, scale.YMin(), scale.YMax());
  int widest = 0;
  for (double y : MultiplesWithin(steps.label, scale.YMin(), scale.YMax())) {
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(FormatFloat(picture, y))));
  }
  return widest + kLevelLabelMargin;
}

void PaintLevelStrip(QPainter& painter, const Scale& scale, TickSteps steps, int width, int height) {
  painter.fillRect(0, 0, width, height, kPlotBackground);
  const std::string picture = LevelLabelPicture(steps.label, scale.YMin(), scale.YMax());
  painter.setPen(QPen(kPlotAxisText, 1));
  for (double y : MultiplesWithin(steps.grid, scale.YMin(), scale.YMax())) {
    // Zero gets no grid tick, but when 0 is a label multiple it still receives the longer label
    // tick below.
    if (y == 0) continue;
    const int row = scale.Row(y);
    painter.drawLine(width - 3, row, width - 1, row);
  }
  const QFontMetrics metrics = painter.fontMetrics();
  for (double y : MultiplesWithin(steps.label, scale.YMin(), scale.YMax())) {
    const int row = scale.Row(y);
    painter.setPen(QPen(kPlotAxisText, 2));
    painter.drawLine(width - 5, row, width - 1, row);
    const QString text = QString::fromStdString(FormatFloat(picture, y));
    // Labels are centred on their row but clamped so that none is cut off at the top or bottom.
    const int top = std::clamp(row - metrics.height() / 2, 0, std::max(0, height - metrics.height()));
    painter.drawText(QRect(0, top, width - kLevelLabelMargin, metrics.height()), Qt::AlignRight | Qt::AlignTop,
                     text);
  }
}

}  // namespace vorenta
