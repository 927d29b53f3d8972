#pragma once
// The failure messages of the spectrum methods, as the user reads them.

namespace vorenta {

inline constexpr char kPeriodogramFailureMessage[] = "Periodogram method problem solving";
inline constexpr char kBurgFailureMessage[] = "Burg method problem solving";
inline constexpr char kCovarianceFailureMessage[] = "Covarience method problem solving";
inline constexpr char kSubspaceFailureMessage[] = "MUSIC problem solving";
// A selection whose data matrix would not fit the memory "Music" and "EV"
// allow themselves: prefix + vector dimension M + separator + the longest
// selection they take with that M.
inline constexpr char kSubspaceSelectionTooLongPrefix[] =
    "Выборка слишком длинна для Music и EV при размерности векторов ";
inline constexpr char kSubspaceSelectionTooLongSeparator[] = "; наибольшая длина выборки: ";

}  // namespace vorenta
