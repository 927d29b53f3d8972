#include "timefreq/ridge_line_pixels.h"

#include <algorithm>
#include <cstdint>

namespace vorenta {

PixelPoint NodePixel(const RidgeLine& line, int i, const Scale& tfMap) {
  const CoordTF node = line.Node(i);
  return {tfMap.Column(node.position), tfMap.Row(node.value)};
}

int NodeNear(const RidgeLine& line, const Scale& tfMap, int x, int y) {
  int nearest = -1;
  std::int64_t nearestDistance = kNodePickDistanceSquared;
  for (int i = 0; i < line.Count(); ++i) {
    const PixelPoint p = NodePixel(line, i, tfMap);
    // 64 bits: far-off nodes map to saturated pixels.
    const std::int64_t dx = static_cast<std::int64_t>(p.column) - x;
    const std::int64_t dy = static_cast<std::int64_t>(p.row) - y;
    const std::int64_t distance = dx * dx + dy * dy;
    if (distance < nearestDistance) {
      nearest = i;
      nearestDistance = distance;
    }
  }
  return nearest;
}

PixelBand DragBand(const RidgeLine& line, int i, const Scale& tfMap) {
  const int rightEdge = tfMap.Width() - 1;
  if (i <= 0) return {0, 0};
  // Limited to one pixel beyond either edge first: far-off nodes map to
  // saturated pixels, which must not overflow in the +1 and -1 below.
  const auto column = [&](int node) { return std::clamp(NodePixel(line, node, tfMap).column, -1, rightEdge + 1); };
  const int left = column(i - 1) + 1;
  const int right = i + 1 < line.Count() ? column(i + 1) - 1 : rightEdge;
  if (left > right || right < 0 || left > rightEdge) {
    const int own = std::clamp(column(i), 0, rightEdge);
    return {own, own};
  }
  return {std::max(left, 0), std::min(right, rightEdge)};
  return {left, right};
}

}  // namespace vorenta
