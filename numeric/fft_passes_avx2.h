#pragma once
// FftPass, FftPlannedPass, FftLastPass and the lane powers of FftFillPassTable
// compiled for AVX2 with FMA, four lanes per vector. Call only when the
// processor has both (FftPass checks).

namespace vorenta {

void FftPassAvx2(int radix, double* re, double* im, int n, int span);
void FftPlannedPassAvx2(int radix, double* re, double* im, int n, int span, const double* table);
void FftLastPassAvx2(int radix, double* re, double* im, int n, double scale);
void FftFillPlannedPowersAvx2(int radix, int span, double* powers);

}  // namespace vorenta
