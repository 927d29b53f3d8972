#pragma once
// Proposes a ridge line from a computed run: the path through the columns
// that maximises the summed level (dB) of its cells minus a penalty on the
// frequency jump between neighbouring columns and a penalty on the change of
// that jump (the second difference, which keeps a track on its own chirp
// where two cross). Dynamic programming over (row, last jump) with the jump
// limited to a band; the path starts at the strongest cell of the first
// column or at a given frequency there (the ridge line's anchor).
//
// Grid estimators are tracked over their rows. Component estimators
// ("Symplex", "WVS") are tracked over a grid of kComponentGridRows bins of
// FreqMin .. FreqMax into which each window's components fall; the track
// reports the frequency of the strongest component in the bin it takes.

#include <cstddef>
#include <optional>
#include <vector>

#include "timefreq/fta.h"
#include "timefreq/matrix_csv.h"
#include "timefreq/ridge_line.h"

namespace vorenta {

inline constexpr int kComponentGridRows = 500;
// Levels are floored here: an empty cell is as weak as this, not -infinity.
inline constexpr double kRidgeLevelFloorDb = -100.0;
inline constexpr int kLargestRidgeBand = 7;

struct RidgeTrackSettings {
  double jumpPenalty = 2.0;  // dB per row of jump between neighbouring columns
  double bendPenalty = 10.0;  // dB per row of change of that jump
  int band = 3;              // the largest jump, rows per column, 0 .. kLargestRidgeBand
};

// The matrices a track is read from, column by column: Rows x Columns
// values, column c at power + c * powerStride. Grid: `frequency` holds the
// Rows row frequencies. Components: `frequency` holds each component's
// frequency, column c at frequency + c * frequencyStride, and FreqMin ..
// FreqMax is divided into the bins. `reference` is the value at 0 dB, the run's largest magnitude.
struct RidgeInput {
  int rows = 0;
  int columns = 0;
  const double* power = nullptr;
  std::size_t powerStride = 0;
  const double* frequency = nullptr;
  std::size_t frequencyStride = 0;
  ResultLayout layout = ResultLayout::kGrid;
  double freqMin = -0.5;
  double freqMax = 0.5;
  double reference = 1.0;
};

// The input of a run's matrices (it must outlive the input).
RidgeInput RidgeInputOf(const FTA& analysis, ResultLayout layout);

// The track, one entry per column of the run.
struct RidgeTrack {
  std::vector<int> row;           // the grid row (components: the bin)
  std::vector<double> frequency;  // cycles per sample
  std::vector<double> level;      // dB relative to the run's largest magnitude, at least kRidgeLevelFloorDb
};

// Throws VorentaError for a penalty that is negative or not finite, or a
// band outside 0 .. kLargestRidgeBand. A run without columns gives an empty
// track. `anchorFrequency`: the track starts in column 0 at the row nearest
// to it, instead of at the column's strongest cell.
RidgeTrack TrackRidge(const RidgeInput& input, const RidgeTrackSettings& settings = {},
                      std::optional<double> anchorFrequency = std::nullopt);
// The same on a run's matrices.
RidgeTrack TrackRidge(const FTA& analysis, ResultLayout layout, const RidgeTrackSettings& settings = {},
                      std::optional<double> anchorFrequency = std::nullopt);

// The track as ridge nodes: the anchor at column 0, then the columns where
// the path bends, added while the polyline through the nodes misses some
// column of the track by more than one row, at most `largestNodeCount`
// nodes (the last column always one of them).
RidgeLine RidgeNodes(const RidgeTrack& track, int largestNodeCount = 40);

}  // namespace vorenta
