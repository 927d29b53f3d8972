#pragma once
// The phase measurement along the ridge line: the line (and, while it is
// edited, the pointer as a prospective node) gives a frequency track over
// the columns, its trapezoidal integral a phase track, and the selected
// signal is fitted with the harmonic model along that phase. The meter owns
// the model the strips draw in red and keeps its sample-length work arrays
// from one measurement to the next: the refit on every pointer move only
// reallocates them when the track grows beyond its longest so far.

#include <complex>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/signal_store.h"
#include "timefreq/harmonic_fit.h"
#include "timefreq/ridge_line.h"

namespace vorenta {

// The pointer as a prospective node, in image units (column, normalised
// frequency).
struct ProspectiveNode {
  double column = 0.0;
  double frequency = 0.0;
  // The node being dragged, which the pointer replaces (RidgeLine::Move);
  // -1: the pointer is a node added where a click would add it
  // (RidgeLine::Add).
  int draggedNode = -1;
};

class PhaseMeter {
 public:
  // Rebuilds the model. The track is that of `line` after the pointer's edit
  // (so the model under the pointer is the one its click or release gives),
  // over columns 0 .. TrackLength - 1; column n stands for sample
  // selectionStart + n of `signal`. Only columns inside the selection are
  // fitted: the model ends with the selection. An empty line does nothing
  // and returns nothing (the previous model stays).
  std::optional<HarmonicFitResult> Measure(const RidgeLine& line, const std::optional<ProspectiveNode>& pointer,
                                           const AnalyticSignalClass& signal, std::int32_t selectionStart,
                                           std::int32_t selectionEnd, const HarmonicFitSettings& settings);
  // The same on the process-wide SignalStore and selection.
  std::optional<HarmonicFitResult> Measure(const RidgeLine& line, const std::optional<ProspectiveNode>& pointer,
                                           const HarmonicFitSettings& settings);

  // The model: Model()[n] belongs to sample ModelStart() + n. Empty when
  // there is none.
  std::span<const std::complex<double>> Model() const { return {model_.data(), modelLength_}; }
  std::int32_t ModelStart() const { return modelStart_; }
  // Drops the model (the line was deleted); the work arrays are kept.
  void Release() { modelLength_ = 0; }

 private:
  std::vector<std::complex<double>> samples_;
  std::vector<std::complex<double>> model_;
  std::vector<double> frequency_;
  std::vector<double> phase_;
  std::size_t modelLength_ = 0;
  std::int32_t modelStart_ = 0;
};

}  // namespace vorenta
