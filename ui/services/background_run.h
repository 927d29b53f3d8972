#pragma once
// The one way the window stays alive while the engine works: the engine
// computation runs on a worker thread while the user-interface thread goes
// on processing its events, so the window keeps repainting and responding.
// The caller returns only when the work is done, as with a direct call, and
// gets its result or its exception. The work reports its progress and
// learns of stop requests through a WindowRunCallback
// (ui/services/window_run_callback.h).
//
// The work must not touch any widget, and while it runs the user interface
// must not read or write what the work writes: the caller freezes the views
// that draw from it and refuses the commands that use it (BusyState).

#include <QEventLoop>
#include <QMetaObject>
#include <future>
#include <utility>

namespace vorenta {

template <typename Work>
auto RunInBackground(Work&& work) {
  QEventLoop loop;
  // The loop sleeps until an event comes (a click, a report from the run)
  // and leaves once the work has ended, however it ended.
  auto result = std::async(std::launch::async, [&loop, work = std::forward<Work>(work)]() mutable {
    struct QuitAtEnd {
      QEventLoop& loop;
      ~QuitAtEnd() {
        QEventLoop* target = &loop;
        QMetaObject::invokeMethod(target, [target] { target->quit(); }, Qt::QueuedConnection);
      }
    } quitAtEnd{loop};
    return work();
  });
  loop.exec();
  return result.get();
}

}  // namespace vorenta
