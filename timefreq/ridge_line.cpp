/*
 * Keeps the ridge line's nodes sorted by column. Add inserts with upper_bound, so a node on an
 * existing column goes after it. Move clamps a node between its neighbours' columns, and Delete
 * refuses node 0.
 */
#include "timefreq/ridge_line.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorenta {

CoordTF RidgeLine::Node(int i) const {
  if (i < 0 || i >= Count()) return {kNoNodeCoordinate, kNoNodeCoordinate};
  return nodes_[static_cast<std::size_t>(i)];
}

// Node 0's stored column may change after Move, but the track always places it at 0.
double RidgeLine::TrackColumn(int i) const { return i == 0 ? 0.0 : Node(i).position; }

int RidgeLine::InsertionIndex(double column) const {
  if (nodes_.empty()) return 0;
  // For example, with nodes at 0, 10 and 20 and a column of 10, the first node beyond it is at
  // index 2, so the new node follows the one at 10.
  const auto after = std::upper_bound(nodes_.begin(), nodes_.end(), column,
                                      [](double c, const CoordTF& node) { return c < node.position; });
  return after == nodes_.begin() ? -1 : static_cast<int>(after - nodes_.begin());
}

int RidgeLine::Add(double column, double frequency) {
  if (!std::isfinite(frequency)) return -1;
  if (nodes_.empty()) {
    nodes_.push_back({frequency, 0.0});
    return 0;
  }
  const int index = std::isfinite(column) ? InsertionIndex(column) : -1;
  if (index < 0) return -1;
  nodes_.insert(nodes_.begin() + index, {frequency, column});
  return index;
}

RidgeLine::ColumnLimits RidgeLine::MoveLimits(int i) const {
  const double lowest = i == 0 ? 0.0 : Node(i - 1).position;
  const double highest = i + 1 < Count() ? Node(i + 1).position : std::numeric_limits<double>::infinity();
  // Taking the max keeps lowest <= highest, which std::clamp requires.
  return {lowest, std::max(lowest, highest)};
}

bool RidgeLine::Move(int i, double column, double frequency) {
  if (i < 0 || i >= Count() || !std::isfinite(column) || !std::isfinite(frequency)) return false;
  const ColumnLimits limits = MoveLimits(i);
  nodes_[static_cast<std::size_t>(i)] = {frequency, std::clamp(column, limits.lowest, limits.highest)};
  return true;
}

bool RidgeLine::Delete(int i) {
  if (i <= 0 || i >= Count()) return false;
  nodes_.erase(nodes_.begin() + i);
  return true;
}

}  // namespace vorenta
