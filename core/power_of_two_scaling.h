#pragma once
// The estimators hold absolute thresholds meant for data of order one (pivot
// floors, zero tests, 1e-20-style guards) and form squares and products that
// underflow for very small data and overflow for very large ones. Data far
// from order one are therefore multiplied by a power of two before an
// estimate, which is exact in floating point (the scaled data carry no new
// rounding), and amplitudes and models are scaled back afterwards. Data of
// ordinary size are left exactly as they are.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>

#include "core/signal_store.h"

namespace vorenta {

class PowerOfTwoScaling {
 public:
  // Data whose largest modulus lies in [kLowestUnscaled, kHighestUnscaled)
  // are not scaled.
  static constexpr double kLowestUnscaled = 0x1p-8;
  static constexpr double kHighestUnscaled = 0x1p8;

  // No scaling.
  PowerOfTwoScaling() = default;

  // The scaling of data whose largest modulus is `largestModulus`: none when
  // it lies in [2^-8, 2^8), is 0 or is not finite (such data keep their
  // failures); otherwise 2^k with 2^k * largestModulus in [1, 2).
  static PowerOfTwoScaling ForLargestModulus(double largestModulus);

  // The scaling of `count` samples read(0) .. read(count - 1), each a
  // std::complex<double>. A cheap pass over the largest real or imaginary
  // part settles most data; only data near or beyond the limits take the
  // moduli themselves.
  template <typename Read>
  static PowerOfTwoScaling ForSamples(std::int64_t count, Read&& read);

  // The power k of the factor 2^k; 0 when nothing is scaled.
  int Exponent() const { return exponent_; }
  bool Scales() const { return exponent_ != 0; }

  // v * 2^k and v / 2^k: exact unless the result leaves the range of normal
  // doubles (an overflow then raises the floating-point flag, as any
  // arithmetic would).
  double Apply(double v) const { return exponent_ == 0 ? v : std::ldexp(v, exponent_); }
  double Undo(double v) const { return exponent_ == 0 ? v : std::ldexp(v, -exponent_); }
  template <typename T>
  std::complex<T> Apply(const std::complex<T>& v) const {
    return exponent_ == 0 ? v : std::complex<T>(std::ldexp(v.real(), exponent_), std::ldexp(v.imag(), exponent_));
  }
  ComplexSample Apply(const ComplexSample& v) const { return {Apply(v.re), Apply(v.im)}; }
  ComplexSample Undo(const ComplexSample& v) const { return {Undo(v.re), Undo(v.im)}; }

 private:
  explicit PowerOfTwoScaling(int exponent) : exponent_(exponent) {}
  int exponent_ = 0;
};

template <typename Read>
PowerOfTwoScaling PowerOfTwoScaling::ForSamples(std::int64_t count, Read&& read) {
  double largestPart = 0;
  for (std::int64_t n = 0; n < count; ++n) {
    const std::complex<double> v = read(n);
    largestPart = std::max(largestPart, std::max(std::fabs(v.real()), std::fabs(v.imag())));
  }
  // The largest modulus lies between largestPart and sqrt(2) * largestPart.
  if (largestPart >= kLowestUnscaled && largestPart * std::numbers::sqrt2 < kHighestUnscaled) return {};
  if (!(largestPart > 0) || !std::isfinite(largestPart)) return {};
  double largest = 0;
  for (std::int64_t n = 0; n < count; ++n) {
    const std::complex<double> v = read(n);
    largest = std::max(largest, std::hypot(v.real(), v.imag()));
  }
  return ForLargestModulus(largest);
}

}  // namespace vorenta
