#pragma once
// Exclusive access to the engine from Python. The engine keeps process-wide
// state (the signal store, SampleBuffer, the component table, the fit
// buffers), so every call runs under one lock, with the GIL released so that
// other Python threads go on meanwhile. The engine's messages are collected
// and raised as vorenta.Error when the call returns.

#include <mutex>
#include <string>

#include <pybind11/pybind11.h>

namespace vorenta::python {

// Installs the message sink that collects the engine's messages; once, when
// the module is imported.
void InstallMessageCollector();

// Held for the duration of one engine call: releases the GIL first, then
// takes the engine lock (in this order, so a thread waiting for the lock never
// holds the GIL that the running call needs for its callbacks).
class EngineAccess {
 public:
  // Throws VorentaError when this thread is inside an engine call already
  // (a progress callback calling the module), which would never get the lock.
  EngineAccess();
  ~EngineAccess();
  EngineAccess(const EngineAccess&) = delete;
  EngineAccess& operator=(const EngineAccess&) = delete;

  // From inside the call (engine callbacks): takes the GIL, checks for
  // Ctrl+C and runs `callback` when given. Returns true when the call must
  // stop: a signal handler raised or the callback threw. The Python error
  // stays pending and Finish raises it.
  bool PollPython(const pybind11::object& callback = pybind11::none(), double argument = 0.0);

  // Ends the engine part of the call: raises a pending Python error (Ctrl+C,
  // a callback's exception), then vorenta.Error with the engine's collected
  // messages, if any. Releases the lock and takes the GIL back first.
  void Finish();

 private:
  void Release();

  pybind11::gil_scoped_release* gil_ = nullptr;
  std::unique_lock<std::mutex> lock_;
  bool stopped_ = false;
};

}  // namespace vorenta::python
