/*
 * Carries a worker-thread run's reports to the context object's thread through invokeMethod, and
 * answers each report with the strongest stop request so far. Pass ends and window reports block
 * the worker until their handler has run; progress inside a pass is queued and thinned by the time
 * of the last one shown.
 */
#include "ui/services/window_run_callback.h"

#include <QMetaObject>

namespace vorenta {

namespace {

// How often the progress inside a pass is handed to the window.
constexpr auto kPassProgressInterval = std::chrono::milliseconds(50);

RunAnswer Stronger(RunAnswer a, RunAnswer b) { return static_cast<int>(a) > static_cast<int>(b) ? a : b; }

}  // namespace

void WindowRunCallback::Request(RunAnswer answer) {
  RunAnswer current = requested_.load();
  // On failure compare_exchange_weak reloads current, so concurrent requests retry against the
  // newest value and one never lowers another.
  while (!requested_.compare_exchange_weak(current, Stronger(current, answer))) {
  }
}

void WindowRunCallback::Reset() {
  requested_ = RunAnswer::kContinue;
  lastShown_ = {};
}

RunAnswer WindowRunCallback::OnFitProgress(const FitProgress& progress) {
  if (progress.PassEnded) {
    RunAnswer answer = RunAnswer::kContinue;
    if (PassEnded) {
      // Capturing answer by reference works because the blocking connection returns only after the
      // lambda has run.
      QMetaObject::invokeMethod(
          context_, [this, &answer, progress] { answer = PassEnded(progress); }, Qt::BlockingQueuedConnection);
    }
    return Stronger(answer, Requested());
  }
  const auto now = std::chrono::steady_clock::now();
  if (ShowPassProgress && now - lastShown_ >= kPassProgressInterval) {
    lastShown_ = now;
    QMetaObject::invokeMethod(context_, [this, progress] { ShowPassProgress(progress); }, Qt::QueuedConnection);
  }
  return Requested();
}

RunAnswer WindowRunCallback::OnWindowProgress(const WindowProgress& progress) {
  if (ShowWindowProgress) {
    QMetaObject::invokeMethod(context_, [this, progress] { ShowWindowProgress(progress); },
                              Qt::BlockingQueuedConnection);
  }
  return Requested();
}

}  // namespace vorenta
