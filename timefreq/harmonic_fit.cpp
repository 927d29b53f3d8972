#include "timefreq/harmonic_fit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "numeric/solve_by_minimising.h"

namespace vorenta {
namespace {

constexpr int kLargestUnknowns = 2 * (kLargestModeCount + 1);

// Plain re/im arithmetic: std::complex's operator* checks for NaN and
// infinity on every product, which the inner loops cannot afford.
struct Rotation {
  double re;
  double im;
};

// The sums of one pass over the samples, divided by their count:
// power[d] = mean of exp(i*d*psi_n), d = 0 .. K, and
// projection[h] = mean of x_n * exp(-i*h*psi_n), h = 0 .. K.
struct NormalSums {
  std::array<Rotation, kLargestModeCount + 1> power{};
  std::array<Rotation, kLargestModeCount + 1> projection{};
};

double LargestComponent(std::span<const std::complex<double>> samples) {
  double largest = 0.0;
  for (const std::complex<double>& x : samples) largest = std::max({largest, std::fabs(x.real()), std::fabs(x.imag())});
  return largest;
}

// One pass: the sums of the normal equations over the scaled samples, and
// exp(i*psi_n) left in rotations[n] for the model pass.
NormalSums SumAlongTrack(std::span<const std::complex<double>> samples, double scale, std::span<const double> phase,
                         int modes, std::span<std::complex<double>> rotations) {
  NormalSums sums;
  for (std::size_t n = 0; n < samples.size(); ++n) {
    const double xRe = samples[n].real() / scale;
    const double xIm = samples[n].imag() / scale;
    const Rotation z{std::cos(phase[n]), std::sin(phase[n])};
    rotations[n] = {z.re, z.im};
    Rotation p{1.0, 0.0};  // exp(i*h*psi_n)
    for (int h = 0; h <= modes; ++h) {
      sums.power[h].re += p.re;
      sums.power[h].im += p.im;
      sums.projection[h].re += xRe * p.re + xIm * p.im;
      sums.projection[h].im += xIm * p.re - xRe * p.im;
      p = {p.re * z.re - p.im * z.im, p.re * z.im + p.im * z.re};
    }
  }
  const double count = static_cast<double>(samples.size());
  for (int h = 0; h <= modes; ++h) {
    sums.power[h].re /= count;
    sums.power[h].im /= count;
    sums.projection[h].re /= count;
    sums.projection[h].im /= count;
  }
  return sums;
}

// Solves the real normal equations of order 2B (B = K + 1):
//   A[i][j] = Sc(i-j), A[i][B+j] = Ss(i-j), A[B+i][j] = Ss(i-j),
//   A[B+i][B+j] = -Sc(i-j), r[i] = Re P_i, r[B+i] = -Im P_i,
// with Sc(d) + i*Ss(d) = power[d] (Sc even, Ss odd in d) and P = projection.
// Means rather than sums: the same solution, with entries that do not grow
// with the number of samples.
void SolveNormalEquations(const NormalSums& sums, int modes, std::array<std::complex<double>, kLargestModeCount + 1>& c) {
  const int b = modes + 1;
  const int order = 2 * b;
  std::array<double, kLargestUnknowns * kLargestUnknowns> a{};
  std::array<double, kLargestUnknowns> r{};
  std::array<double, kLargestUnknowns> s{};
  for (int i = 0; i < b; ++i) {
    for (int j = 0; j < b; ++j) {
      const int d = i - j;
      const double sc = sums.power[std::abs(d)].re;
      const double ss = d >= 0 ? sums.power[d].im : -sums.power[-d].im;
      a[i * order + j] = sc;
      a[i * order + b + j] = ss;
      a[(b + i) * order + j] = ss;
      a[(b + i) * order + b + j] = -sc;
    }
    r[i] = sums.projection[i].re;
    r[b + i] = -sums.projection[i].im;
  }
  SolveByMinimising(order, order, a.data(), r.data(), s.data());
  for (int h = 0; h < b; ++h) c[h] = {s[h], s[b + h]};
}

}  // namespace

std::complex<double> ToModulus(std::complex<double> value, double modulus) {
  // The direction comes from the value divided by its larger component, so
  // that a tiny value cannot overflow the ratio modulus / |value|.
  if (!std::isfinite(value.real()) || !std::isfinite(value.imag())) return {};
  const double larger = std::max(std::fabs(value.real()), std::fabs(value.imag()));
  if (larger == 0.0) return {};
  const double uRe = value.real() / larger;
  const double uIm = value.imag() / larger;
  const double factor = modulus / std::sqrt(uRe * uRe + uIm * uIm);
  return {uRe * factor, uIm * factor};
}

int ClampModeCount(int modes) { return std::clamp(modes, 1, kLargestModeCount); }

double WrapPhase(double angle) {
  if (!std::isfinite(angle)) return 0.0;
  return std::remainder(angle, 2 * std::numbers::pi);
}

HarmonicFitResult FitHarmonics(std::span<const std::complex<double>> samples, std::span<const double> phase,
                               const HarmonicFitSettings& settings, std::span<std::complex<double>> model) {
  HarmonicFitResult result;
  result.modes = ClampModeCount(settings.modes);
  result.phase = WrapPhase(settings.initialPhase);
  const std::size_t count = samples.size();
  // Dividing by the largest component keeps every sum, square and product
  // below overflow whatever the signal's size.
  const double scale = LargestComponent(samples);
  if (scale == 0.0) {
    std::fill(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(count), std::complex<double>{});
    result.signalIsZero = true;
    return result;
  }
  const int modes = result.modes;
  std::array<std::complex<double>, kLargestModeCount + 1> c{};
  SolveNormalEquations(SumAlongTrack(samples, scale, phase, modes, model), modes, c);
  if (settings.autoPhase) {
    result.phase = WrapPhase(std::arg(c[1]));
  } else {
    c[1] = std::polar(std::abs(c[1]), result.phase);
  }

  double error = 0.0;
  double power = 0.0;
  for (std::size_t n = 0; n < count; ++n) {
    const double zRe = model[n].real();
    const double zIm = model[n].imag();
    double mRe = c[modes].real();
    double mIm = c[modes].imag();
    for (int h = modes - 1; h >= 0; --h) {  // Horner in exp(i*psi_n)
      const double re = mRe * zRe - mIm * zIm + c[h].real();
      mIm = mRe * zIm + mIm * zRe + c[h].imag();
      mRe = re;
    }
    const double xRe = samples[n].real() / scale;
    const double xIm = samples[n].imag() / scale;
    const double modulus = std::sqrt(xRe * xRe + xIm * xIm);
    const std::complex<double> y = ToModulus({mRe, mIm}, modulus);
    const double yRe = y.real();
    const double yIm = y.imag();
    error += (xRe - yRe) * (xRe - yRe) + (xIm - yIm) * (xIm - yIm);
    power += modulus * modulus;
    model[n] = {yRe * scale, yIm * scale};
  }
  result.relativeError = error / power;
  for (int h = 0; h <= modes; ++h) result.coefficients[h] = c[h] * scale;
  return result;
}

}  // namespace vorenta
