#pragma once
// One length's factorisation and twiddle values for ComplexFft, kept for many
// transforms of that length. The planned transform gives ComplexFft's output
// bit for bit (the twiddles and their powers are the values ComplexFft's own
// code computes, the passes the same kernels) without computing them again
// for every transform.

#include <cstddef>
#include <new>
#include <vector>

#include "numeric/fft.h"

namespace vorenta {

// Memory on 64-byte boundaries: the planned passes read whole vectors from
// their tables.
template <class T>
struct CacheLineAllocator {
  using value_type = T;
  static constexpr std::align_val_t kAlignment{64};

  CacheLineAllocator() = default;
  template <class U>
  explicit CacheLineAllocator(const CacheLineAllocator<U>&) {}

  T* allocate(std::size_t count) { return static_cast<T*>(::operator new(count * sizeof(T), kAlignment)); }
  void deallocate(T* memory, std::size_t) { ::operator delete(memory, kAlignment); }
  bool operator==(const CacheLineAllocator&) const = default;
};

class FftPlan {
 public:
  // The plan of ComplexFft for length n. failure: ComplexFft's code for n
  // (0, or 1, 2, 3); the plan of a refused length transforms nothing.
  FftPlan(int n, int& failure);

  int Length() const { return n_; }

 private:
  friend void PlannedFft(const FftPlan& plan, double* re, double* im, int& failure);

  struct Pass {
    int radix;
    int span;
    int tableOffset;  // into tables_
  };

  int n_;
  int refusal_ = 0;  // ComplexFft's failure code for n_
  FftFactors factors_{};
  std::vector<Pass> passes_;  // all but the last, without the skipped radix-1 entries
  int lastRadix_ = 0;
  double scale_ = 0.0;
  std::vector<double, CacheLineAllocator<double>> tables_;  // one FftFillPassTable table per pass
};

// ComplexFft(re, im, plan.Length(), failure), bit for bit, failure codes
// included. Reads the plan only, so threads may share one; no heap use.
void PlannedFft(const FftPlan& plan, double* re, double* im, int& failure);

// PlannedFft with `plan` when one of length n is given, ComplexFft
// otherwise: for functions that may or may not be handed a plan.
void ComplexFft(const FftPlan* plan, double* re, double* im, int n, int& failure);

}  // namespace vorenta
