/*
 * Checks SolveByMinimising, which takes a row-major rows×columns matrix, a right-hand side and an
 * output array of `columns` values, in three ways. It solves a hand-worked 2×2 system, agrees with
 * an independent long-double normal-equations solve on seeded random shapes, and on a
 * rank-deficient system ends at a least-squares minimiser. Each random case draws its entries from
 * a seeded generator, so every shape is reproducible. The rank-deficient case also runs under a
 * floating-point guard that must report no fault.
 */
#include "numeric/solve_by_minimising.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "numeric/fp_guard.h"
#include "tests/case_names.h"

namespace vorenta {
namespace {

// The normal-equations solution (A^T A) x = A^T b by Gaussian elimination
// with partial pivoting in long double: the independent oracle.
std::vector<long double> NormalEquationsSolution(int rows, int columns,
                                                 const std::vector<double>& a,
                                                 const std::vector<double>& b) {
  // Builds the augmented matrix [A^T A | A^T b]. Entry (i,j) sums a[k][i]·a[k][j] over rows k, and
  // the last column sums a[k][i]·b[k]. A is read row-major with stride `columns`.
  std::vector<std::vector<long double>> m(columns, std::vector<long double>(columns + 1, 0.0L));
  for (int i = 0; i < columns; ++i) {
    for (int k = 0; k < rows; ++k) {
      for (int j = 0; j < columns; ++j)
        m[i][j] += (long double)a[k * columns + i] * a[k * columns + j];
      m[i][columns] += (long double)a[k * columns + i] * b[k];
    }
  }
  // Forward elimination. For each column c, the row from c down with the largest magnitude in that
  // column is swapped up before the rows below are reduced, so each factor divides by the largest
  // pivot available.
  for (int c = 0; c < columns; ++c) {
    int pivot = c;
    for (int r = c + 1; r < columns; ++r) {
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    }
    std::swap(m[c], m[pivot]);
    for (int r = c + 1; r < columns; ++r) {
      const long double factor = m[r][c] / m[c][c];
      for (int j = c; j <= columns; ++j) m[r][j] -= factor * m[c][j];
    }
  }
  std::vector<long double> x(columns);
  // Back substitution from the last unknown upward: each x[c] subtracts the already solved x[j]
  // for j > c before dividing by the pivot.
  for (int c = columns - 1; c >= 0; --c) {
    long double sum = m[c][columns];
    for (int j = c + 1; j < columns; ++j) sum -= m[c][j] * x[j];
    x[c] = sum / m[c][c];
  }
  return x;
}

TEST(SolveByMinimising, SquareTwoByTwoSystem) {
  // x0 + x1 = 3, x0 - x1 = 1.
  const std::vector<double> a{1.0, 1.0, 1.0, -1.0}, b{3.0, 1.0};
  // Adding the two equations gives 2·x0 = 4, so the exact answer is x0 = 2, x1 = 1.
  std::vector<double> s(2, 0.0);
  SolveByMinimising(2, 2, a.data(), b.data(), s.data());
  EXPECT_NEAR(s[0], 2.0, 1e-12);
  EXPECT_NEAR(s[1], 1.0, 1e-12);
}

struct SystemShape {
  int rows, columns;
  unsigned seed;
};

void PrintTo(const SystemShape& s, std::ostream* out) { *out << s.rows << "x" << s.columns << " seed " << s.seed; }

class SolveByMinimisingShapes : public ::testing::TestWithParam<SystemShape> {};

TEST_P(SolveByMinimisingShapes, MatchesTheNormalEquations) {
  const SystemShape shape = GetParam();
  std::mt19937 random(shape.seed);
  std::uniform_real_distribution<double> entry(-2.0, 2.0);
  // `a` holds rows·columns entries in row-major order and `b` holds one value per row.
  std::vector<double> a(static_cast<size_t>(shape.rows * shape.columns)),
      b(static_cast<size_t>(shape.rows));
  for (double& v : a) v = entry(random);
  for (double& v : b) v = entry(random);
  // Diagonal emphasis keeps the square cases well conditioned.
  for (int i = 0; i < std::min(shape.rows, shape.columns); ++i) a[i * shape.columns + i] += 4.0;
  std::vector<double> s(static_cast<size_t>(shape.columns));
  SolveByMinimising(shape.rows, shape.columns, a.data(), b.data(), s.data());
  const std::vector<long double> expected =
      NormalEquationsSolution(shape.rows, shape.columns, a, b);
  for (int j = 0; j < shape.columns; ++j) {
    // The tolerance is absolute below 1 and relative above it: 1e-10·max(1, |expected|). An
    // expected 50 allows 5e-9, an expected 0.3 allows 1e-10.
    EXPECT_NEAR(s[j], (double)expected[j], 1e-10 * std::fmax(1.0, std::fabs((double)expected[j])))
        << "seed " << shape.seed << " x" << j;
  }
}

// Two overdetermined 5×2 systems with different seeds, plus square 4×4 and 12×12 systems. The case
// names come from test::PrintedCaseName.
INSTANTIATE_TEST_SUITE_P(Shapes, SolveByMinimisingShapes,
                         ::testing::Values(SystemShape{5, 2, 7u}, SystemShape{5, 2, 8u},
                                           SystemShape{4, 4, 9u}, SystemShape{12, 12, 10u}),
                         test::PrintedCaseName{"Matrix"});

TEST(SolveByMinimising, RankDeficientSystemEndsAtAMinimiser) {
  // Second column is twice the first: any s with s0 + 2 s1 = least-squares
  // value of the one-column problem minimises.
  const std::vector<double> a{1.0, 2.0, 2.0, 4.0, -1.0, -2.0}, b{1.0, 3.0, 0.5};
  std::vector<double> s(2);
  // The guard is built before the call so that Faulted() covers the solve of this singular system,
  // and the test requires it to stay false.
  const FloatingPointGuard guard;
  SolveByMinimising(3, 2, a.data(), b.data(), s.data());
  EXPECT_FALSE(guard.Faulted());
  // Projecting b onto the first column (1, 2, −1) gives (1 + 6 − 0.5)/(1 + 4 + 1) = 6.5/6 ≈ 1.083,
  // the best single coefficient.
  const double oneColumn = (1.0 * 1.0 + 2.0 * 3.0 - 1.0 * 0.5) / (1.0 + 4.0 + 1.0);
  EXPECT_NEAR(s[0] + 2.0 * s[1], oneColumn, 1e-8);
}

}  // namespace
}  // namespace vorenta
