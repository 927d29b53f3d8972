/*
 * Checks the sample channel and time-base types and the global signal store operations.
 * SignalClass holds doubles that read as zero outside its count, while TimeClass holds stamps with
 * a step that extrapolates outside its range. Both track a modified flag and report a failed
 * Resize by a message and an empty series. The store tests load Channel1 and Channel2 directly and
 * then call Select, SelectAll and Crop, which work on inclusive index ranges and share global
 * state, so the fixture resets the store before and after each test.
 */
#include "core/signal_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "core/error.h"
#include "tests/core/import_test_support.h"
#include "tests/case_names.h"

namespace vorenta {
namespace {

// Set marks the channel modified, so tests that need a clear flag call ClearModified after
// building.
SignalClass ChannelOf(const std::vector<double>& values) {
  SignalClass channel(static_cast<std::int32_t>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) channel.Set(static_cast<std::int32_t>(i), values[i]);
  return channel;
}

std::vector<double> ValuesOf(const SignalClass& channel) {
  return {channel.Values().begin(), channel.Values().end()};
}

// UpdateStep derives the step from the stamps; without it the step stays as Resize left it, which
// is 0 for a base that started empty.
TimeClass TimeBaseOf(const std::vector<double>& stamps) {
  TimeClass base;
  base.Resize(static_cast<std::int32_t>(stamps.size()));
  for (std::size_t i = 0; i < stamps.size(); ++i) base.Set(static_cast<std::int32_t>(i), stamps[i]);
  base.UpdateStep();
  return base;
}

TEST(SignalClassTest, ReadsOutsideGiveZeroAndWritesOutsideAreIgnored) {
  SignalClass channel = ChannelOf({1.0, 2.0, 3.0});
  channel.ClearModified();
  // Reads outside a channel give 0, unlike TimeClass, which extrapolates.
  EXPECT_EQ(channel[-1], 0.0);
  EXPECT_EQ(channel[3], 0.0);
  channel.Set(-1, 9.0);
  channel.Set(3, 9.0);
  EXPECT_FALSE(channel.Modified());
  EXPECT_EQ(ValuesOf(channel), (std::vector<double>{1.0, 2.0, 3.0}));
  channel.Set(1, 5.0);
  EXPECT_TRUE(channel.Modified());
  EXPECT_EQ(channel[1], 5.0);
}

TEST(SignalClassTest, ResizeKeepsValuesAndAppendsZeros) {
  SignalClass channel = ChannelOf({1.0, 2.0, 3.0});
  channel.ClearModified();
  // Resizing to the same count succeeds and leaves the flag clear; a real change sets it.
  EXPECT_TRUE(channel.Resize(3));
  EXPECT_FALSE(channel.Modified());
  EXPECT_TRUE(channel.Resize(5));
  EXPECT_TRUE(channel.Modified());
  EXPECT_EQ(ValuesOf(channel), (std::vector<double>{1.0, 2.0, 3.0, 0.0, 0.0}));
  EXPECT_TRUE(channel.Resize(2));
  EXPECT_EQ(ValuesOf(channel), (std::vector<double>{1.0, 2.0}));
  EXPECT_TRUE(channel.Resize(0));
  EXPECT_EQ(channel.Count(), 0);
  EXPECT_TRUE(channel.Values().empty());
}

TEST(SignalClassTest, CopyAndAssignmentCopyValuesAndState) {
  SignalClass full = ChannelOf({1.0, 2.0});
  SignalClass copy(full);
  copy.Set(0, 7.0);
  EXPECT_EQ(full[0], 1.0);
  EXPECT_TRUE(copy.Modified());

  SignalClass sameCount = ChannelOf({5.0, 6.0});
  sameCount = full;
  EXPECT_EQ(ValuesOf(sameCount), (std::vector<double>{1.0, 2.0}));

  SignalClass longer = ChannelOf({5.0, 6.0, 7.0});
  // Assignment from a shorter channel shrinks the target to the source's count.
  longer = full;
  EXPECT_EQ(ValuesOf(longer), (std::vector<double>{1.0, 2.0}));

  // Assigning an empty channel drops every value; reads then give 0.
  full = SignalClass();
  EXPECT_EQ(full.Count(), 0);
  EXPECT_EQ(full[0], 0.0);
}

// Allocation failure is provoked by a small address-space limit, inside a
// child process so the limit stays there. The sanitizers need a large
// address space of their own, so the case is skipped under them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORENTA_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Clang reports sanitizers through __has_feature, GCC through the __SANITIZE_ macros.
#define VORENTA_UNDER_SANITIZER 1
#endif
#endif

// Child process: exits 0 when a huge Resize under a 1 GiB address-space limit
// fails as specified.
template <typename Series>
[[noreturn]] void ResizeUnderAddressLimit() {
  std::vector<std::string> shown;
  // Messages meant for the user are collected here so their number and text can be checked.
  SetMessageSink([&shown](const std::string& m) { shown.push_back(m); });
  Series series(3);
  // The soft and hard limits on address space are both 1 GiB, while INT32_MAX doubles would need
  // about 16 GiB, so the resize cannot succeed. The lowered hard limit cannot be raised again,
  // which is why this runs in a child.
  const rlimit limit{1u << 30, 1u << 30};
  setrlimit(RLIMIT_AS, &limit);
  const bool resized = series.Resize(std::numeric_limits<std::int32_t>::max());
  // The specified failure: Resize returns false, the series drops to zero values rather than
  // keeping its 3, and exactly one message with this text is shown.
  const bool asSpecified = !resized && series.Count() == 0 && shown.size() == 1 && shown[0] == "Недостаточно памяти";
  // The exit code carries the result to EXPECT_EXIT in the parent.
  std::exit(asSpecified ? 0 : 1);
}

template <typename Series>
void ExpectResizeFailureLeavesEmpty() {
#ifdef VORENTA_UNDER_SANITIZER
  GTEST_SKIP() << "address-space limit conflicts with the sanitizer";
#else
  // EXPECT_EXIT runs the function in a child process; the empty pattern accepts any error output.
  EXPECT_EXIT(ResizeUnderAddressLimit<Series>(), ::testing::ExitedWithCode(0), "");
#endif
}

TEST(SignalClassTest, FailedAllocationShowsMessageAndLeavesChannelEmpty) {
  ExpectResizeFailureLeavesEmpty<SignalClass>();
}

TEST(TimeClassTest, FailedAllocationShowsMessageAndLeavesBaseEmpty) { ExpectResizeFailureLeavesEmpty<TimeClass>(); }

TEST(TimeClassTest, FreshBaseSpansUnitInterval) {
  // A fresh base of n stamps spans [0, 1) with step 1 / n: four stamps give 0, 0.25, 0.5 and 0.75,
  // and zero stamps give step 0.
  TimeClass base(4);
  EXPECT_EQ(base.TimeStep(), 0.25);
  EXPECT_EQ(base[0], 0.0);
  EXPECT_EQ(base[1], 0.25);
  EXPECT_EQ(base[2], 0.5);
  EXPECT_EQ(base[3], 0.75);
  EXPECT_EQ(TimeClass(0).TimeStep(), 0.0);
}

TEST(TimeClassTest, ReadsOutsideExtrapolateWithTimeStep) {
  TimeClass base = TimeBaseOf({10.0, 11.0, 12.0});
  ASSERT_EQ(base.TimeStep(), 1.0);
  // Past either end the stamps are extended by the step: index 7 is 12 + (7 - 2) * 1 = 17, and
  // index -2 is 10 - 2 = 8. Set outside the range is ignored, so index 5 still reads 15.
  EXPECT_EQ(base[3 + 4], 17.0);
  EXPECT_EQ(base[-2], 8.0);
  base.Set(5, 99.0);
  EXPECT_EQ(base[5], 15.0);
}

// Resize from empty fills zeros and sets no step, yet it marks the base modified.
TEST(TimeClassTest, ResizeFromEmptyGivesZerosWithoutStep) {
  TimeClass base;
  EXPECT_TRUE(base.Resize(3));
  EXPECT_EQ(base.TimeStep(), 0.0);
  EXPECT_EQ(base[2], 0.0);
  EXPECT_TRUE(base.Modified());
}

struct StepCase {
  std::vector<double> stamps;
  double step;
};

void PrintTo(const StepCase& c, std::ostream* out) {
  *out << c.stamps.size() << " stamps step " << test::ShortestText(c.step);
}

class UpdateStepTest : public ::testing::TestWithParam<StepCase> {};

// In every case here the expected step equals (last - first) / (count - 1), for example 7 / 4 =
// 1.75, 5.5 / 6 and 6 / 2 = 3. EXPECT_DOUBLE_EQ allows a few units in the last place, which the
// 0.1 ramp needs.
TEST_P(UpdateStepTest, ChoosesTypicalSmallestIntervalOrMean) {
  EXPECT_DOUBLE_EQ(TimeBaseOf(GetParam().stamps).TimeStep(), GetParam().step);
}

std::vector<double> Ramp(int n, double step) {
  std::vector<double> stamps(n);
  // Each stamp is i * step rather than a running sum, so no error builds up along the ramp.
  for (int i = 0; i < n; ++i) stamps[i] = i * step;
  return stamps;
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateStepTest,
                         ::testing::Values(StepCase{Ramp(100, 1.0), 1.0},
                                           // intervals 2, 2, 1, 2: the smallest is not typical
                                           StepCase{{0, 2, 4, 5, 7}, 1.75},
                                           // the block means of a decimation by 3
                                           StepCase{{1, 4, 7}, 3.0},
                                           // one short interval among many equal ones
                                           StepCase{{0, 1, 2, 3, 4, 5, 5.5}, 5.5 / 6},
                                           StepCase{Ramp(10, 0.1), 0.1}),
                         test::PrintedCaseName{});

TEST(UpdateStepTest, FewerThanTwoStampsKeepStep) {
  TimeClass base(1);
  base.UpdateStep();
  // A single stamp has no interval, so the step keeps the 1 / 1 it got at construction.
  EXPECT_EQ(base.TimeStep(), 1.0);
}

class StoreRangesTest : public ::testing::Test {
 protected:
  // The store is global, so each test starts from, and leaves behind, the start-up state.
  void SetUp() override { ResetSignalStore(); }
  void TearDown() override { ResetSignalStore(); }

  // Both channels get their values, and crop and selection cover every index, with inclusive ends
  // at size - 1.
  static void Load(const std::vector<double>& re, const std::vector<double>& im) {
    Channel1 = ChannelOf(re);
    Channel2 = ChannelOf(im);
    SignalLength = static_cast<std::uint32_t>(re.size());
    CropStart = SelectionStart = 0;
    CropEnd = SelectionEnd = static_cast<std::int32_t>(re.size()) - 1;
  }
};

TEST_F(StoreRangesTest, SelectOrdersAndClampsIntoCrop) {
  Load(std::vector<double>(500, 0.0), std::vector<double>(500, 0.0));
  // Select orders its ends and clamps them into the crop range: 900, 100 becomes 100 .. 499.
  Select(900, 100);
  EXPECT_EQ(SelectionStart, 100);
  EXPECT_EQ(SelectionEnd, 499);
  Select(-5, 20);
  EXPECT_EQ(SelectionStart, 0);
  EXPECT_EQ(SelectionEnd, 20);
  // SelectAll selects the crop range, not the whole signal, as the next test shows after a crop.
  SelectAll();
  EXPECT_EQ(SelectionStart, 0);
  EXPECT_EQ(SelectionEnd, 499);
}

TEST_F(StoreRangesTest, CropRemovesMeanOfCroppedSamplesOnly) {
  // Cropping 0 .. 2 subtracts the means of those samples only: 2 for re and 5 for im. Index 3
  // keeps 10 and 1, and the count stays 4, since Crop only moves CropStart and CropEnd.
  Load({1, 2, 3, 10}, {4, 4, 7, 1});
  Select(0, 2);
  ASSERT_TRUE(Crop());
  EXPECT_EQ(ValuesOf(Channel1), (std::vector<double>{-1, 0, 1, 10}));
  EXPECT_EQ(ValuesOf(Channel2), (std::vector<double>{-1, -1, 2, 1}));
  EXPECT_EQ(CropStart, 0);
  EXPECT_EQ(CropEnd, 2);
  EXPECT_EQ(Channel1.Count(), 4);
}

TEST_F(StoreRangesTest, CropWithoutDcRemovalKeepsValues) {
  Load({1, 2, 3, 10}, {0, 0, 0, 0});
  // ResetSignalStore in TearDown puts this global flag back.
  RemoveDcOffset = false;
  Select(1, 3);
  ASSERT_TRUE(Crop());
  EXPECT_EQ(ValuesOf(Channel1), (std::vector<double>{1, 2, 3, 10}));
  SelectAll();
  EXPECT_EQ(SelectionStart, 1);
  EXPECT_EQ(SelectionEnd, 3);
}

TEST_F(StoreRangesTest, CropOfEmptySelectionChangesNothing) {
  Load({1, 2, 3, 10}, {0, 0, 0, 0});
  Select(1, 2);
  Crop();
  Select(3, 3);  // outside the crop range: 3 .. 2
  ASSERT_LT(SelectionEnd, SelectionStart);
  // An empty selection makes Crop return false and keep the previous range.
  EXPECT_FALSE(Crop());
  EXPECT_EQ(CropStart, 1);
  EXPECT_EQ(CropEnd, 2);
}

TEST_F(StoreRangesTest, CropThatWouldOverflowThrowsAndChangesNothing) {
  const double huge = 1.5e308;
  // The mean is 5e307, but -1.5e308 minus it is -2e308, beyond the largest double, so the crop
  // must fail before any value changes.
  Load({huge, huge, -huge}, {0, 0, 0});
  EXPECT_THROW(Crop(), VorentaError);
  EXPECT_EQ(ValuesOf(Channel1), (std::vector<double>{huge, huge, -huge}));
  EXPECT_EQ(CropEnd, 2);
}

// Large magnitudes whose differences from the mean all fit, though the
// largest magnitude plus the mean's does not.
TEST_F(StoreRangesTest, CropOfLargeValuesThatFitRemovesTheMean) {
  const double huge = 1.5e308;
  struct Case {
    std::vector<double> re;
    std::vector<double> im;
    std::vector<double> expectedRe;
    std::vector<double> expectedIm;
  };
  // The first case needs a mean found without forming the sum 4.5e308. In the third, the mean
  // 1.125e308 leaves differences of a quarter of huge either way, and the im mean 2 leaves -1 and
  // 1.
  const Case cases[] = {
      {{huge, huge, huge}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {{-huge, -huge}, {huge, huge}, {0, 0}, {0, 0}},
      {{huge, 0.5 * huge}, {1, 3}, {0.25 * huge, -0.25 * huge}, {-1, 1}},
  };
  for (const Case& c : cases) {
    Load(c.re, c.im);
    ASSERT_TRUE(Crop());
    EXPECT_EQ(ValuesOf(Channel1), c.expectedRe);
    EXPECT_EQ(ValuesOf(Channel2), c.expectedIm);
  }
}

TEST_F(StoreRangesTest, CropOverflowInTheSecondChannelThrowsAndChangesNothing) {
  const double huge = 1.5e308;
  // The overflow is in Channel2, yet Channel1 is also left unchanged, so both channels are checked
  // before either is written.
  Load({1, 2, 3}, {-huge, huge, huge});
  EXPECT_THROW(Crop(), VorentaError);
  EXPECT_EQ(ValuesOf(Channel1), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(ValuesOf(Channel2), (std::vector<double>{-huge, huge, huge}));
}

TEST_F(StoreRangesTest, ResetRestoresStartUpState) {
  Load({1, 2}, {3, 4});
  Decimation = 7;
  RemoveDcOffset = false;
  // SampleBuffer has at least 10000 entries, and the reset must zero them.
  SampleBuffer[9999].re = 1.0;
  ResetSignalStore();
  EXPECT_EQ(Channel1.Count(), 0);
  EXPECT_EQ(TimeBase.TimeStep(), 0.0);
  // An empty store has RangeEnd -1.
  EXPECT_EQ(SignalStore.RangeEnd, -1);
  EXPECT_EQ(Decimation, 1);
  EXPECT_TRUE(RemoveDcOffset);
  EXPECT_FALSE(AnalyticTransform);
  EXPECT_EQ(SampleBuffer[9999].re, 0.0);
  // The global Channel1 is the same object as SignalStore.Channel1, so Load writes into the store.
  EXPECT_EQ(&Channel1, &SignalStore.Channel1);
}

}  // namespace
}  // namespace vorenta
