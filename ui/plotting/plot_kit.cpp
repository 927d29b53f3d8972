/*
 * Helpers that paint sample plots and compute the numbers on their axes. DrawSampleRun walks the
 * samples one pixel column at a time, using EndOfColumn to find where each column's samples end,
 * and draws a vertical envelope stroke plus the joins between columns. MultiplesWithin lists tick
 * multiples, which LevelLabelPicture scans to pick its decimals. FittedExtremes gives the level
 * range of a channel stretch.
 */
#include "ui/plotting/plot_kit.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"

namespace vorenta {

namespace {

// The first index k > i whose column differs from `column`; columns are
// non-decreasing in the index, so a guess from the inverse mapping is only
// corrected by a step or two.
std::int64_t EndOfColumn(const Scale& scale, std::int64_t i, std::int64_t last, int column) {
  // A scale with no positive x step puts all remaining samples in the current column.
  if (scale.XScale() <= 0.0) return last + 1;
  // The first sample index at or past the next column's left edge, taken from the inverse mapping.
  double guess = std::ceil(scale.XAt(column + 1.0));
  // Clamping the double to ±1e18 keeps the conversion to int64 defined for huge or infinite
  // guesses; the result stays within i + 1 .. last + 1.
  std::int64_t k = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::clamp(guess, -1e18, 1e18)), i + 1, last + 1);
  while (k > i + 1 && scale.Column(static_cast<double>(k - 1)) != column) --k;
  while (k <= last && scale.Column(static_cast<double>(k)) == column) ++k;
  return k;
}

}  // namespace

double SampleOrZero(std::span<const double> samples, std::int64_t i) {
  return (i >= 0 && i < static_cast<std::int64_t>(samples.size())) ? samples[static_cast<std::size_t>(i)] : 0.0;
}

std::pair<double, double> FittedExtremes(const SignalClass& channel, std::int32_t from, std::int32_t to) {
  double low = 0;
  double high = 0;
  if (from <= to) {
    low = high = channel[from];
    const std::span<const double> values = channel.Values();
    // The part of from .. to that lies inside the channel; example: 100 samples, from -10, to 50
    // gives 0 .. 50.
    const std::int32_t inFirst = std::max<std::int32_t>(from, 0);
    const std::int32_t inLast = std::min<std::int32_t>(to, channel.Count() - 1);
    if (inFirst <= inLast) {
      const auto stretch =
          values.subspan(static_cast<std::size_t>(inFirst), static_cast<std::size_t>(inLast - inFirst + 1));
      const auto [lowest, highest] = std::minmax_element(stretch.begin(), stretch.end());
      low = std::min(low, *lowest);
      high = std::max(high, *highest);
    }
    // Any part outside the channel reads as 0, so 0 joins the range; in the example the result has
    // low ≤ 0 ≤ high.
    if (from < inFirst || to > inLast) {
      low = std::min(low, 0.0);
      high = std::max(high, 0.0);
    }
  }
  FitRange(low, high);
  return {low, high};
}


void PaintPlotGrid(QPainter& painter, const Scale& scale, TickSteps steps) {
  QPen pen(kPlotGrid);
  const auto vertical_lines = [&](double step, int width) {
    // Rejects zero, negative and NaN steps.
    if (!(step > 0)) return;
    pen.setWidth(width);
    painter.setPen(pen);
    // Lines start at the first non-negative multiple and stop before XMax.
    const double first = std::max(0.0, std::ceil(scale.XMin() / step));
    for (double k = first; k * step < scale.XMax(); k += 1) {
      const int column = scale.Column(k * step);
      painter.drawLine(column, 0, column, scale.Height() - 1);
    }
  };
  vertical_lines(steps.grid, 1);
  vertical_lines(steps.label, 2);
  pen.setWidth(1);
  painter.setPen(pen);
  // Horizontal lines do not follow levels: they sit every 20 pixel rows from the top.
  for (int row = 0; row < scale.Height(); row += 20) painter.drawLine(0, row, scale.Width() - 1, row);
}

void DrawSampleRun(QPainter& painter, const Scale& scale, std::span<const double> samples,
                   std::int64_t first, std::int64_t last, PixelPoint& pen) {
  std::int64_t i = first;
  // Each pass handles the samples of one pixel column, i .. end - 1.
  while (i <= last) {
    const int column = scale.Column(static_cast<double>(i));
    const std::int64_t end = EndOfColumn(scale, i, last, column);
    const double firstValue = SampleOrZero(samples, i);
    const double lastValue = SampleOrZero(samples, end - 1);
    double low = firstValue;
    double high = firstValue;
    // When the whole column lies inside samples, the bounds checks of SampleOrZero are skipped;
    // otherwise each read goes through it, so indices outside give 0.
    if (i >= 0 && end <= static_cast<std::int64_t>(samples.size())) {
      // Plain compare-and-select loops, which the compiler turns into vector
      // min/max over the long stretches of a whole-signal view.
      const double* values = samples.data();
      for (std::int64_t k = i + 1; k < end; ++k) {
        const double v = values[k];
        low = v < low ? v : low;
        high = v > high ? v : high;
      }
    } else {
      for (std::int64_t k = i + 1; k < end; ++k) {
        low = std::min(low, SampleOrZero(samples, k));
        high = std::max(high, SampleOrZero(samples, k));
      }
    }
    // This joins the previous column's last point to this column's first sample.
    const PixelPoint start = scale.LineTarget(static_cast<double>(i), firstValue);
    painter.drawLine(pen.column, pen.row, start.column, start.row);
    pen = start;
    // A column with several samples gets a vertical stroke from its highest to its lowest row, and
    // the pen moves to the column's last sample so the next join starts where the polyline leaves
    // this column; only the row of LineTarget is used here, hence the x of 0.
    if (end - i > 1) {
      const int top = scale.LineTarget(0, high).row;
      const int bottom = scale.LineTarget(0, low).row;
      painter.drawLine(start.column, top, start.column, bottom);
      pen = scale.LineTarget(static_cast<double>(end - 1), lastValue);
    }
    i = end;
  }
}

void PaintRubberBand(QPainter& painter, QPoint from, QPoint to, bool rectangle) {
  // save and restore keep the raster operation, pen and brush from affecting later painting on
  // this painter.
  painter.save();
  painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  painter.setPen(QPen(kRubberBand, 1));
  painter.setBrush(Qt::NoBrush);
  if (rectangle) {
    // normalized() gives a rectangle of positive size for a drag in any direction.
    painter.drawRect(QRect(from, to).normalized());
  } else {
    painter.drawLine(from, to);
  }
  painter.restore();
}

std::vector<double> MultiplesWithin(double step, double low, double high) {
  std::vector<double> values;
  // Returns empty for a zero, negative or NaN step, for reversed or NaN bounds, or for more than
  // 100000 steps between the bounds, which caps the vector's size.
  if (!(step > 0) || !(high >= low) || (high - low) / step > 100000) return values;
  // Example: step 0.5 over 0.2 .. 1.6 gives k = 1, 2, 3, that is 0.5, 1, 1.5.
  for (double k = std::ceil(low / step); k * step <= high; k += 1) values.push_back(k * step);
  return values;
}

std::string LevelLabelPicture(double labelStep, double low, double high) {
  std::size_t longest = 0;
  for (double v : MultiplesWithin(labelStep, low, high)) {
    // Only the fractional part of each magnitude decides the decimals.
    const double fraction = std::fabs(v) - std::trunc(std::fabs(v));
    longest = std::max(longest, FormatFloat("0.######", fraction).size());
  }
  // A length of 2 or less means no decimals are needed; otherwise the length less the "0." prefix
  // gives the count, capped at 6, e.g. a longest fraction "0.25" gives "0.00".
  if (longest <= 2) return "0";
  return "0." + std::string(std::min<std::size_t>(longest, 8) - 2, '0');
}

}  // namespace vorenta
