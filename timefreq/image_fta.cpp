#include "timefreq/image_fta.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "core/error.h"
#include "timefreq/thread_count.h"
#include "timefreq/worker_pool.h"

namespace vorenta {
namespace {

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

std::uint8_t Truncate(double v) { return static_cast<std::uint8_t>(static_cast<int>(v)); }

double CellOrZero(const TfMatrix& matrix, const FTA& analysis, int row, int column) {
  if (row < 0 || row >= analysis.Rows || column < 0 || column >= analysis.Columns) return 0.0;
  return matrix(row, column);
}

// trunc toward zero saturated to the int range, NaN giving 0 (TruncToInt,
// inline for the per-cell grey levels).
inline int TruncSaturated(double v) {
  if (v != v) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// The grey mapping with its coefficients computed once.
class GreyScale {
 public:
  explicit GreyScale(const GreyMapping& grey)
      : amax_(grey.Amax),
        amin_(grey.Amin),
        a_(-255.0 / (grey.Amax - grey.Amin)),
        b_(-grey.Amax * a_),
        brightness_(grey.Brightness),
        contrast_(grey.Contrast * 0.1),
        decibels_(grey.Decibels),
        inverseReference_(1.0 / grey.Reference) {}

  std::uint8_t Level(double v) const {
    if (decibels_) v = 10.0 * std::log10(std::abs(v) * inverseReference_);
    v = std::max(std::min(v, amax_), amin_);
    const int d = TruncSaturated(a_ * v + b_ + brightness_);
    return static_cast<std::uint8_t>(Clamp(TruncSaturated(contrast_ * d), 0, 255));
  }

 private:
  double amax_, amin_, a_, b_;
  int brightness_;
  double contrast_;
  bool decibels_;
  double inverseReference_;
};

int ProgressPermille(double done, const Scale& map) {
  const int span = TruncToInt(map.YMax() - map.YMin() + 1);
  return span > 0 ? TruncToInt(done * 1000 / span) : 0;
}

}  // namespace

void ImageFTA::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  bytes_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  width_ = width;
  height_ = height;
}

void ImageFTA::Fill(std::uint8_t value) { std::fill(bytes_.begin(), bytes_.end(), value); }

GreyMapping GreyMapping::InDecibels(double rangeDb, double largest) {
  GreyMapping grey;
  grey.Amax = 0.0;
  grey.Amin = -rangeDb;
  grey.Decibels = true;
  grey.Reference = largest;
  return grey;
}

void GreyMapping::Validate() const {
  if (!std::isfinite(Amax) || !std::isfinite(Amin)) throw VorentaError("Invalid floating point operation");
  if (Amax == Amin) throw VorentaError("Floating point division by zero");
  if (Decibels && !(std::isfinite(Reference) && Reference > 0.0)) throw VorentaError("Invalid floating point operation");
}

double LargestMagnitude(double valueMin, double valueMax) {
  const double largest = std::max(std::abs(valueMax), std::abs(valueMin));
  return std::isfinite(largest) && largest > 0.0 ? largest : 1.0;
}

double LargestMagnitude(const FTA& analysis) {
  return analysis.Columns > 0 ? LargestMagnitude(analysis.ValueMin, analysis.ValueMax) : 1.0;
}

std::uint8_t GreyMapping::Level(double v) const { return GreyScale(*this).Level(v); }

namespace {

// Consecutive visible matrix columns that land on one pixel column x of the
// raster; `first` is the first of them and `count` how many.
struct PixelRun {
  int x;
  int first;
  int count;
};

// The grey levels of one block of matrix rows, per row and pixel run: the
// level of the run's first cell and the darkest level of the others. The
// matrix is read column by column, a long contiguous stretch of each, not
// row by row with a stride of a whole column: the large matrices are read
// at the speed of memory.
class RunLevels {
 public:
  RunLevels(const FTA& analysis, const std::vector<PixelRun>& runs, const GreyScale& grey)
      : analysis_(analysis), runs_(runs), grey_(grey) {}

  // Fills the levels of rows firstRow .. firstRow + rowCount - 1 (each in
  // 0 .. Rows; row Rows and columns outside the matrix read as 0).
  void Compute(int firstRow, int rowCount) {
    firstRow_ = firstRow;
    const std::size_t cells = static_cast<std::size_t>(rowCount) * runs_.size();
    firstLevels_.resize(cells);
    restLevels_.resize(cells);
    largest_.resize(rowCount);
    smallest_.resize(rowCount);
    hasNan_.resize(rowCount);
    for (std::size_t run = 0; run < runs_.size(); ++run) {
      const PixelRun& pixelRun = runs_[run];
      const double* first = ColumnCells(pixelRun.first, rowCount);
      for (int b = 0; b < rowCount; ++b) firstLevels_[b * runs_.size() + run] = grey_.Level(first[b]);
      if (pixelRun.count == 1) continue;
      // The level is monotonic in the value, so the darkest of a run is the
      // level of its largest or of its smallest value; NaN is kept apart.
      std::fill(largest_.begin(), largest_.end(), -std::numeric_limits<double>::infinity());
      std::fill(smallest_.begin(), smallest_.end(), std::numeric_limits<double>::infinity());
      std::fill(hasNan_.begin(), hasNan_.end(), 0.0);
      double* largest = largest_.data();
      double* smallest = smallest_.data();
      double* hasNan = hasNan_.data();
      for (int j = pixelRun.first + 1; j < pixelRun.first + pixelRun.count; ++j) {
        const double* column = ColumnCells(j, rowCount);
        // Without branches, so that it runs on vectors. NaN loses every
        // comparison and is flagged apart.
        for (int b = 0; b < rowCount; ++b) {
          const double v = column[b];
          largest[b] = v > largest[b] ? v : largest[b];
          smallest[b] = v < smallest[b] ? v : smallest[b];
          hasNan[b] = v != v ? 1.0 : hasNan[b];
        }
      }
      for (int b = 0; b < rowCount; ++b) {
        std::uint8_t level = std::min(grey_.Level(largest[b]), grey_.Level(smallest[b]));
        if (hasNan[b] != 0.0) level = std::min(level, RestLevelWithNan(pixelRun, b));
        restLevels_[b * runs_.size() + run] = level;
      }
    }
  }

  std::uint8_t First(int row, std::size_t run) const { return firstLevels_[Index(row, run)]; }
  std::uint8_t Rest(int row, std::size_t run) const { return restLevels_[Index(row, run)]; }

 private:
  std::size_t Index(int row, std::size_t run) const {
    return static_cast<std::size_t>(row - firstRow_) * runs_.size() + run;
  }

  // The cells (firstRow + b, column), b = 0 .. rowCount-1, 0 outside the
  // matrix: straight from the matrix where they all lie inside it.
  const double* ColumnCells(int column, int rowCount) {
    const int inside = column >= 0 && column < analysis_.Columns
                           ? std::max(0, std::min(rowCount, analysis_.Rows - firstRow_))
                           : 0;
    const double* cells = inside > 0 ? analysis_.PowerMatrix.Column(column) + firstRow_ : nullptr;
    if (inside == rowCount) return cells;
    zeroPadded_.resize(rowCount);
    if (inside > 0) std::copy(cells, cells + inside, zeroPadded_.begin());
    std::fill(zeroPadded_.begin() + inside, zeroPadded_.end(), 0.0);
    return zeroPadded_.data();
  }

  // The darkest level of the run's cells after its first, one by one.
  std::uint8_t RestLevelWithNan(const PixelRun& run, int b) const {
    std::uint8_t level = 255;
    for (int j = run.first + 1; j < run.first + run.count; ++j)
      level = std::min(level, grey_.Level(CellOrZero(analysis_.PowerMatrix, analysis_, firstRow_ + b, j)));
    return level;
  }

  const FTA& analysis_;
  const std::vector<PixelRun>& runs_;
  const GreyScale& grey_;
  int firstRow_ = 0;
  std::vector<std::uint8_t> firstLevels_, restLevels_;
  std::vector<double> largest_, smallest_, zeroPadded_;
  std::vector<double> hasNan_;  // 1 where a NaN was met
};

// Matrix rows whose levels are computed together: 8 KB of every column per
// block, long enough for the memory to stream.
constexpr int kRowBlock = 1024;

// What the bands of the dense renderer share.
struct DenseRaster {
  const FTA& analysis;
  const Scale& cellMap;
  const std::vector<PixelRun>& runs;
  const GreyScale& grey;
  int width;
  int height;

  bool InRaster(int pixelRow) const { return pixelRow >= 0 && pixelRow < height; }
};

// Draws matrix row s, whose levels `levels` holds, at pixel row p: each
// cell at its pixel, the grey interpolated along the row and, when the
// previous drawn row's pixel row r differs from p, down the columns and
// through the interior between the two. `at(row, x)` is the pixel.
template <class At>
void DrawRow(const DenseRaster& d, const RunLevels& levels, At& at, int s, int p, int r) {
  // Column interpolation at x between the pixel row p and the previous one r.
  auto interpolateColumn = [&at](int from, int to, int x) {
    const double below = at(to, x);
    const double here = at(from, x);
    // Row `from` itself would come out as `here` exactly.
    for (int i = from + 1; i < to; ++i)
      at(i, x) = Truncate(below * (i - from) / (to - from) + here * (to - i) / (to - from));
  };
  const std::vector<PixelRun>& runs = d.runs;
  int o = Clamp(d.cellMap.Column(d.cellMap.XMin()), 0, d.width - 1);
  for (std::size_t run = 0; run < runs.size(); ++run) {
    const int x = runs[run].x;
    at(p, x) = std::min(at(p, x), levels.First(s, run));
    if (o != x) {
      const double left = at(p, o);
      const double right = at(p, x);
      // Pixel x itself would come out as `right` exactly.
      for (int i = x - 1; i > o; --i) at(p, i) = Truncate(left * (i - x) / (o - x) + right * (o - i) / (o - x));
    }
    if (r != p) interpolateColumn(p, r, x);
    if (o != x && r != p) {
      for (int k = x - 1; k > o; --k) {
        for (int i = p + 1; i < r; ++i) {
          at(i, k) = Truncate(0.5 * (at(i, o) * static_cast<double>(k - x) / (o - x) +
                                     at(i, x) * static_cast<double>(o - k) / (o - x) +
                                     at(r, k) * static_cast<double>(i - p) / (r - p) +
                                     at(p, k) * static_cast<double>(r - i) / (r - p)));
        }
      }
    }
    if (runs[run].count > 1) {
      const std::uint8_t rest = levels.Rest(s, run);
      if (rest < at(p, x)) {
        at(p, x) = rest;
        if (r != p) interpolateColumn(p, r, x);
      }
    }
    o = x;
  }
}

// Matrix rows begin .. end-1 (all within 0 .. Rows) drawn in order straight
// into the raster. r is the pixel row of the last drawn row before them; the
// first row drawn here interpolates back to it unless r is kNoRow. A row
// whose pixel lies outside the raster is not drawn and never becomes the
// row that the next one interpolates from.
constexpr int kNoRow = INT_MIN;

void DrawRows(const DenseRaster& d, ImageFTA& image, int begin, int end, int r) {
  RunLevels levels(d.analysis, d.runs, d.grey);
  auto at = [&image](int row, int x) -> std::uint8_t& { return image[row][x]; };
  for (int s = begin, blockEnd = begin; s < end; ++s) {
    if (s >= blockEnd) {
      const int count = std::min(kRowBlock, d.analysis.Rows + 1 - s);
      levels.Compute(s, count);
      blockEnd = s + count;
    }
    const int p = d.cellMap.Row(s);
    if (!d.InRaster(p)) continue;
    DrawRow(d, levels, at, s, p, r == kNoRow ? p : r);
    r = p;
  }
}

// The band starts: about `bands` equal parts of begin .. end-1, each start
// moved on to an index whose pixel (row or column, `pixelOf`) differs from
// the previous index's, so that no pixel is drawn by two bands.
template <class PixelOf>
std::vector<int> BandStarts(PixelOf pixelOf, int begin, int end, int bands) {
  std::vector<int> starts{begin};
  const long long length = end - begin;
  for (int k = 1; k < bands; ++k) {
    int start = std::max(starts.back() + 1, static_cast<int>(begin + length * k / bands));
    while (start < end && pixelOf(start) == pixelOf(start - 1)) ++start;
    if (start >= end) break;
    starts.push_back(start);
  }
  return starts;
}

int BandEnd(const std::vector<int>& starts, int band, int end) {
  return band + 1 < static_cast<int>(starts.size()) ? starts[band + 1] : end;
}

// draw(band) for every band, on a thread each when there are several;
// finished(band) on the calling thread, in band order, as they finish.
template <class Draw, class Finished>
void DrawBands(int bands, Draw draw, Finished finished) {
  if (bands == 1) {
    draw(0);
    finished(0);
    return;
  }
  WorkerPool pool(bands, 0, bands, draw);
  for (int band = 0; band < bands; ++band) {
    pool.WaitUntilDone(band + 1);
    finished(band);
  }
}

// The interpolation from the first drawn row of a band (start .. end-1)
// back to the pixel row r of the last drawn row before it, which the band,
// drawn without knowing r, left out. Its pixel row is redrawn in a scratch
// row from white, as it was when that row came up in order, so the later
// rows on the same pixel row keep what they drew in the raster.
void DrawBandJoin(const DenseRaster& d, ImageFTA& image, int start, int end, int r) {
  int s = start;
  while (s < end && !d.InRaster(d.cellMap.Row(s))) ++s;
  if (s == end) return;
  const int p = d.cellMap.Row(s);
  std::vector<std::uint8_t> scratch(d.width, 255);
  auto at = [&image, &scratch, p](int row, int x) -> std::uint8_t& {
    return row == p ? scratch[x] : image[row][x];
  };
  RunLevels levels(d.analysis, d.runs, d.grey);
  levels.Compute(s, 1);
  DrawRow(d, levels, at, s, p, r);
}

}  // namespace

void RenderDense(const FTA& analysis, const Scale& cellMap, const GreyMapping& grey, ImageFTA& image,
                 const RenderProgress& progress, int threads) {
  grey.Validate();
  const int width = cellMap.Width();
  const int height = cellMap.Height();
  image.Resize(width, height);
  image.Fill(255);
  if (analysis.Columns == 0) return;

  // The visible matrix columns j = trunc(xmin) .. xmax grouped by the pixel
  // column they land on; columns off the raster are dropped. Within a run
  // only the first cell moves the previous-column pixel o and interpolates
  // towards it: the later ones find o = x, so they only darken (p, x) and
  // redo the column interpolation at x.
  std::vector<PixelRun> runs;
  for (int j = TruncToInt(cellMap.XMin()), index = 0; j <= cellMap.XMax(); ++j, ++index) {
    const int x = cellMap.Column(j);
    if (x < 0 || x >= width) continue;
    if (!runs.empty() && runs.back().x == x && runs.back().first + runs.back().count == j)
      ++runs.back().count;
    else
      runs.push_back({x, j, 1});
  }
  const GreyScale greyScale(grey);
  const DenseRaster raster{analysis, cellMap, runs, greyScale, width, height};

  // The matrix rows s = trunc(ymin) .. ymax that exist (row Rows reads as 0).
  const double yMin = cellMap.YMin();
  const int begin = std::max(TruncToInt(yMin), 0);
  int end = begin;
  while (end <= analysis.Rows && end <= cellMap.YMax()) ++end;
  if (end == begin) return;

  // Bands of matrix rows drawn at once on several threads, then the joins
  // between them; the raster is the one drawing the rows in order gives.
  const int initialRow = Clamp(cellMap.Row(yMin), 0, height - 1);
  const std::vector<int> starts =
      BandStarts([&cellMap](int row) { return cellMap.Row(row); }, begin, end, ResolveThreadCount(threads));
  const int bands = static_cast<int>(starts.size());
  DrawBands(
      bands,
      [&](int band) {
        DrawRows(raster, image, starts[band], BandEnd(starts, band, end), band == 0 ? initialRow : kNoRow);
      },
      [&](int band) {
        if (progress) progress(ProgressPermille(BandEnd(starts, band, end) - 1 - yMin, cellMap));
      });
  int lastDrawnRow = initialRow;
  for (int band = 0; band < bands; ++band) {
    if (band > 0) DrawBandJoin(raster, image, starts[band], BandEnd(starts, band, end), lastDrawnRow);
    for (int s = starts[band]; s < BandEnd(starts, band, end); ++s)
      if (raster.InRaster(cellMap.Row(s))) lastDrawnRow = cellMap.Row(s);
  }
}

void RenderPoints(const FTA& analysis, const Scale& cellMap, const Scale& tfMap, const GreyMapping& grey,
                  ImageFTA& image, const RenderProgress& progress, int threads) {
  grey.Validate();
  const int width = tfMap.Width();
  const int height = tfMap.Height();
  image.Resize(width, height);
  double background = 0.0;
  if (!grey.Decibels) {
    if (grey.Amax < background) background = grey.Amax;
    if (background < grey.Amin) background = grey.Amin;
  }
  const GreyScale greyScale(grey);
  image.Fill(greyScale.Level(background));
  if (analysis.Columns == 0) return;

  // Bands of matrix columns whose pixel columns differ, so each pixel sees
  // its cells in the same order (row by row, then column) on any thread.
  const int begin = TruncToInt(cellMap.XMin());
  int end = begin;
  while (end <= cellMap.XMax()) ++end;
  if (end == begin) return;
  auto drawColumns = [&](int first, int last) {
    for (int i = 0; i <= analysis.Rows; ++i) {
      for (int j = first; j < last; ++j) {
        const int x = tfMap.Column(j);
        const int y = tfMap.Row(CellOrZero(analysis.FrequencyMatrix, analysis, i, j));
        if (x < 0 || x >= width || y < 0 || y >= height) continue;
        const double value = CellOrZero(analysis.PowerMatrix, analysis, i, j);
        const std::uint8_t g = greyScale.Level(value);
        std::uint8_t& pixel = image[y][x];
        if (grey.Decibels) {
          if (value != 0 && g < pixel) pixel = g;
          continue;
        }
        const double v = std::max(std::min(value, grey.Amax), grey.Amin);
        if ((v > 0 && g < pixel) || (v < 0 && g > pixel)) pixel = g;
      }
    }
  };
  const std::vector<int> starts = BandStarts([&tfMap](int j) { return tfMap.Column(j); }, begin, end,
                                             ResolveThreadCount(threads));
  DrawBands(static_cast<int>(starts.size()), [&](int band) { drawColumns(starts[band], BandEnd(starts, band, end)); },
            [&](int band) {
              if (progress) progress(static_cast<int>(1000LL * (BandEnd(starts, band, end) - begin) / (end - begin)));
            });
}

}  // namespace vorenta
