#pragma once
// The tracks a ridge line defines over the image columns 0, 1, 2, ...: its
// frequency at every column, and the phase that frequency accumulates.

#include <span>

#include "timefreq/ridge_line.h"

namespace vorenta {

// How many columns the line's track covers: trunc(last node's track column)
// + 1 (the anchor counting as column 0), so 1 for a line of the anchor
// alone; 0 for an empty line; at most INT_MAX. Non-negative columns are
// assumed.
int TrackLength(const RidgeLine& line);

// frequency[k] for k = 0 .. size - 1: the polyline through the nodes (the
// anchor at column 0) evaluated at column k by linear interpolation between
// consecutive nodes; the last node's frequency beyond it. Where two nodes
// share a column the track steps to the later one there. An empty line
// gives zeros.
void FrequencyTrack(const RidgeLine& line, std::span<double> frequency);

// Trapezoidal integration, one column per step, in radians:
// phase[0] = 0, phase[k] = phase[k-1] + 2*pi*(frequency[k-1] + frequency[k])/2.
// The sum is compensated, so a long track keeps its phase to the last bits.
// `phase` must be at least as long as `frequency`.
void PhaseTrack(std::span<const double> frequency, std::span<double> phase);

}  // namespace vorenta
