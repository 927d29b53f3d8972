#pragma once
// "Save matrix...": the result of a time-frequency run as CSV text, the
// whole of it or the part the image shows.
//
// Grid estimators (one row per frequency bin): a header line
//   frequency[,frequency*Fs],<centre sample of window c>,...
// then one line per matrix row, lowest frequency first: the row's frequency
// in cycles per sample, the same times Fs when Fs is not 1, and the row's
// value in each window.
// Component estimators ("Symplex", "WVS"): a header line
//   sample,component,frequency[,frequency*Fs],amplitude
// then one line per component of each window, window by window: the
// window's centre sample, the component's row, its frequency and its value
// (amplitude divided by the window's largest). Components a window lacks
// are left out.
// Numbers use "." and the shortest digits that read back as the same double;
// lines end with "\n". The file is written whole or not at all.

#include <string>

#include "core/scale.h"
#include "timefreq/analysis_parameters.h"
#include "timefreq/fta.h"

namespace vorenta {

enum class ResultLayout { kGrid, kComponents };

// The layout of a method of the list: components for "Symplex" and "WVS".
ResultLayout LayoutOfMethod(TfMethod method);

// The part of a result to write: windows firstColumn .. lastColumn and rows
// firstRow .. lastRow (grid estimators; component estimators write every
// row), components only when their frequency lies within lowestFrequency ..
// highestFrequency. Ranges are limited to the matrices when written; an
// empty range writes the header (and, on a grid, the row frequencies).
struct ResultRange {
  int firstColumn = 0;
  int lastColumn = -1;
  int firstRow = 0;
  int lastRow = -1;
  double lowestFrequency = -0.5;
  double highestFrequency = 0.5;
};

// Every window and row; components over -0.5 .. 0.5, which holds every
// frequency an estimator gives and none of the markers of lacking
// components.
ResultRange WholeResult(const FTA& analysis);

// What the image shows: the windows and rows whose cells lie within the
// ranges of `cellMap` (columns, rows), the components within the frequency
// range of `tfMap`.
ResultRange VisibleResult(const FTA& analysis, const Scale& cellMap, const Scale& tfMap);

inline constexpr char kNoResultToSaveMessage[] = "Save matrix: there is no result to save";

// Writes `range` of the result of `analysis` to `fileName`. samplingRate is
// the "Fs=" value: below 1e-20 or not finite it counts as 1, and at 1 no
// frequency*Fs column is written. Throws VorentaError, leaving nothing
// under fileName (nor changing what it held):
//  - kNoResultToSaveMessage, before creating anything, when the run has
//    no window;
//  - 'Save matrix: the value of row <r>, window <c> is not a number' (or
//    'the frequency of row <r>, window <c> ...') for a cell that is NaN or
//    infinite;
//  - the messages of ReplacingFile when the file cannot be created or
//    written.
void SaveResultCsv(const std::string& fileName, const FTA& analysis, ResultLayout layout, const ResultRange& range,
                   double samplingRate);

}  // namespace vorenta
