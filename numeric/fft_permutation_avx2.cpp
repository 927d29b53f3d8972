// The tile exchange once more, for processors with AVX2. The standard headers
// come first so that only this file's own functions get the wider
// instruction set.
#include "numeric/fft_permutation_avx2.h"

#if defined(__x86_64__)
#include <cstddef>
#include <cstring>
#include <utility>

#pragma GCC target("avx2")

#include "numeric/fft_tile_swap.h"

namespace vorenta {
namespace {

using Quad = double __attribute__((vector_size(4 * sizeof(double))));

}  // namespace

void SwapTransposedTileAvx2(double* reA, double* imA, double* reC, double* imC, const std::ptrdiff_t* tileOffset,
                            int tile, bool sameRest) {
  SwapTransposedTileWithLanes<Quad>(reA, imA, reC, imC, tileOffset, tile, sameRest);
}

}  // namespace vorenta
#endif
