// Every method analyses the whole selection, also past the 10000 samples
// that SampleBuffer holds for the charts: a selection whose content changes
// there must show its later part in the estimate.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "core/random.h"
#include "core/signal_store.h"
#include "spectrum/fit_table.h"
#include "spectrum/method_parameters.h"
#include "spectrum/result_model.h"
#include "spectrum/sinusoid_fit.h"
#include "spectrum/spectrum_methods.h"
#include "spectrum/spectrum_result.h"
#include "spectrum_test_signals.h"
#include "tests/case_names.h"

namespace vorenta {
namespace {

// 10000 samples at 0.05 and then 20000 at 0.2: two thirds of the selection
// lie past SampleBuffer, at a frequency the first 10000 samples do not hold.
constexpr int kLength = 30000;
constexpr double kEarlyFrequency = 0.05;
constexpr double kLateFrequency = 0.2;
constexpr int kLateBin = 2000;

struct MethodCase {
  const char* method;
  int mainParameter;
};

void PrintTo(const MethodCase& c, std::ostream* out) { *out << c.method; }

class WholeSelectionTest : public ::testing::TestWithParam<MethodCase> {
 protected:
  void SetUp() override {
    ResetResultModel();
    SetRandomSeed(12345);
    FillFitTable();
    test::LoadSignal(
        test::ChangingAfterSampleBuffer(kLength, {{1.0, kEarlyFrequency}}, {{1.0, kLateFrequency}}, 0.01));
  }

  SpectrumRunReport Run() {
    SpectrumRunRequest request = test::WholeSelection(GetParam().mainParameter);
    request.SubspaceParameter = 2;
    return SpectrumMethodRun(std::string_view(GetParam().method))(request);
  }
};

TEST_P(WholeSelectionTest, TheLaterComponentShowsAndTheReportSaysWhatTheChartsGet) {
  // The simplex search starts from FitTable: near both components, so that
  // its one pass settles wherever the data put them.
  FitTable[0] = 2 * std::numbers::pi * (kEarlyFrequency + 1e-4);
  FitTable[1] = 2 * std::numbers::pi * (kLateFrequency - 1e-4);
  const SpectrumRunReport report = Run();
  ASSERT_TRUE(report.Computed);
  EXPECT_EQ(report.AnalysedLength, kLength);
  EXPECT_EQ(report.ModelLength, kSampleBufferLength);
  EXPECT_EQ(report.ForecastLength, 0);

  if (ResultKind == result_kind::kSinusoidFit) {
    // The least-squares amplitudes of components present for a third and two
    // thirds of the selection.
    const std::vector<ComponentRecord> rows = ComponentRows(TakeSpectrumResult(report));
    const auto late = std::min_element(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
      return std::abs(a.Frequency - kLateFrequency) < std::abs(b.Frequency - kLateFrequency);
    });
    EXPECT_NEAR(late->Frequency, kLateFrequency, 1e-6);
    EXPECT_NEAR(late->Amplitude, 2.0 / 3.0, 0.01);
    return;
  }
  const std::vector<int> peaks = test::PeaksByHeight(SpectrumDb.data(), kSpectrumBins);
  ASSERT_FALSE(peaks.empty());
  EXPECT_LE(std::abs(test::CircularBinDistance(peaks[0], kLateBin)), 1) << "highest peak at bin " << peaks[0];
}

INSTANTIATE_TEST_SUITE_P(Methods, WholeSelectionTest,
                         ::testing::Values(MethodCase{"Periodogram", 2}, MethodCase{"Simplex", 2},
                                           MethodCase{"Quasi-Newton", 2}, MethodCase{"AR Burg", 4},
                                           MethodCase{"AR Covarience", 4}, MethodCase{"Music", 20},
                                           MethodCase{"EV", 20}),
                         [](const auto& testInfo) { return test::CaseName(testInfo.param.method); });

}  // namespace
}  // namespace vorenta
