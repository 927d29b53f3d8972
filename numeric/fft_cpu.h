#pragma once
// Whether this processor runs the FFT's AVX2-with-FMA builds of its kernels.

namespace vorenta {

inline bool FftHasAvx2() {
#if defined(__x86_64__)
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
#else
  return false;
#endif
}

}  // namespace vorenta
