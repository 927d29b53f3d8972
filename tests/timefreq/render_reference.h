#pragma once
// A straightforward cell-by-cell dense rendering that visits the matrix row
// by row: the oracle of the dense renderer's tests.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/scale.h"
#include "timefreq/image_fta.h"

namespace vorenta::testing {

// Every matrix row s from trunc(ymin) to ymax (skipping s < 0 and s > Rows),
// every column j from trunc(xmin) to xmax: darken the cell's pixel, then
// interpolate along the row back to the previous column pixel o, along the
// column down to the previous row pixel r, and the interior as the mean of
// both.
inline std::vector<std::uint8_t> ReferenceRender(const FTA& analysis, const Scale& map, const GreyMapping& grey) {
  const int width = map.Width();
  const int height = map.Height();
  std::vector<std::uint8_t> image(static_cast<std::size_t>(width) * height, 255);
  if (analysis.Columns == 0) return image;
  auto B = [&](int row, int x) -> std::uint8_t& { return image[static_cast<std::size_t>(row) * width + x]; };
  auto V = [&](int row, int x) { return static_cast<double>(B(row, x)); };  // "/" divides reals
  auto cell = [&](int s, int j) {
    if (s < 0 || s >= analysis.Rows || j < 0 || j >= analysis.Columns) return 0.0;
    return analysis.PowerMatrix(s, j);
  };
  auto trunc8 = [](double v) { return static_cast<std::uint8_t>(static_cast<int>(v)); };
  int r = std::clamp(map.Row(map.YMin()), 0, height - 1);
  for (int s = TruncToInt(map.YMin()); s <= map.YMax(); ++s) {
    if (s < 0 || s > analysis.Rows) continue;
    const int p = map.Row(s);
    int o = std::clamp(map.Column(map.XMin()), 0, width - 1);
    bool stopped = false;
    for (int j = TruncToInt(map.XMin()); j <= map.XMax(); ++j) {
      const int x = map.Column(j);
      if (x < 0 || x >= width) continue;
      if (p < 0 || p >= height) {
        stopped = true;
        break;
      }
      B(p, x) = std::min(B(p, x), grey.Level(cell(s, j)));
      for (int i = x; i > o; --i) B(p, i) = trunc8(V(p, o) * (i - x) / (o - x) + V(p, x) * (o - i) / (o - x));
      for (int i = p; i < r; ++i) B(i, x) = trunc8(V(r, x) * (i - p) / (r - p) + V(p, x) * (r - i) / (r - p));
      for (int k = x - 1; k > o; --k)
        for (int i = p + 1; i < r; ++i)
          B(i, k) = trunc8(0.5 * (V(i, o) * (k - x) / (o - x) + V(i, x) * (o - k) / (o - x) +
                                  V(r, k) * (i - p) / (r - p) + V(p, k) * (r - i) / (r - p)));
      o = x;
    }
    if (!stopped && p >= 0 && p < height) r = p;
  }
  return image;
}

}  // namespace vorenta::testing
