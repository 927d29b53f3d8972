/*
 * Sends each pass, planned pass and last pass to the AVX2 build when FftHasAvx2 reports it, and
 * otherwise to the two-lane Pair build of the shared kernels. FftFillPassTable writes a pass
 * table: cos/sin pairs of the rotations, zero padding, then the lane powers.
 */
#include "numeric/fft_passes.h"

#include "numeric/fft_cpu.h"
#include "numeric/fft_pass_kernels.h"
#include "numeric/fft_passes_avx2.h"

namespace vorenta {

void FftPass(int radix, double* re, double* im, int n, int span) {
  if (FftHasAvx2()) {
    FftPassAvx2(radix, re, im, n, span);
  } else {
    // A null powers pointer means the kernel forms the rotation powers itself.
    PassWithLanes<Pair>(radix, PassRotations{radix, span, nullptr}, nullptr, re, im, n, span);
  }
}

void FftPlannedPass(int radix, double* re, double* im, int n, int span, const double* table) {
  if (FftHasAvx2()) {
    FftPlannedPassAvx2(radix, re, im, n, span, table);
  } else {
    PassWithLanes<Pair>(radix, PassRotations{radix, span, table}, PlannedPowers(radix, span, table), re, im, n, span);
  }
}

int FftPassTableSize(int radix, int span) { return PlannedPowersOffset(span) + PlannedPowersSize(radix, span); }

void FftFillPassTable(int radix, int span, double* table) {
  const PassRotations rotations{radix, span, nullptr};
  // Only m up to span/2 is stored, one cos/sin pair each; span 6 gives m = 0..3, 8 doubles.
  for (int m = 0; 2 * m <= span; ++m) {
    const Rotation<double> w = rotations(m);
    table[2 * m] = w.c;
    table[2 * m + 1] = w.s;
  }
  // Zeroes the gap between the last pair and the powers block.
  for (int j = 2 * (span / 2 + 1); j < PlannedPowersOffset(span); ++j) table[j] = 0.0;
  if (PlannedPowersSize(radix, span) == 0) return;
  double* powers = table + PlannedPowersOffset(span);
  // The powers layout depends on the lane width, so the fill must take the same branch as the
  // planned pass that reads it.
  if (FftHasAvx2()) {
    FftFillPlannedPowersAvx2(radix, span, powers);
  } else {
    FillPlannedPowers<Pair>(radix, span, powers);
  }
}

void FftLastPass(int radix, double* re, double* im, int n, double scale) {
  if (FftHasAvx2()) {
    FftLastPassAvx2(radix, re, im, n, scale);
  } else {
    LastPassWithLanes<Pair>(radix, re, im, n, scale);
  }
}

}  // namespace vorenta
