/*
 * Tests the selection staging helpers. ReadSelection copies an inclusive selection from the loaded
 * signal, fills zeros past its end and adds the requested extra room. AllSamplesZero checks a
 * span. RecordSampleBufferUse stores in a report how much of the selection and of the forecast the
 * sample buffer holds.
 */
#include "spectrum/selection_staging.h"

#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "spectrum_test_signals.h"

namespace vorenta {
namespace {

TEST(SelectionStagingTest, ReadsTheWholeSelectionWithZerosOutsideTheSignalAndRoomAfterIt) {
  std::vector<std::complex<double>> x(12000);
  for (int n = 0; n < 12000; ++n) x[n] = {static_cast<double>(n), 0.5};
  test::LoadSignal(x);
  // Selection 11990..12004 is 15 samples plus 3 of room: 10 come from the signal, 5 lie past its
  // end and 3 are extra, all zero.
  const std::vector<ComplexSample> samples = ReadSelection(11990, 12004, 3);
  ASSERT_EQ(samples.size(), 18u);
  EXPECT_EQ(samples[0].re, 11990.0);
  EXPECT_EQ(samples[9].re, 11999.0);
  EXPECT_EQ(samples[9].im, 0.5);
  for (std::size_t n = 10; n < samples.size(); ++n) EXPECT_TRUE(samples[n].re == 0.0 && samples[n].im == 0.0) << n;
  EXPECT_EQ(ReadSelection(0, 11999).size(), 12000u);
  // A reversed range reads nothing.
  EXPECT_TRUE(ReadSelection(5, 4).empty());
  EXPECT_FALSE(AllSamplesZero(samples));
  EXPECT_TRUE(AllSamplesZero(std::span(samples).subspan(10)));
}

struct BufferUseCase {
  const char* name;
  std::int64_t selectionLength;
  int forecastLength;
  int modelLength;
  int forecastStored;
};

void PrintTo(const BufferUseCase& c, std::ostream* out) { *out << c.name; }

class BufferUseTest : public ::testing::TestWithParam<BufferUseCase> {};

TEST_P(BufferUseTest, SaysHowMuchOfTheSelectionAndTheForecastSampleBufferHolds) {
  const BufferUseCase& c = GetParam();
  SpectrumRunReport report;
  RecordSampleBufferUse(report, c.selectionLength, c.forecastLength);
  EXPECT_EQ(report.AnalysedLength, c.selectionLength);
  EXPECT_EQ(report.ModelLength, c.modelLength);
  EXPECT_EQ(report.ForecastLength, c.forecastStored);
}

// ForecastCutShort: 9950 model samples leave room for only 50 of the 101 forecast. A 5e9-sample
// selection is kept as AnalysedLength while the buffer holds 10000 samples and no forecast.
INSTANTIATE_TEST_SUITE_P(Lengths, BufferUseTest,
                         ::testing::Values(BufferUseCase{"WholeForecast", 500, 100, 500, 100},
                                           BufferUseCase{"ForecastCutShort", 9950, 101, 9950, 50},
                                           BufferUseCase{"FullBuffer", 10000, 100, 10000, 0},
                                           BufferUseCase{"NoForecast", 3000, 0, 3000, 0},
                                           BufferUseCase{"LongerThanTheBuffer", 5'000'000'000, 101, 10000, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace vorenta
