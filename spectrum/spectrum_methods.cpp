/*
 * Maps each method-list item to its engine call through a table kept in list order, and runs an
 * item so that its report also carries a value copy of the results. RunSpectrumMethod takes that
 * copy straight after the run returns, before a later run can rewrite the process-wide tables.
 */
#include "spectrum/spectrum_methods.h"

#include <array>

#include "spectrum/ar_burg.h"
#include "spectrum/ar_covariance.h"
#include "spectrum/method_parameters.h"
#include "spectrum/periodogram.h"
#include "spectrum/prony.h"
#include "spectrum/prony_modified.h"
#include "spectrum/result_model.h"
#include "spectrum/sinusoid_fit.h"
#include "spectrum/subspace.h"

namespace vorenta {

namespace {

// In method-list order.
constexpr std::array<SpectrumRunFunction, kMethodListItems.size()> kMethodRuns = {
    RunPeriodogram,     // "Periodogram"
    RunSimplexFit,      // "Simplex"
    RunQuasiNewtonFit,  // "Quasi-Newton"
    RunProny,           // "Prony"
    RunPronyModified,   // "PronyModif"
    RunArBurg,          // "AR Burg"
    RunArCovariance,    // "AR Covarience"
    RunMusic,           // "Music"
    RunEv,              // "EV"
};

}  // namespace

SpectrumRunFunction SpectrumMethodRun(int itemIndex) {
  // An index outside the table falls back to the method_item::kSimplex entry, so the lookup never
  // reads past its nine entries; -1 and 9 both take that entry.
  if (itemIndex < 0 || itemIndex >= static_cast<int>(kMethodRuns.size())) itemIndex = method_item::kSimplex;
  return kMethodRuns[itemIndex];
}

SpectrumRunFunction SpectrumMethodRun(std::string_view name) {
  const std::optional<int> item = FindMethodListItem(name);
  return item ? SpectrumMethodRun(*item) : nullptr;
}

SpectrumRunReport RunSpectrumMethod(int itemIndex, const SpectrumRunRequest& request) {
  SpectrumRunReport report = SpectrumMethodRun(itemIndex)(request);
  // A run that did not compute leaves older results in the tables, so only its Kind is copied
  // then.
  if (report.Computed) {
    report.Result = TakeSpectrumResult(report);
  } else {
    report.Result.Kind = ResultKind;
  }
  return report;
}

}  // namespace vorenta
