#pragma once
// The time and frequency scales of the time-frequency image, drawn from
// plain data.

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <vector>

#include "core/chart_axes.h"
#include "core/scale.h"

namespace vorenta {

// The time scale under the image (width x height), in sample numbers: the
// column of sample t is `strip`'s column less `offset` (the strip starts
// `offset` pixels left of the scale). Minor ticks 3 pixels long at the
// positive multiples of the grid step, major ticks through the scale with
// the labels of TimeScaleLabels.
void PaintTimeScale(QPainter& painter, const Scale& strip, int offset, TickSteps steps, int width, int height);

// One label of the time scale: its text and the column where it starts.
struct TimeScaleLabel {
  int left = 0;
  QString text;
};

// The labels at the multiples of `labelStep` within `strip`'s range, in the
// "0" format, each centred on its tick but kept inside the width. The labels
// kept inside at the ends may reach into their neighbours' place: a label
// that would overlap the one before it is left out (its tick stays).
std::vector<TimeScaleLabel> TimeScaleLabels(const Scale& strip, int offset, double labelStep, int width,
                                            const QFontMetrics& metrics);

// The frequency scale left of the image (width x height): labels v (in the
// units of `samplingRate`) at the multiples of the label step within the
// visible range of `tfMap` times the rate, all with as many decimals as the
// finest needs; minor ticks at the grid step. Row of v: tfMap's row of
// v / samplingRate.
void PaintFrequencyScale(QPainter& painter, const Scale& tfMap, double samplingRate, TickSteps steps, int width,
                         int height);

// The "Fs=" field's value: below 1e-20 or not finite it reads as 1.
double EffectiveSamplingRate(double fieldValue);

}  // namespace vorenta
