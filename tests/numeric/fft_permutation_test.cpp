// The final reordering against the digit-reversal rule it implements, with
// the radices found by plain trial division: every element must land at the
// frequency index its position stands for.
#include "numeric/fft_permutation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "numeric/fft.h"
#include "numeric/fft_cpu.h"
#include "numeric/fft_permutation_avx2.h"
#include "numeric/fft_tile_swap.h"
#include "tests/case_names.h"

namespace vorenta {
namespace {

// The unmerged radices in pass order: each prime of multiplicity m gives
// m/2 squares, listed decreasing before and increasing after the odd-power
// primes (increasing). Empty when n has a prime above 19.
std::vector<int> PassOrderRadices(int n) {
  std::vector<int> squares, squareFree;
  for (int prime = 2; prime <= kFftLargestPrime; ++prime) {
    int multiplicity = 0;
    while (n % prime == 0) {
      n /= prime;
      ++multiplicity;
    }
    squares.insert(squares.end(), multiplicity / 2, prime);
    if (multiplicity % 2 == 1) squareFree.push_back(prime);
  }
  if (n != 1) return {};
  std::vector<int> radices(squares.rbegin(), squares.rend());
  radices.insert(radices.end(), squareFree.begin(), squareFree.end());
  radices.insert(radices.end(), squares.begin(), squares.end());
  return radices;
}

// The frequency held at `position`: its digits d_1 .. d_L in the radices
// f_1 .. f_L, most significant first, read back least significant first:
// d_1 + f_1*(d_2 + f_2*(... + f_{L-1}*d_L)).
int FrequencyAt(int position, const std::vector<int>& radices) {
  int frequency = 0;
  for (auto radix = radices.rbegin(); radix != radices.rend(); ++radix) {
    frequency = position % *radix + *radix * frequency;
    position /= *radix;
  }
  return frequency;
}

void ExpectEveryElementAtItsFrequency(int n) {
  SCOPED_TRACE(::testing::Message() << "n = " << n);
  const std::vector<int> radices = PassOrderRadices(n);
  ASSERT_FALSE(radices.empty());
  FftFactors factors;
  int failure = 0;
  FftFactorise(n, kFftLargestPrime, kFftLargestPowerOfTwo, factors, failure);
  ASSERT_EQ(failure, 0);
  std::vector<double> re(n), im(n);
  for (int p = 0; p < n; ++p) {
    re[p] = p;
    im[p] = -p;
  }
  FftRestoreNaturalOrder(re.data(), im.data(), n, factors);
  std::vector<int> misplaced;
  for (int p = 0; p < n; ++p) {
    const int k = FrequencyAt(p, radices);
    if (re[k] != p || im[k] != -p) misplaced.push_back(p);
  }
  EXPECT_TRUE(misplaced.empty()) << misplaced.size() << " misplaced, the first from position " << misplaced[0];
}

TEST(FftRestoreNaturalOrder, PlacesEveryElementOnEveryLengthUpToThreeThousand) {
  for (int n = 2; n <= 3000; ++n) {
    if (!PassOrderRadices(n).empty()) ExpectEveryElementAtItsFrequency(n);
  }
}

class FftRestoreNaturalOrderLongLengths : public ::testing::TestWithParam<int> {};

TEST_P(FftRestoreNaturalOrderLongLengths, PlacesEveryElement) { ExpectEveryElementAtItsFrequency(GetParam()); }

// Square parts with odd and even tiles and several rest digits (10000,
// 2^20, 3^10 * 4, 5^4 * 7^2), square-free parts with long cycles.
INSTANTIATE_TEST_SUITE_P(Lengths, FftRestoreNaturalOrderLongLengths,
                         ::testing::Values(10000, 1 << 20, 236196, 30625, 9261, 30030, 255255, 1385670),
                         test::PrintedCaseName{"Length"});

// The tile exchange on its own, for the baseline two-lane blocks and (where
// the processor has it) the AVX2 four-lane blocks, against element-by-element
// swaps: tile sizes with and without a remainder beyond the last full block.
using TileSwapFunction = void (*)(double*, double*, double*, double*, const std::ptrdiff_t*, int, bool);

void BaselineTileSwap(double* reA, double* imA, double* reC, double* imC, const std::ptrdiff_t* tileOffset, int tile,
                      bool sameRest) {
  using Pair = double __attribute__((vector_size(2 * sizeof(double))));
  SwapTransposedTileWithLanes<Pair>(reA, imA, reC, imC, tileOffset, tile, sameRest);
}

// tile, both tiles one, AVX2 build.
class TileSwap : public ::testing::TestWithParam<std::tuple<int, bool, bool>> {};

TEST_P(TileSwap, ExchangesEveryElementWithItsTransposedPartner) {
  const auto [tile, sameRest, avx2] = GetParam();
  if (avx2 && !FftHasAvx2()) GTEST_SKIP() << "no AVX2 here";
  // Tile rows in reversed order, padded, so that rows are neither adjacent nor in sequence.
  const int rowLength = tile + 3;
  std::vector<std::ptrdiff_t> tileOffset(tile);
  for (int u = 0; u < tile; ++u) tileOffset[u] = static_cast<std::ptrdiff_t>(tile - 1 - u) * rowLength;
  const int size = 2 * tile * rowLength;
  const int rowC = sameRest ? 0 : tile * rowLength;
  std::vector<double> re(size), im(size);
  for (int j = 0; j < size; ++j) {
    re[j] = j;
    im[j] = -j - 0.5;
  }
  std::vector<double> expectedRe = re, expectedIm = im;
  for (int u = 0; u < tile; ++u) {
    for (int v = sameRest ? u + 1 : 0; v < tile; ++v) {
      const std::ptrdiff_t a = tileOffset[u] + v, c = rowC + tileOffset[v] + u;
      std::swap(expectedRe[a], expectedRe[c]);
      std::swap(expectedIm[a], expectedIm[c]);
    }
  }
  const TileSwapFunction swap = avx2 ? SwapTransposedTileAvx2 : BaselineTileSwap;
  swap(re.data(), im.data(), re.data() + rowC, im.data() + rowC, tileOffset.data(), tile, sameRest);
  EXPECT_EQ(re, expectedRe);
  EXPECT_EQ(im, expectedIm);
}

std::string TileSwapName(const ::testing::TestParamInfo<std::tuple<int, bool, bool>>& testCase) {
  const auto [tile, sameRest, avx2] = testCase.param;
  return "Tile" + std::to_string(tile) + (sameRest ? "_Diagonal" : "_TwoTiles") + (avx2 ? "_Avx2" : "_Baseline");
}

INSTANTIATE_TEST_SUITE_P(Tiles, TileSwap,
                         ::testing::Combine(::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 25), ::testing::Bool(),
                                            ::testing::Bool()),
                         TileSwapName);

}  // namespace
}  // namespace vorenta
