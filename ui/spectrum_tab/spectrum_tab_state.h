#pragma once
// The drawing state of the "Spectrum estimation" tab: the mappings of its
// three charts, the spectrum chart's tick steps and the results of its last
// run, which every painting, read-out and export of the tab draws from. The
// view owns it; the parts that read or change it get it passed.

#include "core/chart_axes.h"
#include "spectrum/spectrum_result.h"
#include "ui/plotting/chart.h"
#include "ui/widgets/paint_box.h"
#include "ui/spectrum_tab/spectrum_page.h"

namespace vorenta {

// What the spectrum chart draws: nothing before the first run and after a
// new signal, the result's curve or its lines.
enum class SpectrumContent { None, Curve, Lines };

// The level floor of every curve, and the chart's lower edge before a run.
inline constexpr double kLowestLevel = -100;

// The chart's ranges before a run and under "AutoScale": every frequency,
// the floor up to 0 dB.
inline void ShowWholeSpectrumRange(Chart& spectrumChart) { spectrumChart.SetRanges(-0.5, kLowestLevel, 0.5, 0); }

struct SpectrumTabState {
  explicit SpectrumTabState(const SpectrumPage& page)
      : realChart(page.PaintBox2), imagChart(page.PaintBox4), spectrumChart(page.PaintBox6) {
    ShowWholeSpectrumRange(spectrumChart);
  }

  Chart realChart;      // PaintBox2: the real part, its model and forecast
  Chart imagChart;      // PaintBox4: the imaginary part
  Chart spectrumChart;  // PaintBox6: frequency against decibels
  TickSteps spectrumXSteps;
  TickSteps spectrumYSteps;
  SpectrumContent content = SpectrumContent::None;
  // The last run's results (or, during a fit, those of its last pass).
  SpectrumResult result;
};

}  // namespace vorenta
