#include "core/power_of_two_scaling.h"

namespace vorenta {

PowerOfTwoScaling PowerOfTwoScaling::ForLargestModulus(double largestModulus) {
  if (!(largestModulus > 0) || !std::isfinite(largestModulus)) return {};
  if (largestModulus >= kLowestUnscaled && largestModulus < kHighestUnscaled) return {};
  // ilogb is exact, also for subnormal moduli, whose factor 2^k exceeds the
  // double range: the factor is applied by ldexp, never formed.
  return PowerOfTwoScaling(-std::ilogb(largestModulus));
}

}  // namespace vorenta
