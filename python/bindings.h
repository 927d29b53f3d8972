#pragma once
// The parts of the `_engine` extension module, each registering its functions.

#include <pybind11/pybind11.h>

namespace vorenta::python {

void RegisterSignalFunctions(pybind11::module_& module);    // read_signal, generate, analytic, fft
void RegisterSpectrumFunctions(pybind11::module_& module);  // spectrum, its method list
void RegisterTfFunctions(pybind11::module_& module);        // tf, its method list
void RegisterRidgeFunctions(pybind11::module_& module);     // ridge, harmonic_fit, the palettes

}  // namespace vorenta::python
