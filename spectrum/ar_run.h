#pragma once
// The run shared by the autoregressive methods.

#include <cstdint>

#include "core/signal_store.h"
#include "spectrum/spectrum_run.h"

namespace vorenta {

// An AR kernel: (segment, capacity, length, order, output, spectrumLength) ->
// failure code, 0 on success.
using ArKernel = int (*)(ComplexSample*, int, int, int, double*, int);
// The method's order limit: (requested order, selection length N) -> order used.
using ArOrderClamp = int (*)(int, std::int64_t);

// ResultKind := kind; the order clamped by `clamp` becomes ComponentCount and
// MainParameterUsed; order 0 or an empty selection: nothing computed.
// Otherwise stages the selection's first 10000 samples in SampleBuffer, runs
// `kernel` on the whole selection brought to order one (SelectionScaling)
// with SpectrumDb (10000 bins) as output and room for the forecast after it,
// copies the forecast, scaled back, into SampleBuffer after the staged
// samples as far as it reaches (none when N >= 10000), then FinishSpectrum. The kernel's storage is O(N). Throws VorentaError(message)
// for an all-zero selection, a kernel failure, a floating-point fault or
// exhausted memory.
SpectrumRunReport RunArMethod(const SpectrumRunRequest& request, std::int32_t kind, ArOrderClamp clamp,
                              ArKernel kernel, const char* message);

}  // namespace vorenta
