#include "python/engine_access.h"

#include <utility>

#include "core/error.h"
#include "core/message_sink.h"

namespace py = pybind11;

namespace vorenta::python {

namespace {

std::mutex engineLock;
// Messages the engine showed during the running call; guarded by engineLock.
std::string collectedMessages;
// Set while this thread runs an engine call: a call from inside it (a
// progress callback calling the module) would wait for the lock forever.
thread_local bool callingEngine = false;

constexpr char kReentrantCallMessage[] = "vorenta functions cannot be called from a progress callback";

}  // namespace

void InstallMessageCollector() {
  SetMessageSink([](const std::string& message) {
    if (!collectedMessages.empty()) collectedMessages += '\n';
    collectedMessages += message;
  });
}

EngineAccess::EngineAccess() {
  if (callingEngine) throw VorentaError(kReentrantCallMessage);
  gil_ = new py::gil_scoped_release;
  lock_ = std::unique_lock(engineLock);
  callingEngine = true;
  collectedMessages.clear();
}

EngineAccess::~EngineAccess() { Release(); }

void EngineAccess::Release() {
  if (!gil_) return;
  collectedMessages.clear();
  callingEngine = false;
  lock_.unlock();
  delete std::exchange(gil_, nullptr);
}

bool EngineAccess::PollPython(const py::object& callback, double argument) {
  if (stopped_) return true;
  py::gil_scoped_acquire gil;
  if (PyErr_CheckSignals() != 0) {
    stopped_ = true;
  } else if (!callback.is_none()) {
    try {
      callback(argument);
    } catch (py::error_already_set& error) {
      error.restore();
      stopped_ = true;
    }
  }
  return stopped_;
}

void EngineAccess::Finish() {
  std::string messages = std::move(collectedMessages);
  Release();
  if (PyErr_Occurred()) throw py::error_already_set();
  if (!messages.empty()) throw VorentaError(messages);
}

}  // namespace vorenta::python
