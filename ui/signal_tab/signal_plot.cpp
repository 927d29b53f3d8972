/*
 * Paints the Signal tab's pictures onto any QPainter from a Scale and plain data. A channel plot
 * is built in layers: background and grid, then the samples as three consecutive runs sharing one
 * pen position, then the value labels, and last the markers over the curve.
 */
#include "ui/signal_tab/signal_plot.h"

#include <algorithm>
#include <cmath>

namespace vorenta {

namespace {

void DrawMarker(QPainter& painter, const Scale& scale, std::int32_t position) {
  // A negative position, such as the default selectionEnd of -1, draws no marker.
  if (position < 0) return;
  const PixelPoint bottom = scale.MoveTarget(position, scale.YMin());
  const PixelPoint top = scale.LineTarget(position, scale.YMax());
  painter.drawLine(bottom.column, bottom.row, top.column, top.row);
}

}  // namespace

void PaintSignalPlot(QPainter& painter, const Scale& scale, const SignalPlotData& data) {
  painter.fillRect(0, 0, scale.Width(), scale.Height(), kPlotBackground);
  PaintPlotGrid(painter, scale, data.steps);

  const double left = scale.XAt(0);
  const double right = scale.XAt(scale.Width());
  // Clamping before the cast keeps the conversion to int64 defined for extreme view ranges; first
  // never drops below sample 0.
  const std::int64_t leftmost = static_cast<std::int64_t>(std::clamp(left, -1e18, 1e18));
  const std::int64_t first = std::max<std::int64_t>(leftmost, 0);
  // The walk goes one sample past the right edge, capped at the last sample: a view ending at x =
  // 99.4 over 1000 samples gives last = 100.
  const std::int64_t last =
      std::min<std::int64_t>(data.signalLength - 1, static_cast<std::int64_t>(std::clamp(right, -1e18, 1e18)) + 1);
  PixelPoint pen = scale.MoveTarget(left, SampleOrZero(data.samples, leftmost));
  const auto run = [&](std::int64_t from, std::int64_t to, const QColor& colour) {
    painter.setPen(QPen(colour, 1));
    // Each run is clipped to first..last: a view of 0..99.4 with selection 200..300 draws 0..100
    // grey, and the other two runs start past last.
    DrawSampleRun(painter, scale, data.samples, std::max(from, first), std::min(to, last), pen);
  };
  // A Ctrl-click may leave the start after the end; the stretch between the
  // markers is still drawn in order, so the runs stay contiguous.
  const std::int64_t lower = std::min(data.selectionStart, data.selectionEnd);
  const std::int64_t upper = std::max(data.selectionStart, data.selectionEnd);
  run(first, lower, kPlotOutsideSelection);
  run(lower, upper, kPlotSelection);
  run(upper, last, kPlotOutsideSelection);

  painter.setPen(kPlotAxisText);
  const int textHeight = painter.fontMetrics().height();
  painter.drawText(QRect(0, 0, scale.Width(), textHeight), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdString(FormatAxisValue(scale.YAt(0))));
  painter.drawText(QRect(0, scale.Height() - 15, scale.Width(), textHeight), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromStdString(FormatAxisValue(scale.YAt(scale.Height() - 1))));

  painter.setPen(QPen(kPlotMarker, 1));
  DrawMarker(painter, scale, data.selectionStart);
  DrawMarker(painter, scale, data.selectionEnd);
}

void PaintSampleStrip(QPainter& painter, const Scale& axis, int width, int height, TickSteps steps) {
  painter.fillRect(0, 0, width, height, kPlotBackground);
  // A zero step would hold k * label at 0 and the loop would never end; negative and NaN steps are
  // refused too.
  if (!(steps.label > 0)) return;
  const QPen tickPen(kPlotGrid, 2);
  const QFontMetrics metrics = painter.fontMetrics();
  // The first tick is the first multiple at or right of XMin, never below 0: XMin 237 and step 100
  // give k = 3, a tick at 300.
  const double first = std::max(0.0, std::ceil(axis.XMin() / steps.label));
  for (double k = first; k * steps.label <= axis.XMax(); k += 1) {
    const double x = k * steps.label;
    const int column = axis.LineTarget(x, 0).column;
    painter.setPen(tickPen);
    painter.drawLine(column, 0, column, height - 1);
    const QString text = QString::fromStdString(FormatAxisSample(x));
    const int textWidth = metrics.horizontalAdvance(text);
    // The label is centred on the tick, then pushed left off the right border, and finally right
    // to column 0, so column 0 wins when the strip is narrower than the text.
    int textLeft = column - textWidth / 2;
    if (textLeft + textWidth > width) textLeft = width - textWidth;
    if (textLeft < 0) textLeft = 0;
    painter.setPen(kPlotAxisText);
    painter.drawText(QRect(textLeft, 4, textWidth, metrics.height()), Qt::AlignLeft | Qt::AlignTop, text);
  }
}

}  // namespace vorenta
