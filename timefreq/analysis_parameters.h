#pragma once
// The parameters of a fresh time-frequency run, read from the tab's fields
// and clamped per method; the clamped values are what the fields show
// afterwards.

#include <array>
#include <string_view>

namespace vorenta {

// The estimators in the order of the tab's method list.
enum class TfMethod { kFourier, kWignerVille, kSymplex, kPronyModified, kArBurg, kArCovar, kMusic, kWvMusic, kWvs };

// The method list's captions, in list order.
inline constexpr std::array<std::string_view, 9> kTfMethodNames = {
    "Fourier", "Wigner-Ville", "Symplex", "Prony Modified ", "AR Burg", "AR Covar", "MUSIC", "WV_MUSIC", "WVS"};

// The method at position `index` of the list; std::out_of_range outside
// 0 .. 8.
TfMethod TfMethodAt(int index);
// The list caption of `method`.
std::string_view TfMethodName(TfMethod method);

// The smallest moving window. A window of one sample normalises every
// column to the same value, which leaves the image no range between its
// clip levels.
inline constexpr int kSmallestMovingWindow = 2;
inline constexpr char kMovingWindowTooSmallMessage[] = "Размер скользящего окна должен быть не меньше 2 отсчетов";
// Throws VorentaError(kMovingWindowTooSmallMessage) for a window below
// kSmallestMovingWindow (a field that holds no number reads as 0).
void CheckMovingWindow(int windowSize);

// The integer fields of the tab, as read (text that is not a number reads
// as 0 before it gets here).
struct AnalysisFields {
  int exponents = 2;     // "Number of exponents" / AR order / eigenvector dimension
  int windowSize = 100;  // "Moving Window size:"
  int fftSize = 2000;    // "FFT Size:"
  int signalSpace = 1;   // "Dimension of the signal space:"
  int iterations = 1;    // "Number of iterations:"
};

struct AnalysisParameters {
  TfMethod method = TfMethod::kFourier;
  // The fields after the clamps: what the tab shows.
  AnalysisFields shown;
  int windowSize = 100;
  int fftSize = 2000;         // grid methods: >= windowSize, a length the FFT accepts
  int exponents = 2;          // sinusoid fits: components per window
  int storedExponents = 1;    // "Prony Modified ": exponents / 2
  int order = 2;              // AR order
  int iterations = 1;         // sinusoid fits
  int eigenDimension = 2;     // MUSIC: >= 2, <= windowSize / 2 where possible
  int signalSpace = 1;        // MUSIC: signal-space dimension
  int frequencyRows = 10000;  // MUSIC rows
};

// Applies the clamps of `method` to `fields`:
//   every method: FFT size raised to the window size (and to the next length
//     the FFT accepts);
//   "Prony Modified ": exponents <= 2W/3, stored as exponents / 2;
//   "AR Burg": order < W (W - 1 at most); "AR Covar": order <= 2W/3;
//   "MUSIC", "WV_MUSIC": eigenvector dimension min(a, W/2), then at least 2.
//   "Symplex", "WVS": exponents limited to 0 .. 2000 (the component table)
//     and to two thirds of the samples the fit sees: 2W/3 for "Symplex",
//     2(W/2)/3 for "WVS" (which fits the W/2 lag products);
//     a window beyond the 10000-point start spectrum (W > 10000 for
//     "Symplex", W > 10001 for "WVS") throws VorentaError.
// A window below kSmallestMovingWindow is refused by CheckMovingWindow.
AnalysisParameters ReadAnalysisParameters(TfMethod method, const AnalysisFields& fields);

}  // namespace vorenta
