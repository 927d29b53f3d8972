#include "numeric/fft_passes.h"

#include "numeric/fft_pass_kernels.h"
#include "numeric/fft_passes_avx2.h"

namespace vorenta {
namespace {

bool HasAvx2() {
#if defined(__x86_64__)
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
#else
  return false;
#endif
}

}  // namespace

void FftPass(int radix, double* re, double* im, int n, int span) {
  if (HasAvx2()) {
    FftPassAvx2(radix, re, im, n, span);
  } else {
    PassWithLanes<Pair>(radix, PassRotations{radix, span, nullptr}, re, im, n, span);
  }
}

void FftPlannedPass(int radix, double* re, double* im, int n, int span, const double* twiddles) {
  if (HasAvx2()) {
    FftPlannedPassAvx2(radix, re, im, n, span, twiddles);
  } else {
    PassWithLanes<Pair>(radix, PassRotations{radix, span, twiddles}, re, im, n, span);
  }
}

void FftFillTwiddles(int radix, int span, double* twiddles) {
  const PassRotations rotations{radix, span, nullptr};
  for (int m = 0; 2 * m <= span; ++m) {
    const Rotation<double> w = rotations(m);
    twiddles[2 * m] = w.c;
    twiddles[2 * m + 1] = w.s;
  }
}

void FftLastPass(int radix, double* re, double* im, int n, double scale) {
  if (HasAvx2()) {
    FftLastPassAvx2(radix, re, im, n, scale);
  } else {
    LastPassWithLanes<Pair>(radix, re, im, n, scale);
  }
}

}  // namespace vorenta
