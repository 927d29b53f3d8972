#pragma once
// A complex signal in the split arrays the transforms take, with uniformly
// random parts in [-1, 1) from a fixed seed.

#include <random>
#include <vector>

namespace vorenta::test {

struct Signal {
  std::vector<double> re;
  std::vector<double> im;
};

inline Signal RandomSignal(int n, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  Signal x{std::vector<double>(n), std::vector<double>(n)};
  for (int j = 0; j < n; ++j) {
    x.re[j] = uniform(generator);
    x.im[j] = uniform(generator);
  }
  return x;
}

}  // namespace vorenta::test
