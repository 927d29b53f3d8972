// Every spectrum method gives the same answer for the same data at any
// absolute scale: curves and frequencies as they are, amplitudes, model and
// forecast in proportion, the relative error unchanged. The oracle is the
// run on the data at scale 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/signal_store.h"
#include "spectrum/fit_table.h"
#include "spectrum/result_model.h"
#include "spectrum/sinusoid_fit.h"
#include "spectrum/sinusoid_objective.h"
#include "spectrum/spectrum_methods.h"
#include "spectrum/spectrum_result.h"
#include "spectrum_test_signals.h"
#include "tests/case_names.h"

namespace vorenta {
namespace {

// Length and tones shared by every run; 0.1003 lies off the 1/10000 grid.
constexpr int kLength = 300;
constexpr double kToneA = 0.1003;
constexpr double kToneB = -0.2;
// Ranges from 1e-300, where squared samples (about 1e-600) fall below the double range, up to
// 1e100; scale 1 is the reference and is not listed.
constexpr double kScales[] = {1e-9, 1e-21, 1e-300, 1e100};

// A method name as SpectrumMethodRun knows it, its main parameter, and a subspace parameter that
// only Music and EV set to other than 1.
struct MethodCase {
  const char* method;
  int mainParameter;
  int subspaceParameter = 1;
};

void PrintTo(const MethodCase& c, std::ostream* out) { *out << c.method; }

// What a run leaves for the user, amplitudes and model divided by the scale.
struct Outcome {
  bool lines = false;
  std::vector<double> curve;  // SpectrumDb, or the merged lines' levels
  std::vector<double> frequency;
  std::vector<double> amplitude;
  std::vector<double> phase;
  std::vector<double> damping;
  std::vector<std::complex<double>> model;  // SampleBuffer: model and forecast
  // Stays -1 when the report carries no relative error, so methods without one compare equal.
  double relativeError = -1;
};

// Two tones, the second at half amplitude with phase 1, multiplied by the scale after generation,
// so every scale sees the same samples up to that factor.
std::vector<std::complex<double>> Signal(double scale) {
  std::vector<std::complex<double>> x = test::ComplexExponentials(kLength, {{1.0, kToneA}, {0.5, kToneB, 1.0}}, 0.01);
  for (auto& v : x) v *= scale;
  return x;
}

Outcome RunAtScale(const MethodCase& c, double scale) {
  test::LoadSignal(Signal(scale));
  ResetResultModel();
  // The fits' single pass starts from the same frequencies at every scale.
  std::fill(FitTable.begin(), FitTable.end(), 0.0);
  // Angular starting frequencies 2e-3 cycles per sample away from kToneB and kToneA.
  FitTable[0] = 2 * std::numbers::pi * (kToneB + 2e-3);
  FitTable[1] = 2 * std::numbers::pi * (kToneA - 2e-3);
  SpectrumRunRequest request = test::WholeSelection(c.mainParameter);
  request.SubspaceParameter = c.subspaceParameter;
  // Looks up the method's run function by name and calls it on the request.
  const SpectrumRunReport report = SpectrumMethodRun(std::string_view(c.method))(request);
  EXPECT_TRUE(report.Computed) << c.method << " at " << scale;

  Outcome out;
  // Sinusoid fits report merged lines and component rows from the taken result; other methods
  // report the SpectrumDb curve and, where ListsComponents allows, ComponentTable.
  out.lines = ResultKind == result_kind::kSinusoidFit;
  if (out.lines) {
    for (const SinModel& line : SpectrumLines.Merged) {
      out.curve.push_back(line.Amplitude);
      out.frequency.push_back(line.Frequency);
    }
    for (const ComponentRecord& row : ComponentRows(TakeSpectrumResult(report))) {
      // Amplitudes are divided by the scale so they compare directly with the scale-1 run; phases
      // and frequencies are kept as they are.
      out.amplitude.push_back(row.Amplitude / scale);
      out.phase.push_back(row.Phase);
    }
  } else {
    out.curve.assign(SpectrumDb.begin(), SpectrumDb.end());
    const bool components = ListsComponents(ResultKind);
    for (int i = 0; components && i < ComponentCount; ++i) {
      out.frequency.push_back(ComponentTable.Frequency[i]);
      out.amplitude.push_back(ComponentTable.Amplitude[i] / scale);
      out.phase.push_back(ComponentTable.Phase[i]);
      out.damping.push_back(ComponentTable.Damping[i]);
    }
  }
  // ModelLength + ForecastLength entries of SampleBuffer, each divided by the scale.
  for (int n = 0; n < report.ModelLength + report.ForecastLength; ++n) {
    out.model.emplace_back(SampleBuffer[n].re / scale, SampleBuffer[n].im / scale);
  }
  out.relativeError = report.RelativeError.value_or(-1);
  return out;
}

// The largest absolute entrywise difference, over the common length only.
double LargestDifference(const std::vector<double>& a, const std::vector<double>& b) {
  double largest = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

class SpectrumScaleInvarianceTest : public ::testing::TestWithParam<MethodCase> {};

TEST_P(SpectrumScaleInvarianceTest, TheAnswerDoesNotDependOnTheDataScale) {
  const Outcome reference = RunAtScale(GetParam(), 1.0);
  ASSERT_FALSE(reference.curve.empty());
  double largestModel = 0;
  // The model tolerance is relative to the largest model magnitude of the reference run.
  for (const auto& v : reference.model) largestModel = std::max(largestModel, std::abs(v));
  for (double scale : kScales) {
    SCOPED_TRACE(scale);
    const Outcome scaled = RunAtScale(GetParam(), scale);
    ASSERT_EQ(scaled.curve.size(), reference.curve.size());
    // The dB curve and the merged line levels are already relative, so they compare without
    // rescaling.
    EXPECT_LT(LargestDifference(scaled.curve, reference.curve), 1e-7);  // dB
    ASSERT_EQ(scaled.frequency.size(), reference.frequency.size());
    EXPECT_LT(LargestDifference(scaled.frequency, reference.frequency), 1e-10);
    ASSERT_EQ(scaled.amplitude.size(), reference.amplitude.size());
    for (std::size_t i = 0; i < reference.amplitude.size(); ++i) {
      // Absolute 1e-9 for amplitudes up to 1, relative above that.
      EXPECT_NEAR(scaled.amplitude[i], reference.amplitude[i], 1e-9 * std::max(reference.amplitude[i], 1.0)) << i;
    }
    EXPECT_LT(LargestDifference(scaled.phase, reference.phase), 1e-8);
    EXPECT_LT(LargestDifference(scaled.damping, reference.damping), 1e-10);
    ASSERT_EQ(scaled.model.size(), reference.model.size());
    double modelDifference = 0;
    for (std::size_t n = 0; n < reference.model.size(); ++n) {
      modelDifference = std::max(modelDifference, std::abs(scaled.model[n] - reference.model[n]));
    }
    EXPECT_LE(modelDifference, 1e-9 * largestModel);
    // A relative tolerance on the relative error; when there is none, both sides hold -1.
    EXPECT_NEAR(scaled.relativeError, reference.relativeError, 1e-9 * std::abs(reference.relativeError));
  }
}

// Sinusoid fits get 2 components, AR, Music and EV get order 20, and Music and EV also get
// subspace 2.
INSTANTIATE_TEST_SUITE_P(Methods, SpectrumScaleInvarianceTest,
                         ::testing::Values(MethodCase{"Periodogram", 1}, MethodCase{"Simplex", 2},
                                           MethodCase{"Quasi-Newton", 2}, MethodCase{"Prony", 4},
                                           MethodCase{"PronyModif", 4}, MethodCase{"AR Burg", 20},
                                           MethodCase{"AR Covarience", 20}, MethodCase{"Music", 20, 2},
                                           MethodCase{"EV", 20, 2}),
                         [](const auto& testInfo) { return test::CaseName(testInfo.param.method); });

// The reference run of the upper charts' row marking: the model of given
// components measured against the selection.
TEST(SynthesiseModelScaleTest, TheRelativeErrorAndModelFollowTheScale) {
  const double amplitude[] = {1.0, 0.5};
  const double frequency[] = {kToneA, kToneB};
  const double phase[] = {0.0, 1.0};
  test::LoadSignal(Signal(1.0));
  // The scale-1 value returned by SynthesiseModel, which also writes the model into SampleBuffer.
  const double reference = SynthesiseModel(2, amplitude, frequency, phase, SelectionStart, SelectionEnd);
  const ComplexSample firstReference = SampleBuffer[0];
  for (double scale : kScales) {
    SCOPED_TRACE(scale);
    test::LoadSignal(Signal(scale));
    const double scaledAmplitude[] = {amplitude[0] * scale, amplitude[1] * scale};
    // With amplitudes scaled along with the data, the returned value stays within a relative 1e-9
    // of the reference.
    EXPECT_NEAR(SynthesiseModel(2, scaledAmplitude, frequency, phase, SelectionStart, SelectionEnd), reference,
                1e-9 * reference);
    // The first model sample grows with the amplitudes, so once divided by the scale it matches
    // the reference.
    EXPECT_NEAR(SampleBuffer[0].re / scale, firstReference.re, 1e-12);
    EXPECT_NEAR(SampleBuffer[0].im / scale, firstReference.im, 1e-12);
  }
}

// A selection of zeros has no scale and keeps its failure.
TEST(SpectrumScaleInvarianceZeroTest, AnAllZeroSelectionStillFails) {
  test::LoadSignal(std::vector<std::complex<double>>(kLength));
  // The sinusoid fits are not listed; every listed method must throw VorentaError on zeros.
  for (const char* method : {"Periodogram", "Prony", "PronyModif", "AR Burg", "AR Covarience", "Music", "EV"}) {
    EXPECT_THROW(SpectrumMethodRun(std::string_view(method))(test::WholeSelection(4)), VorentaError) << method;
  }
}

}  // namespace
}  // namespace vorenta
