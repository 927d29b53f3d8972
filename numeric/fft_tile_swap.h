#pragma once
// The tile exchange of the FFT's square-digit reversal, written once over a
// vector type of W doubles (W x W blocks transposed in registers). Included
// by one source file per instruction set, with internal linkage, like the
// pass kernels.

#include <cstddef>
#include <cstring>
#include <utility>

namespace vorenta {
namespace {

template <class Vec>
constexpr int kTileLanes = sizeof(Vec) / sizeof(double);

template <class Vec>
Vec LoadRow(const double* source) {
  Vec value;
  std::memcpy(&value, source, sizeof value);
  return value;
}

template <class Vec>
void StoreRow(double* target, Vec value) {
  std::memcpy(target, &value, sizeof value);
}

// rows[i][j] <-> rows[j][i].
template <class Vec>
void Transpose(Vec* rows) {
  if constexpr (kTileLanes<Vec> == 2) {
    const Vec first = __builtin_shufflevector(rows[0], rows[1], 0, 2);
    rows[1] = __builtin_shufflevector(rows[0], rows[1], 1, 3);
    rows[0] = first;
  } else {
    static_assert(kTileLanes<Vec> == 4);
    const Vec even01 = __builtin_shufflevector(rows[0], rows[1], 0, 4, 2, 6);
    const Vec odd01 = __builtin_shufflevector(rows[0], rows[1], 1, 5, 3, 7);
    const Vec even23 = __builtin_shufflevector(rows[2], rows[3], 0, 4, 2, 6);
    const Vec odd23 = __builtin_shufflevector(rows[2], rows[3], 1, 5, 3, 7);
    rows[0] = __builtin_shufflevector(even01, even23, 0, 1, 4, 5);
    rows[1] = __builtin_shufflevector(odd01, odd23, 0, 1, 4, 5);
    rows[2] = __builtin_shufflevector(even01, even23, 2, 3, 6, 7);
    rows[3] = __builtin_shufflevector(odd01, odd23, 2, 3, 6, 7);
  }
}

// Exchanges the W x W block with rows a + aRows[i] with the transpose of the
// block with rows c + cRows[i]: a[aRows[i] + j] <-> c[cRows[j] + i]. With the
// same block on both sides it transposes that block in place. Inlined, so
// that the row offsets stay in registers.
template <class Vec>
[[gnu::always_inline]] inline void SwapTransposedBlock(double* a, const std::ptrdiff_t* aRows, double* c,
                                                       const std::ptrdiff_t* cRows) {
  constexpr int lanes = kTileLanes<Vec>;
  Vec rowsA[lanes], rowsC[lanes];
  for (int i = 0; i < lanes; ++i) {
    rowsA[i] = LoadRow<Vec>(a + aRows[i]);
    rowsC[i] = LoadRow<Vec>(c + cRows[i]);
  }
  Transpose(rowsA);
  Transpose(rowsC);
  for (int i = 0; i < lanes; ++i) {
    StoreRow(a + aRows[i], rowsC[i]);
    StoreRow(c + cRows[i], rowsA[i]);
  }
}

// Swaps element (u, v) of the tile at (reA, imA), offset tileOffset[u] + v,
// with element (v, u) of the tile at (reC, imC), for every u, v < tile; when
// both tiles are one (sameRest), only for v > u. Blocks of W rows and W
// columns go together; the rows and columns beyond the last full block go
// one element at a time.
template <class Vec>
void SwapTransposedTileWithLanes(double* reA, double* imA, double* reC, double* imC, const std::ptrdiff_t* tileOffset,
                                 int tile, bool sameRest) {
  constexpr int lanes = kTileLanes<Vec>;
  const int covered = tile / lanes * lanes;
  for (int u = 0; u < covered; u += lanes) {
    for (int v = sameRest ? u : 0; v < covered; v += lanes) {
      SwapTransposedBlock<Vec>(reA + v, tileOffset + u, reC + u, tileOffset + v);
      SwapTransposedBlock<Vec>(imA + v, tileOffset + u, imC + u, tileOffset + v);
    }
  }
  const auto swapAt = [&](std::ptrdiff_t a, std::ptrdiff_t c) {
    std::swap(reA[a], reC[c]);
    std::swap(imA[a], imC[c]);
  };
  for (int v = covered; v < tile; ++v) {
    for (int u = 0; u < (sameRest ? v : tile); ++u) swapAt(tileOffset[u] + v, tileOffset[v] + u);
  }
  if (sameRest) return;
  for (int u = covered; u < tile; ++u) {
    for (int v = 0; v < covered; ++v) swapAt(tileOffset[u] + v, tileOffset[v] + u);
  }
}

}  // namespace
}  // namespace vorenta
