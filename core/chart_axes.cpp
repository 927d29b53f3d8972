/*
 * Holds the two tick-step tables and the small axis helpers built on them. These choose grid and
 * label steps, keep sample axes at whole samples, limit how far a zoom in time can narrow, widen
 * collapsed value ranges and format axis labels. ChooseTickSteps stops at the first entry whose
 * successor is not closer to the target. That finds the nearest entry only because each table's
 * grid steps are monotonic, ascending for samples and descending for values.
 */
#include "core/chart_axes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/number_format.h"

namespace vorenta {

namespace {

// Ascending grid steps; reordering entries would make ChooseTickSteps stop at a local, not the
// nearest, entry.
constexpr std::array<TickSteps, 50> kSampleAxisSteps{{
    {0.1, 0.5},           {0.2, 1},             {0.25, 1},
    {0.4, 2},             {0.5, 2.5},           {1, 5},
    {2, 10},              {4, 20},              {5, 25},
    {10, 50},             {20, 100},            {25, 100},
    {40, 200},            {50, 250},            {100, 500},
    {200, 1000},          {250, 1000},          {400, 2000},
    {500, 2500},          {1000, 5000},         {2000, 10000},
    {2500, 10000},        {4000, 20000},        {5000, 25000},
    {10000, 50000},       {20000, 100000},      {25000, 100000},
    {40000, 200000},      {50000, 250000},      {100000, 500000},
    {200000, 1000000},    {250000, 1000000},    {400000, 2000000},
    {500000, 2500000},    {1000000, 5000000},   {2000000, 10000000},
    {2500000, 10000000},  {4000000, 20000000},  {5000000, 25000000},
    {10000000, 50000000}, {20000000, 100000000}, {25000000, 100000000},
    {40000000, 200000000}, {50000000, 250000000}, {100000000, 500000000},
    {200000000, 1000000000}, {250000000, 1000000000}, {400000000, 2000000000},
    {500000000, 2500000000}, {1000000000, 5000000000},
}};

// Descending grid steps, so the walk starts from the largest.
constexpr std::array<TickSteps, 68> kValueAxisSteps{{
    {5e9, 2.5e10}, {2.5e9, 1e10}, {2e9, 1e10}, {1e9, 5e9},
    {5e8, 2.5e9},  {2.5e8, 1e9},  {2e8, 1e9},  {1e8, 5e8},
    {5e7, 2.5e8},  {2.5e7, 1e8},  {2e7, 1e8},  {1e7, 5e7},
    {5e6, 2.5e7},  {2.5e6, 1e7},  {2e6, 1e7},  {1e6, 5e6},
    {5e5, 2.5e6},  {2.5e5, 1e6},  {2e5, 1e6},  {1e5, 5e5},
    {5e4, 2.5e5},  {2.5e4, 1e5},  {2e4, 1e5},  {1e4, 5e4},
    {5e3, 2.5e4},  {2.5e3, 1e4},  {2e3, 1e4},  {1e3, 5e3},
    {5e2, 2.5e3},  {2.5e2, 1e3},  {2e2, 1e3},  {1e2, 5e2},
    {5e1, 2.5e2},  {2.5e1, 1e2},  {2e1, 1e2},  {1e1, 5e1},
    {5, 25},       {2.5, 10},     {2, 10},     {1, 5},
    {5e-1, 2.5},   {2.5e-1, 1},   {2e-1, 1},   {1e-1, 5e-1},
    {5e-2, 2.5e-1}, {2.5e-2, 1e-1}, {2e-2, 1e-1}, {1e-2, 5e-2},
    {5e-3, 2.5e-2}, {2.5e-3, 1e-2}, {2e-3, 1e-2}, {1e-3, 5e-3},
    {5e-4, 2.5e-3}, {2.5e-4, 1e-3}, {2e-4, 1e-3}, {1e-4, 5e-4},
    {5e-5, 2.5e-4}, {2.5e-5, 1e-4}, {2e-5, 1e-4}, {1e-5, 5e-5},
    {5e-6, 2.5e-5}, {2.5e-6, 1e-5}, {2e-6, 1e-5}, {1e-6, 5e-6},
    {5e-7, 2.5e-6}, {2.5e-7, 1e-6}, {2e-7, 1e-6}, {1e-7, 5e-7},
}};

}  // namespace

std::span<const TickSteps> SampleAxisSteps() { return kSampleAxisSteps; }

std::span<const TickSteps> ValueAxisSteps() { return kValueAxisSteps; }

TickSteps ChooseTickSteps(double span, int pixels, std::span<const TickSteps> table) {
  if (table.empty()) return {};
  // Example: a span of 1000 samples over 800 pixels gives target 25. The walk passes 20 (distance
  // 5), takes 25 (distance 0) and stops before 40 (distance 15), giving {25, 100}.
  const double target = span * 20 / (pixels < 1 ? 1 : pixels);
  std::size_t kept = 0;
  // The comparison is strict, so ties keep the earlier entry, and a NaN target never compares as
  // closer.
  while (kept + 1 < table.size() &&
         std::fabs(table[kept + 1].grid - target) < std::fabs(table[kept].grid - target)) {
    ++kept;
  }
  return table[kept];
}

TickSteps SampleAxisTickSteps(double span, int pixels) {
  TickSteps steps = ChooseTickSteps(span, pixels, SampleAxisSteps());
  // Example: a span of 10 over 800 pixels gives target 0.125, which picks {0.1, 0.5}. That step is
  // below one sample, so it becomes {1, 1}.
  if (steps.grid < 1.0) steps = {1.0, std::max(1.0, std::floor(steps.label))};
  return steps;
}

std::pair<double, double> LimitTimeZoom(double a, double b) {
  double low = std::min(a, b);
  double high = std::max(a, b);
  if (high - low < kNarrowestSampleSpan) {
    // Halving each end before adding keeps the sum from overflowing for very large ends. Example:
    // 10 and 11 give centre 10.5 and the range 8.5 .. 12.5.
    const double centre = low / 2 + high / 2;
    low = centre - kNarrowestSampleSpan / 2;
    high = centre + kNarrowestSampleSpan / 2;
  }
  return {low, high};
}

void FitRange(double& min, double& max) {
  if (max - min < 1e-15) {
    min -= 1;
    max += 1;
  }
}

std::string FormatAxisValue(double v) {
  const double magnitude = std::fabs(v);
  // Both bounds are inclusive: 1000 and 0.01 already get the exponent form.
  return FormatFloat((magnitude >= 1000 || magnitude <= 0.01) ? "0.###E+00" : "0.###", v);
}

std::string FormatAxisSample(double v) { return FormatFloat("0", v); }

}  // namespace vorenta
