#pragma once
// The ridge line in the pixels of the image's frequency mapping (TfMap: x in
// columns, y in normalised frequency): where a node is drawn, which node the
// pointer picks, and the strip of pixel columns the pointer is confined to
// while a node is dragged.

#include "core/scale.h"
#include "timefreq/ridge_line.h"

namespace vorenta {

// A node is picked when the pointer lies within this squared distance (in
// pixels squared, exclusive) of the node's pixel.
inline constexpr int kNodePickDistanceSquared = 20;

// The pixel of node i in `tfMap`.
PixelPoint NodePixel(const RidgeLine& line, int i, const Scale& tfMap);

// The node whose pixel lies within the pick distance of (x, y), the nearest
// one when several do (the first of equally near ones); -1 when none does.
int NodeNear(const RidgeLine& line, const Scale& tfMap, int x, int y);

// The pixel columns (both ends included) the pointer may take while node i is
// dragged: from the previous node's x + 1 to the next node's x - 1, the last
// node up to the image's right edge, the anchor (node 0) only the left edge,
// so that it moves only vertically. Kept inside the image; when the
// neighbours leave no free column, the band collapses onto the node's own
// column, limited to the image.
struct PixelBand {
  int left;
  int right;
};
PixelBand DragBand(const RidgeLine& line, int i, const Scale& tfMap);

}  // namespace vorenta
