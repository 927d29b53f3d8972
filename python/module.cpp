// The compiled half of the `vorenta` package; the documented API is the
// pure-Python layer in vorenta/__init__.py, which validates the arguments
// and calls these functions.

#include <new>
#include <string>

#include <pybind11/pybind11.h>

#include "core/error.h"
#include "core/messages.h"
#include "core/random.h"
#include "python/bindings.h"
#include "python/engine_access.h"
#include "spectrum/fit_table.h"

namespace py = pybind11;

namespace {

// A new exception class vorenta._engine.<name> with `bases`, set on `module`.
PyObject* AddExceptionClass(py::module_& module, const char* name, py::handle bases, const char* doc) {
  const std::string qualified = "vorenta._engine." + std::string(name);
  PyObject* type = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, bases.ptr(), nullptr);
  if (!type) throw py::error_already_set();
  module.add_object(name, py::handle(type));
  return type;
}

}  // namespace

PYBIND11_MODULE(_engine, module) {
  module.doc() = "Vorenta's engine for the vorenta package (use `import vorenta`).";
  // The engine's refusals; the two that Python has a class for are also
  // instances of it, so `except FileNotFoundError` and `except MemoryError`
  // catch them.
  static PyObject* const error =
      AddExceptionClass(module, "Error", PyExc_RuntimeError, "A refusal of the engine; str(error) is its message.");
  static PyObject* const fileOpenError =
      AddExceptionClass(module, "FileOpenError", py::make_tuple(py::handle(error), py::handle(PyExc_FileNotFoundError)),
                        "The file cannot be opened (\"Нельзя открыть файл\").");
  static PyObject* const outOfMemoryError =
      AddExceptionClass(module, "OutOfMemoryError", py::make_tuple(py::handle(error), py::handle(PyExc_MemoryError)),
                        "The engine ran out of memory (\"Недостаточно памяти\").");
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const vorenta::VorentaError& refusal) {
      const std::string message = refusal.what();
      PyObject* type = error;
      if (message == vorenta::kCannotOpenFileMessage) type = fileOpenError;
      if (message == vorenta::kOutOfMemoryMessage) type = outOfMemoryError;
      PyErr_SetString(type, message.c_str());
    } catch (const std::bad_alloc&) {
      PyErr_SetString(outOfMemoryError, vorenta::kOutOfMemoryMessage);
    }
  });
  vorenta::python::InstallMessageCollector();
  // The program's start-up: the generator seeded from the clock, then the
  // sinusoid fit's start frequencies drawn from it.
  vorenta::SeedRandomFromClock();
  vorenta::FillFitTable();
  vorenta::python::RegisterSignalFunctions(module);
  vorenta::python::RegisterSpectrumFunctions(module);
  vorenta::python::RegisterTfFunctions(module);
  vorenta::python::RegisterRidgeFunctions(module);
}
