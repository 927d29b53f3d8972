#pragma once
// The tile exchange of the FFT's square-digit reversal compiled for AVX2,
// four by four blocks. Call only when FftHasAvx2().

#include <cstddef>

namespace vorenta {

void SwapTransposedTileAvx2(double* reA, double* imA, double* reC, double* imC, const std::ptrdiff_t* tileOffset,
                            int tile, bool sameRest);

}  // namespace vorenta
