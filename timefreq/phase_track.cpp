#include "timefreq/phase_track.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/scale.h"

namespace vorenta {

int TrackLength(const RidgeLine& line) {
  if (line.Empty()) return 0;
  // Saturated, so that a node far off the image cannot overflow the count.
  const int lastColumn = TruncToInt(line.TrackColumn(line.Count() - 1));
  return lastColumn < std::numeric_limits<int>::max() ? lastColumn + 1 : lastColumn;
}

void FrequencyTrack(const RidgeLine& line, std::span<double> frequency) {
  if (line.Empty()) {
    std::fill(frequency.begin(), frequency.end(), 0.0);
    return;
  }
  const auto size = static_cast<double>(frequency.size());
  std::size_t k = 0;
  // Segment by segment: the columns k with k <= the segment's end column.
  for (int i = 1; i < line.Count() && k < frequency.size(); ++i) {
    const double startColumn = line.TrackColumn(i - 1);
    const double endColumn = line.TrackColumn(i);
    const double startFrequency = line.Node(i - 1).value;
    const double slope = endColumn > startColumn
                             ? (line.Node(i).value - startFrequency) / (endColumn - startColumn)
                             : 0.0;
    for (; k < frequency.size() && static_cast<double>(k) < std::min(endColumn, size); ++k)
      frequency[k] = startFrequency + slope * (static_cast<double>(k) - startColumn);
  }
  std::fill(frequency.begin() + static_cast<std::ptrdiff_t>(k), frequency.end(),
            line.Node(line.Count() - 1).value);
}

void PhaseTrack(std::span<const double> frequency, std::span<double> phase) {
  if (frequency.empty()) return;
  phase[0] = 0.0;
  // Kahan summation: the running phase grows to ~pi per column while each
  // step is at most pi.
  double sum = 0.0;
  double lost = 0.0;
  for (std::size_t k = 1; k < frequency.size(); ++k) {
    const double step = std::numbers::pi * (frequency[k - 1] + frequency[k]) - lost;
    const double next = sum + step;
    lost = (next - sum) - step;
    sum = next;
    phase[k] = sum;
  }
}

}  // namespace vorenta
