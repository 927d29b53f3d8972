/*
 * Paints the time scale under the image and the frequency scale beside it, from a Scale, the tick
 * steps and the pixel size. TimeScaleLabels chooses the time labels separately, so their placement
 * can be computed without painting. EffectiveSamplingRate turns the "Fs=" value into a usable
 * divisor for the frequency scale.
 */
#include "ui/timefreq_tab/tf_scales.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/number_format.h"
#include "ui/plotting/plot_kit.h"

namespace vorenta {

void PaintTimeScale(QPainter& painter, const Scale& strip, int offset, TickSteps steps, int width, int height) {
  painter.fillRect(0, 0, width, height, kPlotBackground);
  const auto column = [&](double t) { return strip.LineTarget(t, 0).column - offset; };
  if (steps.grid > 0) {
    painter.setPen(QPen(kPlotAxisText, 1));
    // Minor ticks start at k = 1 and stop short of XMax. For example, XMin 0, XMax 1000 and grid
    // 100 give ticks at 100 through 900.
    for (double k = std::max(1.0, std::ceil(strip.XMin() / steps.grid)); k * steps.grid < strip.XMax(); k += 1) {
      painter.drawLine(column(k * steps.grid), 0, column(k * steps.grid), 3);
    }
  }
  if (!(steps.label > 0)) return;
  painter.setPen(QPen(kPlotAxisText, 2));
  // Major ticks start at k = 0 (or the first multiple at or above XMin) and include XMax itself.
  for (double k = std::max(0.0, std::ceil(strip.XMin() / steps.label)); k * steps.label <= strip.XMax(); k += 1) {
    const int x = column(k * steps.label);
    painter.drawLine(x, 0, x, height - 1);
  }
  const QFontMetrics metrics = painter.fontMetrics();
  for (const TimeScaleLabel& label : TimeScaleLabels(strip, offset, steps.label, width, metrics)) {
    painter.drawText(QRect(label.left, 4, metrics.horizontalAdvance(label.text), metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop, label.text);
  }
}

std::vector<TimeScaleLabel> TimeScaleLabels(const Scale& strip, int offset, double labelStep, int width,
                                            const QFontMetrics& metrics) {
  std::vector<TimeScaleLabel> labels;
  if (!(labelStep > 0)) return labels;
  // The smallest int as the start lets the first label always be kept.
  int previousEnd = std::numeric_limits<int>::min();
  for (double k = std::max(0.0, std::ceil(strip.XMin() / labelStep)); k * labelStep <= strip.XMax(); k += 1) {
    const double t = k * labelStep;
    const int x = strip.LineTarget(t, 0).column - offset;
    QString text = QString::fromStdString(FormatFloat("0", t));
    const int textWidth = metrics.horizontalAdvance(text);
    // For example, x = 2 with a text 20 pixels wide gives left = -8, which is clamped to 0. When
    // the text is wider than the scale, the upper bound falls to 0 as well.
    const int left = std::clamp(x - textWidth / 2, 0, std::max(0, width - textWidth));
    if (left < previousEnd) continue;
    previousEnd = left + textWidth;
    labels.push_back({left, std::move(text)});
  }
  return labels;
}

void PaintFrequencyScale(QPainter& painter, const Scale& tfMap, double samplingRate, TickSteps steps, int width,
                         int height) {
  painter.fillRect(0, 0, width, height, kPlotBackground);
  // The visible range is converted from the map's units to the units of the sampling rate.
  const double lo = tfMap.YMin() * samplingRate;
  const double hi = tfMap.YMax() * samplingRate;
  const auto row = [&](double v) { return tfMap.LineTarget(0, v / samplingRate).row; };
  if (steps.grid > 0) {
    painter.setPen(QPen(kPlotAxisText, 1));
    for (double v : MultiplesWithin(steps.grid, lo, hi)) painter.drawLine(width - 3, row(v), width, row(v));
  }
  if (!(steps.label > 0)) return;
  const std::string picture = LevelLabelPicture(steps.label, lo, hi);
  const QFontMetrics metrics = painter.fontMetrics();
  painter.setPen(QPen(kPlotAxisText, 2));
  for (double v : MultiplesWithin(steps.label, lo, hi)) {
    const QString text = QString::fromStdString(FormatFloat(picture, v));
    const int textWidth = metrics.horizontalAdvance(text);
    // Labels near the top or bottom are shifted vertically to stay fully inside the height; their
    // ticks stay on the true row.
    const int top = std::clamp(row(v) - metrics.height() / 2, 0, std::max(0, height - metrics.height()));
    painter.drawText(QRect(width - textWidth - 4, top, textWidth, metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                     text);
    painter.drawLine(width - 5, row(v), width, row(v));
  }
}

double EffectiveSamplingRate(double fieldValue) {
  // For example, NaN, 0 or a negative value all read as 1, so the division by the rate in
  // PaintFrequencyScale is never by zero.
  return std::isfinite(fieldValue) && fieldValue >= 1e-20 ? fieldValue : 1.0;
}

}  // namespace vorenta
