#include "timefreq/ridge_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

#include "core/error.h"
#include "timefreq/fourier_fta.h"
#include "timefreq/phase_meter.h"
#include "timefreq/ridge_line_editor.h"
#include "tf_test_support.h"

namespace vorenta {
namespace {

constexpr double kPi = std::numbers::pi;

// A linear chirp: instantaneous frequency f0 + slope * k at sample k.
struct Chirp {
  double amplitude;
  double f0;
  double slope;
  double Frequency(double k) const { return f0 + slope * k; }
  std::complex<double> At(int k) const { return std::polar(amplitude, 2 * kPi * (f0 * k + 0.5 * slope * k * k)); }
};

// Fourier runs of window 64, FFT 128 (bins of 1/128) every `step` samples
// over samples 32 .. 1031 of 1064: every window lies inside the signal.
constexpr int kFft = 128;
constexpr int kWindow = 64;
constexpr int kFirst = kWindow / 2;
constexpr int kSamples = 1000 + kWindow;
constexpr double kTwoBins = 2.0 / kFft;

AnalyticSignalClass Selected(const std::function<std::complex<double>(int)>& f) {
  AnalyticSignalClass signal = testing::MakeSignal(kSamples, f);
  signal.RangeStart = kFirst;
  signal.RangeEnd = kSamples - 1 - kFirst;
  return signal;
}

void RunFourier(FourierFTA& fourier, const AnalyticSignalClass& signal, int step = 1) {
  fourier.RunWindows(signal, kWindow, step);
}

// The chirp's frequency at the centre of column c.
double CentreFrequency(const Chirp& chirp, int c, int step) { return chirp.Frequency(kFirst + c * step); }

// The largest distance, in cycles per sample, between the track and the
// chirp at the window centres.
double LargestMiss(const RidgeTrack& track, const Chirp& chirp, int step) {
  double largest = 0.0;
  for (std::size_t c = 0; c < track.frequency.size(); ++c)
    largest = std::max(largest, std::abs(track.frequency[c] - CentreFrequency(chirp, static_cast<int>(c), step)));
  return largest;
}

TEST(RidgeTracker, FollowsAChirpWithinTwoBinsInEveryWindow) {
  const Chirp chirp{1.0, -0.1, 2e-4};
  const AnalyticSignalClass signal = Selected([&](int k) { return chirp.At(k); });
  FourierFTA fourier(kFft);
  RunFourier(fourier, signal);
  const RidgeTrack track = TrackRidge(fourier, ResultLayout::kGrid);
  ASSERT_EQ(static_cast<int>(track.frequency.size()), fourier.Columns);
  EXPECT_LE(LargestMiss(track, chirp, 1), kTwoBins);
  for (double level : track.level) EXPECT_GT(level, -10.0);
}

// In each of these noise realisations the largest cell of a column leaves
// the chirp in at least one window in ten, and a track without the penalties
// follows the noise away from it.
TEST(RidgeTracker, StaysOnAChirpInNoiseWhereTheColumnPeaksJumpAway) {
  const Chirp chirp{1.0, -0.1, 2e-4};
  for (unsigned seed : {2u, 4u, 6u, 8u}) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 1.9);
    const AnalyticSignalClass signal =
        Selected([&](int k) { return chirp.At(k) + std::complex<double>(noise(random), noise(random)); });
    FourierFTA fourier(kFft);
    RunFourier(fourier, signal);
    int jumpedAway = 0;
    for (int c = 0; c < fourier.Columns; ++c)
      if (std::abs(fourier.FrequencyMatrix(testing::PeakRow(fourier, c), c) - CentreFrequency(chirp, c, 1)) > kTwoBins)
        ++jumpedAway;
    ASSERT_GE(jumpedAway * 10, fourier.Columns) << seed;
    const RidgeTrack track = TrackRidge(fourier, ResultLayout::kGrid, {}, CentreFrequency(chirp, 0, 1));
    EXPECT_LE(LargestMiss(track, chirp, 1), kTwoBins) << seed;
    const RidgeTrack unpenalised = TrackRidge(fourier, ResultLayout::kGrid, {0.0, 0.0, 3}, CentreFrequency(chirp, 0, 1));
    EXPECT_GT(LargestMiss(unpenalised, chirp, 1), kTwoBins) << seed;
  }
}

// Two chirps of equal strength crossing with opposite slopes of one bin per
// column (step 16): a track keeps the one it started on.
TEST(RidgeTracker, KeepsToTheChirpItStartedOnWhereTwoCross) {
  const int step = 16;
  const double slope = 1.0 / (kFft * step);
  const Chirp rising{1.0, -0.25, slope};
  const Chirp falling{1.0, 0.25, -slope};
  const AnalyticSignalClass signal =
      Selected([&](int k) { return rising.At(k) + falling.At(k); });
  FourierFTA fourier(kFft);
  RunFourier(fourier, signal, step);
  for (const Chirp& chirp : {rising, falling}) {
    const RidgeTrack track = TrackRidge(fourier, ResultLayout::kGrid, {}, CentreFrequency(chirp, 0, step));
    EXPECT_LE(LargestMiss(track, chirp, step), kTwoBins) << chirp.f0;
  }
}

TEST(RidgeTracker, AFlatImageGivesAStraightTrackFromTheFirstStrongestCell) {
  for (double value : {0.0, 1.0}) {
    testing::FixedFTA flat(50, 30);
    for (int c = 0; c < 30; ++c)
      for (int r = 0; r < 50; ++r) {
        flat.PowerMatrix(r, c) = value;
        flat.FrequencyMatrix(r, c) = -0.5 + r / 50.0;
      }
    flat.ValueMax = flat.ValueMin = value;
    const RidgeTrack track = TrackRidge(flat, ResultLayout::kGrid);
    ASSERT_EQ(track.row.size(), 30u);
    for (int c = 0; c < 30; ++c) {
      EXPECT_EQ(track.row[c], 0) << c;
      EXPECT_EQ(track.frequency[c], -0.5);
      EXPECT_EQ(track.level[c], value == 0.0 ? kRidgeLevelFloorDb : 0.0);
    }
    EXPECT_EQ(RidgeNodes(track).Count(), 2);
  }
}

// A matrix of fewer rows than the band reaches: jumps beyond it lead
// nowhere, and the track climbs to the strong row as far as it may.
TEST(RidgeTracker, AMatrixOfFewerRowsThanTheBandIsTrackedWithinIt) {
  testing::FixedFTA narrow(2, 6);
  for (int c = 0; c < 6; ++c) {
    narrow.PowerMatrix(0, c) = c == 0 ? 1.0 : 1e-3;
    narrow.PowerMatrix(1, c) = c == 0 ? 1e-3 : 1.0;
    narrow.FrequencyMatrix(0, c) = -0.25;
    narrow.FrequencyMatrix(1, c) = 0.25;
  }
  narrow.ValueMax = 1.0;
  narrow.ValueMin = 1e-3;
  const RidgeTrack track = TrackRidge(narrow, ResultLayout::kGrid, {0.0, 0.0, 7});
  EXPECT_EQ(track.row, (std::vector<int>{0, 1, 1, 1, 1, 1}));
}

TEST(RidgeTracker, ARunWithoutColumnsGivesAnEmptyTrackAndWrongSettingsAreRefused) {
  testing::FixedFTA empty(10, 0);
  EXPECT_TRUE(TrackRidge(empty, ResultLayout::kGrid).row.empty());
  EXPECT_TRUE(RidgeNodes({}).Empty());
  for (const RidgeTrackSettings& wrong : {RidgeTrackSettings{-1.0, 3.0, 3}, RidgeTrackSettings{1.0, NAN, 3},
                                          RidgeTrackSettings{1.0, 3.0, 8}, RidgeTrackSettings{1.0, 3.0, -1}})
    EXPECT_THROW(TrackRidge(empty, ResultLayout::kGrid, wrong), VorentaError);
}

TEST(RidgeTracker, FollowsTheComponentDotsOfAComponentEstimator) {
  // Hand-made component results: a dot on the chirp, a weaker one elsewhere
  // and an absent one per window.
  const int columns = 200;
  testing::FixedFTA dots(3, columns);
  dots.FreqMin = -0.5;
  dots.FreqMax = 0.5;
  for (int c = 0; c < columns; ++c) {
    dots.PowerMatrix(0, c) = 1.0;
    dots.FrequencyMatrix(0, c) = -0.2 + 1e-3 * c;
    dots.PowerMatrix(1, c) = 0.3;
    dots.FrequencyMatrix(1, c) = 0.35 - 1e-3 * c;
    dots.FrequencyMatrix(2, c) = -123.0;
  }
  dots.ValueMax = 1.0;
  dots.ValueMin = 0.0;
  const RidgeTrack track = TrackRidge(dots, ResultLayout::kComponents);
  ASSERT_EQ(track.frequency.size(), static_cast<std::size_t>(columns));
  for (int c = 0; c < columns; ++c) {
    EXPECT_DOUBLE_EQ(track.frequency[c], -0.2 + 1e-3 * c) << c;
    EXPECT_EQ(track.level[c], 0.0);
  }
}

TEST(RidgeTracker, NodesFollowTheBendsOfTheTrackWithinOneRow) {
  RidgeTrack track;
  for (int c = 0; c < 300; ++c) {
    const int row = c < 100 ? 10 : c < 200 ? 10 + (c - 100) / 4 : 35;  // flat, rising, flat
    track.row.push_back(row);
    track.frequency.push_back(row / 100.0);
    track.level.push_back(0.0);
  }
  const RidgeLine line = RidgeNodes(track);
  EXPECT_LE(line.Count(), 8);
  EXPECT_EQ(line.Node(0).position, 0.0);
  EXPECT_EQ(line.Nodes().back().position, 299.0);
  // Between the nodes the polyline stays within a row of the track.
  for (int i = 0; i + 1 < line.Count(); ++i) {
    const CoordTF a = line.Node(i);
    const CoordTF b = line.Node(i + 1);
    for (int c = static_cast<int>(a.position); c <= b.position; ++c) {
      const double onLine = a.value + (b.value - a.value) * (c - a.position) / (b.position - a.position);
      EXPECT_LE(std::abs(onLine - track.frequency[c]), 0.01 + 1e-12) << c;
    }
  }
  EXPECT_EQ(RidgeNodes(track, 3).Count(), 3);
}

// The tracked ridge's nodes, clicked on the image, give the same fit as the
// tracked line itself.
TEST(RidgeTracker, TheFitAlongATrackedRidgeEqualsTheFitAlongTheSameNodesPlacedByHand) {
  const Chirp chirp{1.0, -0.1, 2e-4};
  const AnalyticSignalClass signal = Selected([&](int k) { return chirp.At(k); });
  FourierFTA fourier(kFft);
  RunFourier(fourier, signal);
  const RidgeLine tracked = RidgeNodes(TrackRidge(fourier, ResultLayout::kGrid));
  ASSERT_GE(tracked.Count(), 2);

  // Ten pixels per column and per bin: no node lies within the editor's
  // reach of another, and every pixel of a node is its exact column and bin.
  Scale tfMap;
  tfMap.SetWidth(10 * (fourier.Columns - 1) + 1);
  tfMap.SetHeight(10 * (kFft - 1) + 1);
  tfMap.SetRanges(0, fourier.FrequencyMatrix(0, 0), fourier.Columns - 1, fourier.FrequencyMatrix(kFft - 1, 0));
  RidgeLineEditor hand;
  for (const CoordTF& node : tracked.Nodes())
    hand.PressAt(tfMap.Column(node.position), tfMap.Row(node.value), false, tfMap);
  ASSERT_EQ(hand.Line().Count(), tracked.Count());

  HarmonicFitSettings settings;
  PhaseMeter trackedMeter, handMeter;
  const auto fromTrack = trackedMeter.Measure(tracked, std::nullopt, signal, kFirst, kSamples - 1 - kFirst, settings);
  const auto byHand = handMeter.Measure(hand.Line(), std::nullopt, signal, kFirst, kSamples - 1 - kFirst, settings);
  ASSERT_TRUE(fromTrack && byHand);
  EXPECT_NEAR(fromTrack->relativeError, byHand->relativeError, 1e-9);
  EXPECT_NEAR(fromTrack->phase, byHand->phase, 1e-9);
}

}  // namespace
}  // namespace vorenta
