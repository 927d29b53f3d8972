#pragma once
// The refusal of a moving-window run that has nothing to analyse.

#include "core/signal_store.h"
#include "timefreq/analysis_parameters.h"

namespace vorenta {

// Throws VorentaError "<method> method problem solving" (the method's list
// caption, trailing blanks dropped) when every sample within one
// window length of the analysed range RangeStart .. RangeEnd of `signal` is
// zero in both channels: every window of the run would be all zero, and the
// estimators would only normalise nothing. A run whose input has something
// somewhere keeps its zero columns for the all-zero windows.
void RefuseAllZeroInput(const AnalyticSignalClass& signal, TfMethod method, int windowSize);

}  // namespace vorenta
