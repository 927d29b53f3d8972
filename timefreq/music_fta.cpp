/*
 * Computes, for each analysis window, a MUSIC pseudo-spectrum on kRows frequencies and stores it,
 * normalised, as one image column. ComputeWindow scales the window's samples and lets
 * TransformWindow replace them: the base class leaves them unchanged and the subclass forms the
 * lag product. It then runs SubspaceSpectrum and writes column offset / Step. The window and the
 * spectrum live in per-thread buffers that are reused from one window to the next.
 */
#include "timefreq/music_fta.h"

#include <complex>
#include <stdexcept>

#include "timefreq/thread_buffers.h"

namespace vorenta {
namespace {

// The window and its pseudo-spectrum, per thread.
struct MusicBuffers {
  std::vector<ComplexSample> window;
  std::vector<double> spectrum;
};

}  // namespace

MUSIC_FTA::MUSIC_FTA(int eigenDimension, int signalSpace)
    : GridFTA(kRows), EigenDimension(eigenDimension), SignalSpace(signalSpace) {}

void MUSIC_FTA::ComputeWindow(const AnalyticSignalClass& signal, int offset) {
  const int w = WindowSize;
  if (w == 0 || SignalSpace >= EigenDimension || SignalSpace < 0) return;
  // The buffers are per thread, so concurrent windows never share storage, and resizing keeps the
  // capacity of earlier calls.
  auto& [window, spectrum] = ThreadBuffers<MusicBuffers>();
  window.resize(w);
  const int first = WindowStart(signal, offset);
  const PowerOfTwoScaling scaling = WindowScaling(signal, offset);
  for (int j = 0; j < w; ++j) {
    const std::complex<double> x = scaling.Apply(SampleAt(signal, first + j));
    window[j] = {x.real(), x.imag()};
  }
  TransformWindow(window);
  spectrum.resize(kRows);
  int failure = 0;
  SubspaceSpectrum(SubspaceWeighting::kMusic, window.data(), w, EigenDimension, SignalSpace, kRows,
                   spectrum.data(), failure, Plan(), &ThreadBuffers<SpectrumWork>());
  // Any failure throws before anything is stored, so no column is ever written from a failed
  // decomposition.
  if (failure != subspace_failure::kNone) throw std::runtime_error("subspace decomposition failed");
  // For example, with Step 4, offset 300 lands in column 75.
  const int column = offset / Step;
  StoreNormalisedBins(column, spectrum.data(), 0.0, false);
}

WV_MUSIC_FTA::WV_MUSIC_FTA(int eigenDimension, int signalSpace) : MUSIC_FTA(eigenDimension, signalSpace) {
  FreqMax = 0.25;
  FreqMin = -0.25;
  frequencyScale_ = 0.5;
}

void WV_MUSIC_FTA::TransformWindow(std::vector<ComplexSample>& window) const {
  const int w = static_cast<int>(window.size());
  // For example, w = 5 pairs slot 0 with slot 4 and slot 1 with slot 3. Both ends are read into a
  // and b before either slot is overwritten.
  for (int j = 0; j < w / 2; ++j) {
    const std::complex<double> a(window[j].re, window[j].im);
    const std::complex<double> b(window[w - 1 - j].re, window[w - 1 - j].im);
    const std::complex<double> y = a * std::conj(b);
    window[j] = {y.real(), y.imag()};
    window[w - 1 - j] = {y.real(), -y.imag()};
  }
  if (w % 2 == 1) {
    const ComplexSample& middle = window[w / 2];
    window[w / 2] = {middle.re * middle.re + middle.im * middle.im, 0.0};
  }
}

}  // namespace vorenta
