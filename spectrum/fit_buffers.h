#pragma once
// The data a sinusoid fit works on: process-wide, because the minimisers call
// their objective without context. The spectrum-tab fits load the whole
// selection here; the moving-window estimators load their own windows.

#include <cstdint>
#include <vector>

#include "core/power_of_two_scaling.h"

namespace vorenta {

// Real parts (channel 1) and imaginary parts (channel 2) of the samples being
// fitted; entries 0 .. FitLength-1 are valid. Both are sized by the loaders
// below for as many samples as the data have; a smaller load keeps their
// memory for the next.
extern std::vector<double> FitBufferRe;
extern std::vector<double> FitBufferIm;
// Number of valid samples. Readers clamp it into the buffers' size, so a
// stray value can never index outside them.
extern int FitLength;

// The number of fit-buffer entries a reader may use: FitLength clamped into
// 0 .. the buffers' size.
int FitSampleCount();

// Sizes both buffers for count samples (a negative count gives 0) and sets
// FitLength to it; the caller then writes entries 0 .. count-1. Throws
// std::bad_alloc when memory is short (FitLength is then 0).
void SizeFitBuffers(int count);

// Copies the whole selection start .. end (inclusive; N = end - start + 1,
// empty when end < start) from Channel1 and Channel2 (reads outside a channel
// give 0), each sample multiplied by `scaling`, sets FitLength to N and
// returns it. Throws std::bad_alloc when memory is short or N exceeds the int
// range.
int LoadFitBuffersFromSelection(std::int32_t start, std::int32_t end, const PowerOfTwoScaling& scaling = {});

// Copies count samples from re and im (a negative count gives 0; the arrays
// must hold count values), sets FitLength to the count and returns it.
int LoadFitBuffers(const double* re, const double* im, int count);

}  // namespace vorenta
