#pragma once
// The drawing helpers every tab shares: the plot palette, the level range of
// a channel stretch, the sample-plot grid, sample runs drawn as their per-column envelope, the rubber band of a
// zoom drag, and the tick multiples and level-label picture of the axis
// strips. Nothing here knows a widget, so the pictures are testable in a
// QImage.

#include <QColor>
#include <QPainter>
#include <QPoint>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/chart_axes.h"
#include "core/scale.h"
#include "core/signal_store.h"

namespace vorenta {

inline const QColor kPlotBackground(230, 230, 230);
inline const QColor kPlotGrid(200, 200, 200);
inline const QColor kPlotAxisText(100, 100, 100);
inline const QColor kRubberBand(127, 127, 127);

// Sample i of `samples`, 0 outside them.
double SampleOrZero(std::span<const double> samples, std::int64_t i);

// The level range of a plot of `channel` over samples from .. to (reads
// outside the channel give 0), widened by FitRange; an empty range gives
// -1 .. 1.
std::pair<double, double> FittedExtremes(const SignalClass& channel, std::int32_t from, std::int32_t to);

// The grid of a sample plot: vertical lines at the non-negative multiples of
// the grid step (width 1), then of the label step (width 2), within the x
// range; horizontal lines every 20 rows.
void PaintPlotGrid(QPainter& painter, const Scale& scale, TickSteps steps);

// Draws samples first .. last (inclusive) of `samples` as a polyline joined
// to the painter's current point `pen`, in the painter's pen; updates `pen`
// to the last point. Out-of-range reads give 0.
//
// The polyline is drawn as its per-column envelope: consecutive samples that
// fall on the same pixel column become one vertical stroke from their lowest
// to their highest row plus the joins to the neighbouring columns, which
// covers exactly the pixels of drawing every sample, at a cost of a few
// points per column.
void DrawSampleRun(QPainter& painter, const Scale& scale, std::span<const double> samples,
                   std::int64_t first, std::int64_t last, PixelPoint& pen);

// Paints the rubber band of a zoom drag, the rectangle with corners `from`
// and `to` or the line between them, in not-xor mode with a transparent
// brush, so that painting it twice restores the picture.
void PaintRubberBand(QPainter& painter, QPoint from, QPoint to, bool rectangle);

// The multiples k*step (k integer) within low .. high, ascending.
std::vector<double> MultiplesWithin(double step, double low, double high);

// The picture of the level labels: as many decimals as the finest multiple
// of `labelStep` within low .. high needs, at most six ("0", "0.0", ...).
std::string LevelLabelPicture(double labelStep, double low, double high);

}  // namespace vorenta
