// Every moving-window estimator gives the same matrices for the same data at
// any absolute scale; the oracle is the run on the data at scale 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>

#include "core/random.h"
#include "tests/case_names.h"
#include "tf_test_support.h"
#include "timefreq/analysis_factory.h"
#include "timefreq/analysis_parameters.h"

namespace vorenta {
namespace {

constexpr int kLength = 120;
constexpr int kWindow = 48;
constexpr int kStep = 4;

struct EstimatorCase {
  TfMethod method;
  int exponents;  // components, AR order or eigenvector dimension
  // Largest differences of power and frequency cells. The sinusoid fits
  // stop their searches at a tolerance, so data that differ by rounding
  // move their end points within it.
  double powerTolerance = 1e-7;
  double frequencyTolerance = 1e-9;
};

void PrintTo(const EstimatorCase& c, std::ostream* out) { *out << TfMethodName(c.method); }

AnalyticSignalClass Signal(double scale) {
  unsigned state = 2024;
  auto uniform = [&state] {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / double(1 << 24) - 0.5;
  };
  return testing::MakeSignal(kLength, [&](int k) {
    const std::complex<double> x = std::polar(1.0, 2 * std::numbers::pi * 0.1003 * k) +
                                   std::polar(0.5, 2 * std::numbers::pi * -0.2 * k + 1.0) +
                                   0.02 * std::complex<double>(uniform(), uniform());
    return x * scale;
  });
}

std::unique_ptr<FTA> RunAtScale(const EstimatorCase& c, double scale) {
  AnalysisFields fields;
  fields.exponents = c.exponents;
  fields.windowSize = kWindow;
  fields.fftSize = 128;
  fields.signalSpace = 2;
  fields.iterations = 3;
  std::unique_ptr<FTA> analysis = CreateAnalysis(ReadAnalysisParameters(c.method, fields));
  SetRandomSeed(7);  // the sinusoid fits' restarts
  const AnalyticSignalClass signal = Signal(scale);
  analysis->RunWindows(signal, kWindow, kStep);
  return analysis;
}

class TfScaleInvarianceTest : public ::testing::TestWithParam<EstimatorCase> {};

TEST_P(TfScaleInvarianceTest, TheMatricesDoNotDependOnTheDataScale) {
  const std::unique_ptr<FTA> reference = RunAtScale(GetParam(), 1.0);
  // No window failed at scale 1: a failed one is a zero column.
  for (int c = 0; c < reference->Columns; ++c) {
    double peak = 0;
    for (int r = 0; r < reference->Rows; ++r) peak = std::max(peak, std::abs(reference->PowerMatrix(r, c)));
    ASSERT_GT(peak, 0.0) << c;
  }
  for (double scale : {1e-9, 1e-21, 1e-300, 1e100}) {
    SCOPED_TRACE(scale);
    const std::unique_ptr<FTA> scaled = RunAtScale(GetParam(), scale);
    ASSERT_EQ(scaled->Columns, reference->Columns);
    ASSERT_EQ(scaled->Rows, reference->Rows);
    double power = 0;
    double frequency = 0;
    for (int c = 0; c < reference->Columns; ++c) {
      for (int r = 0; r < reference->Rows; ++r) {
        power = std::max(power, std::abs(scaled->PowerMatrix(r, c) - reference->PowerMatrix(r, c)));
        frequency = std::max(frequency, std::abs(scaled->FrequencyMatrix(r, c) - reference->FrequencyMatrix(r, c)));
      }
    }
    EXPECT_LT(power, GetParam().powerTolerance);
    EXPECT_LT(frequency, GetParam().frequencyTolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(Estimators, TfScaleInvarianceTest,
                         ::testing::Values(EstimatorCase{TfMethod::kFourier, 2},
                                           EstimatorCase{TfMethod::kWignerVille, 2},
                                           EstimatorCase{TfMethod::kSymplex, 2, 1e-5, 1e-6},
                                           EstimatorCase{TfMethod::kPronyModified, 4},
                                           EstimatorCase{TfMethod::kArBurg, 8},
                                           EstimatorCase{TfMethod::kArCovar, 8},
                                           EstimatorCase{TfMethod::kMusic, 12},
                                           EstimatorCase{TfMethod::kWvMusic, 12},
                                           EstimatorCase{TfMethod::kWvs, 2, 1e-5, 1e-6}),
                         [](const auto& testInfo) { return test::CaseName(TfMethodName(testInfo.param.method)); });

}  // namespace
}  // namespace vorenta
