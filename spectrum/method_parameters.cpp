/*
 * Holds the spectrum tab's method list, its alias spellings, the field layout for each item and
 * every parameter clamp. Each order clamp passes a method-specific limit derived from N to
 * LimitOrder. LimitOrder also caps that limit by the component table's capacity. The subspace
 * clamp adjusts M and then q in a fixed order, and SubspaceDimensionsUsable tells whether the
 * result can run.
 */
#include "spectrum/method_parameters.h"

#include <algorithm>

#include "core/typed_name.h"
#include "spectrum/result_model.h"

namespace vorenta {

namespace {

// Other spellings of the list's items: the correct one of "AR Covarience"
// and the time-frequency tab's names for the same methods.
struct MethodAlias {
  std::string_view name;
  int item;
};
// Searched only after the list itself, so a spelling found in the list always takes the list's
// index.
constexpr MethodAlias kMethodAliases[] = {
    {"AR Covariance", method_item::kArCovariance},
    {"AR Covar", method_item::kArCovariance},
    {"Prony Modified", method_item::kPronyModified},
};

// Limits an order to 0 .. min(methodLimit, capacity of the component table).
int LimitOrder(int requested, std::int64_t methodLimit) {
  // A negative method limit becomes 0. For Burg with N = 0 the limit is -1, so every request gives
  // 0.
  const std::int64_t limit = std::clamp<std::int64_t>(methodLimit, 0, kLargestComponentCount);
  return static_cast<int>(std::clamp<std::int64_t>(requested, 0, limit));
}

}  // namespace

std::optional<int> FindMethodListItem(std::string_view name) {
  for (std::size_t i = 0; i < kMethodListItems.size(); ++i) {
    // Matching uses SameTypedName, so differences it ignores (case, as in "ar burg") still find
    // the item.
    if (SameTypedName(name, kMethodListItems[i])) return static_cast<int>(i);
  }
  for (const MethodAlias& alias : kMethodAliases) {
    if (SameTypedName(name, alias.name)) return alias.item;
  }
  return std::nullopt;
}

MethodFieldLayout MethodListLayout(int itemIndex) {
  constexpr std::string_view kExponents = "Number of exponents:";
  constexpr std::string_view kDimension = "Dimension of the eigenvectors:";
  switch (itemIndex) {
    case method_item::kPeriodogram:
      return MethodFieldLayout{{}, false, false, false};
    case method_item::kPronyModified:
      return MethodFieldLayout{"Number of complex exponents:", true, false, true};
    case method_item::kProny:
      return MethodFieldLayout{kExponents, true, false, true};
    case method_item::kArBurg:
    case method_item::kArCovariance:
      return MethodFieldLayout{"AR parameter:", true, false, true};
    case method_item::kMusic:
    case method_item::kEv:
      return MethodFieldLayout{kDimension, true, true, false};
    // Every index not named above, including out-of-range ones, gets the Simplex layout.
    default:  // "Simplex", "Quasi-Newton" and anything outside the list
      return MethodFieldLayout{kExponents, true, false, true};
  }
}

int ClampExtrapolationLength(int requested, bool fieldEnabled) {
  // A disabled field always gives 0; an enabled one is limited to 0 .. 100.
  return fieldEnabled ? std::clamp(requested, 0, kLargestExtrapolationLength) : 0;
}

// The limit is N - 1: with N = 1 the order is 0, which stops the run before computing.
int ClampBurgOrder(int requested, std::int64_t selectionLength) { return LimitOrder(requested, selectionLength - 1); }

int ClampCovarianceOrder(int requested, std::int64_t selectionLength) {
  // Integer division: N = 6 gives 12 / 3 = 4, and N = 7 gives 14 / 3 = 4.
  return LimitOrder(requested, 2 * selectionLength / 3);
}

int ClampPronyOrder(int requested, std::int64_t selectionLength) {
  // N = 7 gives 3; N = 1 gives 0.
  return LimitOrder(requested, selectionLength / 2);
}

int ClampPronyModifiedOrder(int requested, std::int64_t selectionLength) {
  return LimitOrder(requested, 2 * selectionLength / 3);
}

int ClampSinusoidCount(int requested) { return std::clamp(requested, 0, kLargestSinusoidCount); }

int ClampSinusoidCountToSelection(int requested, std::int64_t selectionLength) {
  // A negative length counts as 0, so the limit and the result are 0.
  const std::int64_t limit = 2 * std::max<std::int64_t>(selectionLength, 0) / 3;
  return static_cast<int>(std::min<std::int64_t>(ClampSinusoidCount(requested), limit));
}

SubspaceDimensions ClampSubspaceDimensions(int vectorDimension, int signalDimension, std::int64_t selectionLength) {
  int m = std::max(vectorDimension, 2);
  const std::int64_t half = std::max<std::int64_t>(selectionLength, 0) / 2;
  // Example: M = 10, N = 12 gives min(10, 6, 1000) = 6.
  m = static_cast<int>(std::min<std::int64_t>({m, half, kLargestSubspaceDimension}));
  int q = signalDimension;
  // This adjusts q after M is final. With M = 6 and q = 12, q becomes 5.
  if (q >= m) q = m - 1;
  // With N = 3, M drops to 1 and q to 0, so q is raised to 1. That is not below M, so
  // SubspaceDimensionsUsable rejects it.
  if (q <= 0) q = 1;
  return SubspaceDimensions{m, q};
}

bool SubspaceDimensionsUsable(const SubspaceDimensions& dimensions) {
  return dimensions.VectorDimension >= 2 && dimensions.SignalDimension > 0 &&
         dimensions.SignalDimension < dimensions.VectorDimension;
}

}  // namespace vorenta
