// The dense renderer drawing bands of rows on several threads must give the
// raster of the row-by-row reference rendering, byte for byte, whatever the
// number of bands: above all where two bands meet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "render_reference.h"
#include "tf_test_support.h"
#include "timefreq/image_fta.h"

namespace vorenta {
namespace {

struct BandCase {
  int rows, columns;      // matrix
  int width, height;      // raster
  double x1, y1, x2, y2;  // visible cell range
};

void PrintTo(const BandCase& c, std::ostream* out) {
  *out << c.rows << "x" << c.columns << " matrix into " << c.width << "x" << c.height << " pixels over (" << c.x1
       << ", " << c.y1 << ") .. (" << c.x2 << ", " << c.y2 << ")";
}

class RenderDenseBands : public ::testing::TestWithParam<BandCase> {};

TEST_P(RenderDenseBands, EveryThreadCountGivesTheReferenceRaster) {
  const BandCase& c = GetParam();
  testing::FixedFTA analysis(c.rows, c.columns);
  std::mt19937 generator(static_cast<unsigned>(c.rows * 131 + c.height));
  std::uniform_real_distribution<double> uniform(-0.1, 1.1);
  for (int j = 0; j < c.columns; ++j)
    for (int s = 0; s < c.rows; ++s) analysis.PowerMatrix(s, j) = uniform(generator);
  Scale map;
  map.SetWidth(c.width);
  map.SetHeight(c.height);
  map.SetRanges(c.x1, c.y1, c.x2, c.y2);
  const GreyMapping grey;
  const std::vector<std::uint8_t> expected = testing::ReferenceRender(analysis, map, grey);

  for (const int threads : {1, 2, 3, 7, 16}) {
    ImageFTA image;
    std::vector<int> reports;
    RenderDense(analysis, map, grey, image, [&reports](int permille) { reports.push_back(permille); }, threads);
    int mismatches = 0;
    for (int row = 0; row < c.height; ++row)
      for (int x = 0; x < c.width; ++x)
        if (image[row][x] != expected[static_cast<std::size_t>(row) * c.width + x] && ++mismatches <= 3)
          ADD_FAILURE() << threads << " threads, pixel (" << row << ", " << x << "): " << int{image[row][x]}
                        << " instead of " << int{expected[static_cast<std::size_t>(row) * c.width + x]};
    EXPECT_EQ(mismatches, 0) << threads << " threads";
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end())) << threads << " threads";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RenderDenseBands,
    ::testing::Values(
        // Taller than the matrix: every band join spans an interpolated gap.
        BandCase{13, 40, 120, 400, 0, 0, 39, 12},
        // Several matrix rows per pixel row: band starts move to a new pixel row.
        BandCase{700, 60, 80, 90, 0, 0, 59, 699},
        // Taller than two blocks of rows whose levels are computed together.
        BandCase{2600, 30, 40, 90, 0, 0, 29, 2599},
        // Zoomed in past both ends: rows off the raster at the band starts.
        BandCase{30, 30, 90, 170, -4.5, -6.25, 33.5, 37.75},
        // Upside down (the row range reversed).
        BandCase{25, 20, 60, 150, 0, 24, 19, 0},
        // Fewer matrix rows than threads, and a one-row raster.
        BandCase{3, 50, 70, 90, 0, 0, 49, 2}, BandCase{40, 50, 70, 1, 0, 0, 49, 39}));

TEST(RenderPointsBands, EveryThreadCountGivesTheOneThreadRaster) {
  // Many components per column, signed values, and more matrix columns than
  // pixel columns, so that positive and negative cells meet on one pixel and
  // their order decides it.
  constexpr int kRows = 9, kColumns = 500;
  testing::FixedFTA analysis(kRows, kColumns);
  std::mt19937 generator(11);
  std::uniform_real_distribution<double> value(-1.0, 1.0), frequency(-0.5, 0.5);
  for (int j = 0; j < kColumns; ++j)
    for (int i = 0; i < kRows; ++i) {
      analysis.PowerMatrix(i, j) = value(generator);
      analysis.FrequencyMatrix(i, j) = std::round(frequency(generator) * 8) / 8;
    }
  Scale cellMap;
  cellMap.SetWidth(90);
  cellMap.SetHeight(40);
  cellMap.SetRanges(-3, 0, kColumns + 2, kRows - 1);
  Scale tfMap;
  tfMap.SetWidth(90);
  tfMap.SetHeight(40);
  tfMap.SetRanges(-3, -0.5, kColumns + 2, 0.5);
  const GreyMapping grey{0.8, -0.6, 0, 10};
  ImageFTA expected;
  RenderPoints(analysis, cellMap, tfMap, grey, expected, {}, 1);
  for (const int threads : {2, 3, 8}) {
    ImageFTA image;
    RenderPoints(analysis, cellMap, tfMap, grey, image, {}, threads);
    for (int row = 0; row < expected.Height(); ++row)
      ASSERT_TRUE(std::equal(image[row], image[row] + image.Width(), expected[row])) << threads << ", row " << row;
  }
}

}  // namespace
}  // namespace vorenta
