#include "timefreq/ridge_tracker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/error.h"
#include "timefreq/image_fta.h"

namespace vorenta {
namespace {

constexpr double kImpossible = -std::numeric_limits<double>::infinity();

double LevelDb(double value, double inverseReference) {
  const double level = 10.0 * std::log10(std::abs(value) * inverseReference);
  return level >= kRidgeLevelFloorDb ? level : kRidgeLevelFloorDb;  // NaN too
}

// The levels of one column at a time, over the rows of the grid the track
// runs on, with the frequency of each row.
class LevelGrid {
 public:
  explicit LevelGrid(const RidgeInput& input)
      : input_(input),
        components_(input.layout == ResultLayout::kComponents),
        inverseReference_(1.0 / input.reference),
        rows_(components_ ? kComponentGridRows : input.rows) {}

  int Rows() const { return rows_; }

  // The levels of column c into `levels` (Rows() entries).
  void Levels(int c, std::vector<double>& levels) const {
    levels.assign(rows_, kRidgeLevelFloorDb);
    const double* power = Power(c);
    if (!components_) {
      for (int r = 0; r < rows_; ++r) levels[r] = LevelDb(power[r], inverseReference_);
      return;
    }
    const double* frequency = ComponentFrequencies(c);
    for (int i = 0; i < input_.rows; ++i) {
      const int bin = Bin(frequency[i]);
      if (bin >= 0) levels[bin] = std::max(levels[bin], LevelDb(power[i], inverseReference_));
    }
  }

  // The level of row r in column c.
  double Level(int r, int c) const {
    if (!components_) return LevelDb(Power(c)[r], inverseReference_);
    std::vector<double> levels;
    Levels(c, levels);
    return levels[r];
  }

  // The frequency of row r in column c: the bin's strongest component, or
  // its centre when it has none.
  double Frequency(int r, int c) const {
    if (!components_) return input_.frequency[r];
    const double* power = Power(c);
    const double* frequencies = ComponentFrequencies(c);
    double frequency = BinCentre(r);
    double strongest = -1.0;
    for (int i = 0; i < input_.rows; ++i) {
      const double magnitude = std::abs(power[i]);
      if (Bin(frequencies[i]) == r && magnitude > strongest) {
        strongest = magnitude;
        frequency = frequencies[i];
      }
    }
    return frequency;
  }

  // The row whose frequency lies nearest to `frequency`.
  int NearestRow(double frequency) const {
    int best = 0;
    for (int r = 1; r < rows_; ++r)
      if (std::abs(RowFrequency(r) - frequency) < std::abs(RowFrequency(best) - frequency)) best = r;
    return best;
  }

 private:
  const double* Power(int c) const { return input_.power + static_cast<std::size_t>(c) * input_.powerStride; }
  const double* ComponentFrequencies(int c) const {
    return input_.frequency + static_cast<std::size_t>(c) * input_.frequencyStride;
  }
  double BinWidth() const { return (input_.freqMax - input_.freqMin) / rows_; }
  double BinCentre(int r) const { return input_.freqMin + (r + 0.5) * BinWidth(); }
  double RowFrequency(int r) const { return components_ ? BinCentre(r) : input_.frequency[r]; }
  // -1 outside FreqMin .. FreqMax (absent components included).
  int Bin(double frequency) const {
    const double position = (frequency - input_.freqMin) / BinWidth();
    if (!(position >= 0.0 && position <= rows_)) return -1;
    return std::min(static_cast<int>(position), rows_ - 1);
  }

  const RidgeInput& input_;
  bool components_;
  double inverseReference_;
  int rows_;
};

// For each (column, row, jump) the jump index taken in the previous column,
// four bits each (the band is at most 7, so at most 15 jumps), the jumps of
// one cell packed together.
class BackPointers {
 public:
  BackPointers(int columns, int rows, int jumps)
      : rows_(rows), bytesPerCell_((jumps + 1) / 2), bytes_(static_cast<std::size_t>(columns) * rows * bytesPerCell_) {}

  // Jump k's pointer in bits 4k .. 4k+3 of `packed`.
  void Set(int c, int r, std::uint64_t packed) {
    std::uint8_t* cell = &bytes_[Index(c, r)];
    for (int b = 0; b < bytesPerCell_; ++b) cell[b] = static_cast<std::uint8_t>(packed >> (8 * b));
  }
  int Get(int c, int r, int k) const { return (bytes_[Index(c, r) + k / 2] >> ((k & 1) * 4)) & 0xF; }

 private:
  std::size_t Index(int c, int r) const { return (static_cast<std::size_t>(c) * rows_ + r) * bytesPerCell_; }
  int rows_;
  int bytesPerCell_;
  std::vector<std::uint8_t> bytes_;
};

void Validate(const RidgeTrackSettings& settings) {
  if (!(std::isfinite(settings.jumpPenalty) && settings.jumpPenalty >= 0.0) ||
      !(std::isfinite(settings.bendPenalty) && settings.bendPenalty >= 0.0))
    throw VorentaError("The ridge penalties must be finite and not negative");
  if (settings.band < 0 || settings.band > kLargestRidgeBand)
    throw VorentaError("The ridge band must lie within 0 .. 7 rows");
}

}  // namespace

RidgeInput RidgeInputOf(const FTA& analysis, ResultLayout layout) {
  RidgeInput input;
  input.rows = analysis.Rows;
  input.columns = analysis.Columns;
  input.layout = layout;
  input.freqMin = analysis.FreqMin;
  input.freqMax = analysis.FreqMax;
  input.reference = LargestMagnitude(analysis);
  if (analysis.Columns == 0 || analysis.Rows == 0) return input;
  // The distance between two columns; a grid's frequency matrix holds one
  // column shared by all.
  auto stride = [&analysis](const TfMatrix& matrix) {
    return analysis.Columns > 1 ? static_cast<std::size_t>(matrix.Column(1) - matrix.Column(0)) : std::size_t{0};
  };
  input.power = analysis.PowerMatrix.Column(0);
  input.powerStride = stride(analysis.PowerMatrix);
  input.frequency = analysis.FrequencyMatrix.Column(0);
  input.frequencyStride = stride(analysis.FrequencyMatrix);
  return input;
}

RidgeTrack TrackRidge(const FTA& analysis, ResultLayout layout, const RidgeTrackSettings& settings,
                      std::optional<double> anchorFrequency) {
  return TrackRidge(RidgeInputOf(analysis, layout), settings, anchorFrequency);
}

RidgeTrack TrackRidge(const RidgeInput& input, const RidgeTrackSettings& settings,
                      std::optional<double> anchorFrequency) {
  Validate(settings);
  RidgeTrack track;
  const int columns = input.columns;
  const LevelGrid grid(input);
  const int rows = grid.Rows();
  if (columns == 0 || rows == 0) return track;
  const int band = settings.band;
  const int jumps = 2 * band + 1;  // jump d = k - band for index k
  const double bend = settings.bendPenalty;

  std::vector<double> levels;
  grid.Levels(0, levels);
  const int start = anchorFrequency
                        ? grid.NearestRow(*anchorFrequency)
                        : static_cast<int>(std::max_element(levels.begin(), levels.end()) - levels.begin());

  // score[k * rows + r]: the best sum of a path ending at row r of the
  // current column having jumped by k - band into it. Jump by jump, so that
  // the loops over the rows run on vectors.
  const std::size_t cells = static_cast<std::size_t>(rows) * jumps;
  std::vector<double> score(cells, kImpossible);
  score[static_cast<std::size_t>(band) * rows + start] = levels[start];
  std::vector<double> next(cells);
  // reach[k * rows + q]: the best score of row q of the previous column for
  // a next jump k, the bend penalty paid; from[]: its jump index.
  std::vector<double> reach(cells);
  // 64 bits like the scores, so that the selections run on vectors.
  std::vector<std::int64_t> from(cells);
  std::vector<std::uint64_t> packed(rows);
  BackPointers back(columns, rows, jumps);

  for (int c = 1; c < columns; ++c) {
    // max over k' of score[k'][q] - bend * |k - k'|: one pass each way,
    // without branches so that they run on vectors; a tie keeps the jump
    // itself.
    std::copy_n(score.begin(), rows, reach.begin());
    std::fill_n(from.begin(), rows, std::int64_t{0});
    for (int k = 1; k < jumps; ++k) {
      const double* s = &score[static_cast<std::size_t>(k) * rows];
      const double* left = &reach[static_cast<std::size_t>(k - 1) * rows];
      const std::int64_t* leftFrom = &from[static_cast<std::size_t>(k - 1) * rows];
      double* best = &reach[static_cast<std::size_t>(k) * rows];
      std::int64_t* arg = &from[static_cast<std::size_t>(k) * rows];
      for (int q = 0; q < rows; ++q) {
        const double carriedValue = left[q] - bend;
        const std::int64_t carried = -static_cast<std::int64_t>(carriedValue > s[q]);
        best[q] = std::max(s[q], carriedValue);
        arg[q] = (leftFrom[q] & carried) | (k & ~carried);
      }
    }
    for (int k = jumps - 2; k >= 0; --k) {
      const double* right = &reach[static_cast<std::size_t>(k + 1) * rows];
      const std::int64_t* rightFrom = &from[static_cast<std::size_t>(k + 1) * rows];
      double* best = &reach[static_cast<std::size_t>(k) * rows];
      std::int64_t* arg = &from[static_cast<std::size_t>(k) * rows];
      for (int q = 0; q < rows; ++q) {
        const double carriedValue = right[q] - bend;
        const std::int64_t carried = -static_cast<std::int64_t>(carriedValue > best[q]);
        best[q] = std::max(best[q], carriedValue);
        arg[q] = (rightFrom[q] & carried) | (arg[q] & ~carried);
      }
    }
    grid.Levels(c, levels);
    std::fill(packed.begin(), packed.end(), 0);
    for (int k = 0; k < jumps; ++k) {
      const int d = k - band;
      const double penalty = settings.jumpPenalty * std::abs(d);
      const double* best = &reach[static_cast<std::size_t>(k) * rows];
      const std::int64_t* arg = &from[static_cast<std::size_t>(k) * rows];
      double* target = &next[static_cast<std::size_t>(k) * rows];
      // Row r comes from row r - d, which must exist.
      const int first = std::clamp(d, 0, rows);
      const int end = std::max(first, std::min(rows, rows + d));
      std::fill(target, target + first, kImpossible);
      std::fill(target + end, target + rows, kImpossible);
      for (int r = first; r < end; ++r) {
        target[r] = best[r - d] + levels[r] - penalty;
        packed[r] |= static_cast<std::uint64_t>(arg[r - d]) << (4 * k);
      }
    }
    for (int r = 0; r < rows; ++r) back.Set(c, r, packed[r]);
    score.swap(next);
  }

  // The best end, then back through the pointers.
  const std::size_t end = std::max_element(score.begin(), score.end()) - score.begin();
  int k = static_cast<int>(end / rows);
  int r = static_cast<int>(end % rows);
  track.row.resize(columns);
  for (int c = columns - 1; c > 0; --c) {
    track.row[c] = r;
    const int previous = back.Get(c, r, k);
    r -= k - band;
    k = previous;
  }
  track.row[0] = r;
  track.frequency.resize(columns);
  track.level.resize(columns);
  for (int c = 0; c < columns; ++c) {
    track.level[c] = grid.Level(track.row[c], c);
    track.frequency[c] = grid.Frequency(track.row[c], c);
  }
  return track;
}

RidgeLine RidgeNodes(const RidgeTrack& track, int largestNodeCount) {
  RidgeLine line;
  const int columns = static_cast<int>(track.row.size());
  if (columns == 0) return line;
  std::vector<int> nodes{0};
  if (columns > 1) nodes.push_back(columns - 1);
  // The column farthest (in rows) from the polyline through the nodes.
  while (static_cast<int>(nodes.size()) < largestNodeCount) {
    double worst = 1.0;
    int worstColumn = -1;
    std::size_t insertAt = 0;
    for (std::size_t n = 0; n + 1 < nodes.size(); ++n) {
      const int a = nodes[n];
      const int b = nodes[n + 1];
      for (int c = a + 1; c < b; ++c) {
        const double onLine = track.row[a] + static_cast<double>(track.row[b] - track.row[a]) * (c - a) / (b - a);
        const double miss = std::abs(track.row[c] - onLine);
        if (miss > worst) {
          worst = miss;
          worstColumn = c;
          insertAt = n + 1;
        }
      }
    }
    if (worstColumn < 0) break;
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(insertAt), worstColumn);
  }
  for (int c : nodes) line.Add(c, track.frequency[c]);
  return line;
}

}  // namespace vorenta
