/*
 * Refuses a moving-window run whose input is zero in both channels over the analysed range widened
 * by one window on each side, by throwing VorentaError named after the method.
 */
#include "timefreq/all_zero_input.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/error.h"

namespace vorenta {
namespace {

bool AllZero(std::span<const double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return v == 0.0; });
}

}  // namespace

void RefuseAllZeroInput(const AnalyticSignalClass& signal, TfMethod method, int windowSize) {
  // A window size below 1 still widens the range by one sample.
  const std::int64_t reach = std::max(windowSize, 1);
  // The run's range as the run reads it: a negative end is "beyond the signal".
  const auto count = static_cast<std::uint32_t>(signal.Channel1.Count());
  // A negative RangeEnd becomes huge as an unsigned value and maps to the last sample; for
  // example, with count 500 and RangeEnd -1, end is 499.
  const std::int64_t end = static_cast<std::uint32_t>(signal.RangeEnd) < count ? signal.RangeEnd : count - 1LL;
  const std::int64_t first = std::int64_t{std::min(signal.RangeStart, signal.RangeEnd)} - reach;
  const std::int64_t last = end + reach;
  // The samples first .. last that the channel holds.
  const auto part = [first, last](const SignalClass& channel) {
    const std::span<const double> values = channel.Values();
    const auto size = static_cast<std::int64_t>(values.size());
    const std::int64_t begin = std::clamp<std::int64_t>(first, 0, size);
    // Stop never falls below begin, so the length is never negative; a range wholly outside the
    // channel gives an empty span, which AllZero counts as all zero.
    const std::int64_t stop = std::clamp<std::int64_t>(last + 1, begin, size);
    return values.subspan(static_cast<std::size_t>(begin), static_cast<std::size_t>(stop - begin));
  };
  if (!AllZero(part(signal.Channel1)) || !AllZero(part(signal.Channel2))) return;
  std::string_view name = TfMethodName(method);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  throw VorentaError(std::string(name) + " method problem solving");
}

}  // namespace vorenta
