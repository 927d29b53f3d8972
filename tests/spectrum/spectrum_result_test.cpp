/*
 * Tests that the SpectrumResult carried by a run report mirrors the globals the method left
 * behind: SampleBuffer, ComponentTable, SpectrumLines and SpectrumDb. It also tests the views
 * built from a result: ComponentRows, LinesByFrequency and LevelsByFrequency. Runs go through
 * RunSpectrumMethod by list index or by method_item. SetUp resets the model, seeds the generator
 * and fills FitTable, so fits start alike in each test. Further cases cover Prony components, the
 * sinusoid-fit layout with its constant term, periodogram levels, a selection longer than the
 * sample buffer, and a run over an empty selection.
 */
#include "spectrum/spectrum_result.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/random.h"
#include "core/signal_store.h"
#include "spectrum/fit_table.h"
#include "spectrum/method_parameters.h"
#include "spectrum/result_model.h"
#include "spectrum/spectrum_methods.h"
#include "spectrum_test_signals.h"

namespace vorenta {
namespace {

using test::ComplexExponentials;
using test::TwoExponentialsAndConstant;
using test::WholeSelection;

class SpectrumResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetResultModel();
    SetRandomSeed(12345);
    FillFitTable();
  }
};

TEST_F(SpectrumResultTest, EveryMethodReturnsWhatItLeft) {
  // Every entry of the method list is run by index on the same data, with MainParameter 2 and
  // SubspaceParameter 1.
  for (std::size_t item = 0; item < kMethodListItems.size(); ++item) {
    SCOPED_TRACE(kMethodListItems[item]);
    test::LoadSignal(TwoExponentialsAndConstant(64));
    SpectrumRunRequest request = WholeSelection(2);
    request.SubspaceParameter = 1;
    const SpectrumRunReport report = RunSpectrumMethod(static_cast<int>(item), request);
    ASSERT_TRUE(report.Computed);
    const SpectrumResult& result = report.Result;
    EXPECT_EQ(result.Kind, ResultKind);
    // The model copy spans the fitted part plus the forecast and equals SampleBuffer bit for bit.
    ASSERT_EQ(result.Model.size(), static_cast<std::size_t>(report.ModelLength + report.ForecastLength));
    for (std::size_t n = 0; n < result.Model.size(); ++n) {
      ASSERT_EQ(result.Model[n].re, SampleBuffer[n].re);
      ASSERT_EQ(result.Model[n].im, SampleBuffer[n].im);
    }
    ASSERT_EQ(result.Components.size(), static_cast<std::size_t>(ComponentCount));
    for (std::size_t i = 0; i < result.Components.size(); ++i) {
      EXPECT_EQ(result.Components[i].Amplitude, ComponentTable.Amplitude[i]);
      EXPECT_EQ(result.Components[i].Frequency, ComponentTable.Frequency[i]);
    }
    if (result.Kind == result_kind::kSinusoidFit) {
      EXPECT_TRUE(result.LevelDb.empty());
      ASSERT_EQ(result.Lines.size(), SpectrumLines.Merged.size());
      // The constant term is the table entry just past the last component, at index
      // ComponentCount.
      EXPECT_EQ(result.ConstantTerm.Amplitude, ComponentTable.Amplitude[ComponentCount]);
    } else {
      // Methods other than the sinusoid fit carry a level curve equal to SpectrumDb.
      EXPECT_TRUE(std::equal(result.LevelDb.begin(), result.LevelDb.end(), SpectrumDb.begin(), SpectrumDb.end()));
    }
    EXPECT_FALSE(result.Model.empty());
  }
}

TEST_F(SpectrumResultTest, PronyComponentsAreTheSynthesisedOnes) {
  test::LoadSignal(ComplexExponentials(64, {{1.5, 0.1, 0.3}, {0.7, -0.23, -1.0}}));
  const SpectrumRunReport report = RunSpectrumMethod(method_item::kProny, WholeSelection(2));
  ASSERT_TRUE(report.Computed);
  std::vector<ComponentRecord> rows = ComponentRows(report.Result);
  ASSERT_EQ(rows.size(), 2u);
  // The rows are sorted first, so the checks do not depend on the order in which the method
  // returns them.
  std::sort(rows.begin(), rows.end(),
            [](const ComponentRecord& a, const ComponentRecord& b) { return a.Frequency < b.Frequency; });
  EXPECT_NEAR(rows[0].Frequency, -0.23, 1e-9);
  EXPECT_NEAR(rows[0].Amplitude, 0.7, 1e-9);
  EXPECT_NEAR(rows[0].Phase, -1.0, 1e-9);
  EXPECT_NEAR(rows[1].Frequency, 0.1, 1e-9);
  EXPECT_NEAR(rows[1].Amplitude, 1.5, 1e-9);
  // Undamped tones must give a damping of zero.
  EXPECT_NEAR(rows[0].Damping, 0.0, 1e-9);
}

TEST_F(SpectrumResultTest, SinusoidFitRowsStartWithTheConstantTermAndLinesAscend) {
  test::LoadSignal(TwoExponentialsAndConstant(64));
  const SpectrumRunReport report = RunSpectrumMethod(method_item::kQuasiNewton, WholeSelection(2));
  ASSERT_TRUE(report.Computed);
  const std::vector<ComponentRecord> rows = ComponentRows(report.Result);
  ASSERT_EQ(rows.size(), 3u);
  // The constant 0.2 + 0.1i: amplitude |0.2 + 0.1i|, frequency 0.
  EXPECT_NEAR(rows[0].Amplitude, std::hypot(0.2, 0.1), 1e-7);
  EXPECT_EQ(rows[0].Frequency, 0.0);
  for (const ComponentRecord& row : rows) EXPECT_EQ(row.Damping, 0.0);
  const std::vector<SinModel> lines = LinesByFrequency(report.Result);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NEAR(lines[0].Frequency, -0.23, 1e-7);
  EXPECT_EQ(lines[1].Frequency, 0.0);
  EXPECT_NEAR(lines[2].Frequency, 0.1, 1e-7);
  EXPECT_EQ(lines[2].Amplitude, 0.0);  // the strongest line, 1.5
  EXPECT_TRUE(LevelsByFrequency(report.Result).empty());
}

TEST_F(SpectrumResultTest, LevelsAscendFromMinusOneHalf) {
  test::LoadSignal(ComplexExponentials(1000, {{1.0, 0.1}}));
  const SpectrumRunReport report = RunSpectrumMethod(method_item::kPeriodogram, WholeSelection());
  ASSERT_TRUE(report.Computed);
  const std::vector<double> levels = LevelsByFrequency(report.Result);
  ASSERT_EQ(levels.size(), static_cast<std::size_t>(kSpectrumBins));
  // Entry i is frequency -0.5 + i/10000: the tone at 0.1 is entry 6000.
  EXPECT_EQ(std::max_element(levels.begin(), levels.end()) - levels.begin(), 6000);
  // Levels are relative to the peak, so the tone's bin reads 0 dB.
  EXPECT_EQ(levels[6000], 0.0);
  // A periodogram leaves no model and no component rows.
  EXPECT_FALSE(LeavesModel(report.Result.Kind));
  EXPECT_TRUE(ComponentRows(report.Result).empty());
}

TEST_F(SpectrumResultTest, ALongSelectionKeepsTheModelOfItsFirstSamples) {
  test::LoadSignal(ComplexExponentials(12000, {{1.0, 0.01}, {0.5, -0.2}}, 0.01));
  const SpectrumRunReport report = RunSpectrumMethod(method_item::kArBurg, WholeSelection(4));
  ASSERT_TRUE(report.Computed);
  EXPECT_EQ(report.AnalysedLength, 12000);
  // All 12000 samples are analysed, but the model copy stops at the buffer length, leaving no room
  // for a forecast.
  EXPECT_EQ(report.Result.Model.size(), static_cast<std::size_t>(kSampleBufferLength));
}

TEST_F(SpectrumResultTest, ARunThatComputedNothingCarriesOnlyItsKind) {
  test::LoadSignal(ComplexExponentials(64, {{1.0, 0.1}}));
  SpectrumRunRequest request = WholeSelection(2);
  // An end before the start makes the selection empty, so the result keeps its Prony kind and
  // nothing else.
  request.SelectionEnd = request.SelectionStart - 1;
  const SpectrumRunReport report = RunSpectrumMethod(method_item::kProny, request);
  EXPECT_FALSE(report.Computed);
  EXPECT_EQ(report.Result.Kind, result_kind::kProny);
  EXPECT_TRUE(report.Result.Components.empty());
  EXPECT_TRUE(report.Result.LevelDb.empty());
  EXPECT_TRUE(report.Result.Model.empty());
}

}  // namespace
}  // namespace vorenta
