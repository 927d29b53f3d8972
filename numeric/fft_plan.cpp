/*
 * FftPlan factorises n once and lists the passes, each with its span and its offset into one
 * shared table buffer. It also keeps the final radix and the scale 1/sqrt(n). PlannedFft runs the
 * planned passes, then the scaled last pass, then restores natural order. A refusal found at
 * construction is stored and reported again on each run.
 */
#include "numeric/fft_plan.h"

#include <cmath>

#include "numeric/failure.h"
#include "numeric/fft_passes.h"
#include "numeric/fft_permutation.h"

namespace vorenta {
namespace {

constexpr char kKernelName[] = "PlannedFft";

}  // namespace

// The pass sequence and the scale as ComplexFft derives them for every call.
FftPlan::FftPlan(int n, int& failure) : n_(n) {
  if (n < 2) {
    refusal_ = kFftLengthTooShort;
    failure = ReportFailure(failure, refusal_, kKernelName);
    return;
  }
  FftFactorise(n, kFftLargestPrime, kFftLargestPowerOfTwo, factors_, failure);
  refusal_ = failure;
  if (failure != 0) return;

  // Leaves last on the final nonzero entry of passes; that radix goes to FftLastPass with span 1.
  int last = 0;
  while (factors_.passes[last + 1] != 0) ++last;
  // Each radix divides span down; n = 12 with passes 4, 3 gives one planned pass, radix 4 at span
  // 3 and offset 0, and a last pass of radix 3.
  int span = n;
  int tableSize = 0;
  for (int j = 0; j < last; ++j) {
    const int radix = factors_.passes[j];
    // Radix 1 entries add no pass and leave span unchanged.
    if (radix == 1) continue;
    span /= radix;
    passes_.push_back({radix, span, tableSize});
    tableSize += FftPassTableSize(radix, span);
  }
  tables_.resize(static_cast<std::size_t>(tableSize));
  for (const Pass& pass : passes_) FftFillPassTable(pass.radix, pass.span, tables_.data() + pass.tableOffset);
  lastRadix_ = factors_.passes[last];
  // The scale is applied only in the last pass; n = 16 gives 0.25.
  scale_ = 1.0 / std::sqrt(static_cast<double>(n));
}

void PlannedFft(const FftPlan& plan, double* re, double* im, int& failure) {
  if (plan.refusal_ != 0) {
    failure = ReportFailure(failure, plan.refusal_, kKernelName);
    return;
  }
  for (const FftPlan::Pass& pass : plan.passes_) {
    FftPlannedPass(pass.radix, re, im, plan.n_, pass.span, plan.tables_.data() + pass.tableOffset);
  }
  FftLastPass(plan.lastRadix_, re, im, plan.n_, plan.scale_);
  FftRestoreNaturalOrder(re, im, plan.n_, plan.factors_);
  // A successful run resets failure to 0.
  failure = 0;
}

void ComplexFft(const FftPlan* plan, double* re, double* im, int n, int& failure) {
  // A null plan or one built for another length falls back to the unplanned transform.
  if (plan != nullptr && plan->Length() == n) {
    PlannedFft(*plan, re, im, failure);
  } else {
    ComplexFft(re, im, n, failure);
  }
}

}  // namespace vorenta
