// The compiled half of the `vorenta` package; the documented API is the
// pure-Python layer in vorenta/__init__.py, which validates the arguments
// and calls these functions.

#include <pybind11/pybind11.h>

#include "core/error.h"
#include "core/random.h"
#include "python/bindings.h"
#include "python/engine_access.h"
#include "spectrum/fit_table.h"

namespace py = pybind11;

PYBIND11_MODULE(_engine, module) {
  module.doc() = "Vorenta's engine for the vorenta package (use `import vorenta`).";
  py::register_exception<vorenta::VorentaError>(module, "Error", PyExc_RuntimeError);
  vorenta::python::InstallMessageCollector();
  // The program's start-up: the generator seeded from the clock, then the
  // sinusoid fit's start frequencies drawn from it.
  vorenta::SeedRandomFromClock();
  vorenta::FillFitTable();
  vorenta::python::RegisterSignalFunctions(module);
  vorenta::python::RegisterSpectrumFunctions(module);
  vorenta::python::RegisterTfFunctions(module);
}
