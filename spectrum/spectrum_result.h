#pragma once
// What a spectrum run leaves for its callers, as values: a copy of the
// result model (spectrum/result_model.h) and of the SampleBuffer entries the
// run wrote, taken when the run ends. The window, vorenta-cli and the Python
// module present this copy, so nothing reads the process-wide tables after
// the call, while other runs may be writing them.

#include <cstdint>
#include <vector>

#include "core/signal_store.h"
#include "spectrum/result_model.h"

namespace vorenta {

struct SpectrumRunReport;

// One component: amplitude in signal units, frequency in cycles per sample,
// phase in radians at the first selected sample, damping per sample.
struct ComponentRecord {
  double Amplitude = 0;
  double Frequency = 0;
  double Phase = 0;
  double Damping = 0;
};

struct SpectrumResult {
  // One of the result_kind values.
  std::int32_t Kind = result_kind::kNone;
  // Entries 0 .. ComponentCount-1 of ComponentTable.
  std::vector<ComponentRecord> Components;
  // Entry ComponentCount: the constant term of a sinusoid fit.
  ComponentRecord ConstantTerm;
  // SpectrumDb in its bin order (decibels), 10000 values; empty for a
  // sinusoid fit.
  std::vector<double> LevelDb;
  // The merged lines of a sinusoid fit (SpectrumLines.Merged, amplitudes in
  // decibels); empty for the other methods.
  std::vector<SinModel> Lines;
  // SampleBuffer entries 0 .. ModelLength + ForecastLength - 1: the staged
  // selection or its model, then the forecast.
  std::vector<ComplexSample> Model;
};

// The copy after a run that computed, its extent from `report`'s
// ModelLength and ForecastLength.
SpectrumResult TakeSpectrumResult(const SpectrumRunReport& report);

// Model entries taken again from SampleBuffer, as many as `result` holds
// (after the model was rebuilt without some components).
void RetakeModel(SpectrumResult& result);

// Whether a kind's SampleBuffer entries are a fitted model with its
// forecast (the fits and Prony) or the staged samples with their
// prediction (AR); the periodogram and the subspace methods leave the
// staged samples only.
bool LeavesModel(std::int32_t kind);

// Whether a kind has a component table: the sinusoid fits and Prony.
bool ListsComponents(std::int32_t kind);

// The component table's rows as the command line and the Python module
// give them: for a sinusoid fit the constant term (frequency 0) first, then
// the components, damping 0 throughout; for Prony the components; nothing
// for the other kinds.
std::vector<ComponentRecord> ComponentRows(const SpectrumResult& result);

// The curve in ascending frequency: entry i is bin (i + 5000) mod 10000,
// frequency -0.5 + i/10000; empty for a sinusoid fit.
std::vector<double> LevelsByFrequency(const SpectrumResult& result);

// The merged lines in ascending frequency (lines of one frequency keep
// their order).
std::vector<SinModel> LinesByFrequency(const SpectrumResult& result);

}  // namespace vorenta
