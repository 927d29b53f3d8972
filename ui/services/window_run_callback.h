#pragma once
// The window's callback of an engine run that works on a worker thread
// (RunInBackground): the run's progress reaches the user-interface thread,
// and the interface's stop requests reach the run. The handlers run on the
// thread of `context` (the user-interface thread); Request may be called
// from any thread.

#include <QObject>
#include <atomic>
#include <chrono>
#include <functional>

#include "core/run_callback.h"

namespace vorenta {

class WindowRunCallback : public RunCallback {
 public:
  explicit WindowRunCallback(QObject* context) : context_(context) {}

  // A moving-window run's progress (at most 1000 reports a run). The run
  // waits until it is shown, so it is never more than one report ahead of
  // the window: a Pause clicked while a report is on screen takes effect at
  // the next one.
  std::function<void(const WindowProgress&)> ShowWindowProgress;
  // A fit's progress inside a pass, queued and at most every 50 ms.
  std::function<void(const FitProgress&)> ShowPassProgress;
  // After each pass of a fit: the run waits until this has returned, so it
  // may read what the pass left in the result model; its answer counts
  // unless a request says more.
  std::function<RunAnswer(const FitProgress&)> PassEnded;

  // What the run hears at its next report, until Reset. A stronger answer
  // replaces a weaker one (kAbandon over kStop over kContinue).
  void Request(RunAnswer answer);
  RunAnswer Requested() const { return requested_.load(); }
  // A new run: no request, the throttle restarted.
  void Reset();

  RunAnswer OnFitProgress(const FitProgress& progress) override;
  RunAnswer OnWindowProgress(const WindowProgress& progress) override;

 private:
  QObject* context_;
  std::atomic<RunAnswer> requested_ = RunAnswer::kContinue;
  std::chrono::steady_clock::time_point lastShown_;
};

}  // namespace vorenta
