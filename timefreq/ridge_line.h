#pragma once
// The ridge line the user draws on the time-frequency image to follow one
// component's instantaneous frequency: nodes ordered by column. Node 0 is the
// line's anchor: it is created at column 0, stays first, moves only to the
// column the caller gives for the image's left edge, and always stands at
// column 0 for the frequency track. Every other node stays between its
// neighbours.
//
// Units: a node's `position` is an image column (one per window, i.e. one per
// sample of the selection with the step of 1 the tab uses), its `value` a
// normalised frequency (cycles per sample). The caller maps pixels to these
// values; this class never sees a pixel.

#include <vector>

#include "core/chart_axes.h"

namespace vorenta {

// What Node() reads for an index outside the line, in both fields.
inline constexpr double kNoNodeCoordinate = -123.0;

class RidgeLine {
 public:
  int Count() const { return static_cast<int>(nodes_.size()); }
  bool Empty() const { return nodes_.empty(); }
  const std::vector<CoordTF>& Nodes() const { return nodes_; }
  // Node i; an index outside the line reads kNoNodeCoordinate in both fields.
  CoordTF Node(int i) const;
  // The column node i stands at for the frequency track: 0 for node 0.
  double TrackColumn(int i) const;

  // The index a node added at `column` would take: after every node whose
  // column is at most `column`. 0 on an empty line (the anchor). -1 when
  // `column` lies left of every node: nothing is added there.
  int InsertionIndex(double column) const;
  // Adds a node as a click does: on an empty line the anchor at column 0
  // (whatever `column` says), otherwise at InsertionIndex(column). Returns
  // the new node's index, or -1 when nothing was added (left of every node,
  // or a value that is not finite).
  int Add(double column, double frequency);

  // The columns node i may take, both ends included: node 0 from 0 to the
  // next node's column; any other from the previous node's column to the
  // next one's (the last node: no upper end, +infinity). A node may meet a
  // neighbour's column but never pass it.
  struct ColumnLimits {
    double lowest;
    double highest;
  };
  ColumnLimits MoveLimits(int i) const;
  // Moves node i to `frequency` and to `column` limited to MoveLimits(i)
  // (for node 0 the caller passes the column of the image's left edge).
  // Returns false, changing nothing, for an index outside the line or a
  // value that is not finite.
  bool Move(int i, double column, double frequency);

  // Removes node i. The anchor (node 0) cannot be removed: false, as for an
  // index outside the line.
  bool Delete(int i);
  void Clear() { nodes_.clear(); }

 private:
  std::vector<CoordTF> nodes_;
};

}  // namespace vorenta
