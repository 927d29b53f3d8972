#pragma once
// Creates the estimator of a method with its parameters. Who wants to see
// the run's progress registers a callback with the estimator (FTA::Callback).

#include <memory>

#include "timefreq/analysis_parameters.h"
#include "timefreq/fta.h"

namespace vorenta {

// Throws std::out_of_range for a method outside the list.
std::unique_ptr<FTA> CreateAnalysis(const AnalysisParameters& p);

}  // namespace vorenta
