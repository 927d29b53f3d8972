// The dense renderer against a straightforward cell-by-cell rendering that
// visits the matrix row by row, on random matrices and rasters wider and
// narrower than the matrix: the bytes must agree exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "render_reference.h"
#include "tf_test_support.h"
#include "timefreq/image_fta.h"
#include "tests/case_names.h"

namespace vorenta {
namespace {

using testing::FixedFTA;
using testing::ReferenceRender;

struct RenderCase {
  int rows, columns;            // matrix
  int width, height;            // raster
  double x1, y1, x2, y2;        // visible cell range
  GreyMapping grey;
  bool withNan;                 // one NaN cell (drawn black by the grey mapping)
};

void PrintTo(const RenderCase& c, std::ostream* out) {
  *out << c.rows << "x" << c.columns << " matrix into " << c.width << "x" << c.height << " pixels over (" << c.x1
       << ", " << c.y1 << ") .. (" << c.x2 << ", " << c.y2 << ") grey " << c.grey.Amax << " " << c.grey.Amin << " "
       << c.grey.Brightness << " " << c.grey.Contrast << (c.withNan ? " with a NaN" : "");
}

class RenderDenseAgainstReference : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RenderDenseAgainstReference, BytesAgree) {
  const RenderCase& c = GetParam();
  FixedFTA analysis(c.rows, c.columns);
  std::mt19937 generator(static_cast<unsigned>(c.rows * 7919 + c.columns * 31 + c.width));
  std::uniform_real_distribution<double> uniform(-0.2, 1.2);  // some cells beyond both clip levels
  for (int j = 0; j < c.columns; ++j)
    for (int s = 0; s < c.rows; ++s) analysis.PowerMatrix(s, j) = uniform(generator);
  if (c.withNan) analysis.PowerMatrix(c.rows / 2, c.columns / 2) = std::numeric_limits<double>::quiet_NaN();
  Scale map;
  map.SetWidth(c.width);
  map.SetHeight(c.height);
  map.SetRanges(c.x1, c.y1, c.x2, c.y2);

  ImageFTA image;
  RenderDense(analysis, map, c.grey, image);
  const std::vector<std::uint8_t> expected = ReferenceRender(analysis, map, c.grey);
  ASSERT_EQ(image.Width(), c.width);
  ASSERT_EQ(image.Height(), c.height);
  int mismatches = 0;
  for (int row = 0; row < c.height; ++row)
    for (int x = 0; x < c.width; ++x)
      if (image[row][x] != expected[static_cast<std::size_t>(row) * c.width + x] && ++mismatches <= 5)
        ADD_FAILURE() << "pixel (" << row << ", " << x << "): " << int{image[row][x]} << " instead of "
                      << int{expected[static_cast<std::size_t>(row) * c.width + x]};
  EXPECT_EQ(mismatches, 0);
}

const GreyMapping kDefault{};
const GreyMapping kShifted{0.9, 0.1, 40, 14};
const GreyMapping kInverted{0.2, 0.8, 0, 10};  // Amax below Amin
const GreyMapping kNegativeContrast{1.0, 0.0, -30, -8};

INSTANTIATE_TEST_SUITE_P(
    Shapes, RenderDenseAgainstReference,
    ::testing::Values(
        // Narrower and lower than the matrix: many cells per pixel both ways.
        RenderCase{300, 2000, 160, 90, 0, 0, 1999, 299, kDefault, false},
        RenderCase{300, 2000, 160, 90, 0, 0, 1999, 299, kShifted, true},
        RenderCase{300, 2000, 160, 90, 0, 0, 1999, 299, kNegativeContrast, true},
        // Wider and taller: interpolated rows, columns and interiors.
        RenderCase{7, 11, 300, 200, 0, 0, 10, 6, kDefault, false},
        RenderCase{7, 11, 300, 200, 0, 0, 10, 6, kInverted, false},
        // Wider than the matrix but lower, and the other way round.
        RenderCase{500, 13, 400, 60, 0, 0, 12, 499, kShifted, false},
        RenderCase{9, 700, 50, 333, 0, 0, 699, 8, kDefault, true},
        // Zoomed in, zoomed out past the matrix (cells outside read 0), and
        // fractional ends.
        RenderCase{64, 64, 257, 129, 10.5, 20.25, 30.75, 40.5, kDefault, false},
        RenderCase{40, 80, 120, 100, -25, -7, 110, 52, kShifted, false},
        RenderCase{130, 90, 77, 66, -3.5, -2.5, 95.5, 135.5, kNegativeContrast, false},
        // One column or one row of the matrix and one-pixel rasters.
        RenderCase{50, 1, 30, 40, 0, 0, 0, 49, kDefault, false},
        RenderCase{1, 50, 30, 40, 0, 0, 49, 0, kDefault, false},
        RenderCase{20, 30, 1, 1, 0, 0, 29, 19, kDefault, false}),
                         test::PrintedCaseName{});

}  // namespace
}  // namespace vorenta
