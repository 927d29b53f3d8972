#pragma once
// Runs an engine computation on a worker thread while the user-interface
// thread goes on processing its events, so the window keeps repainting and
// responding during a long run. The caller returns only when the work is
// done, as with a direct call, and gets its result or its exception.
//
// The work must not touch any widget, and while it runs the user interface
// must not read or write what the work writes: the caller freezes the views
// that draw from it and refuses the commands that use it (BusyState).

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <future>
#include <utility>

namespace vorenta {

template <typename Work>
auto RunInBackground(Work&& work) {
  auto result = std::async(std::launch::async, std::forward<Work>(work));
  constexpr auto kPoll = std::chrono::milliseconds(10);
  while (result.wait_for(kPoll) != std::future_status::ready) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(kPoll.count()));
  }
  return result.get();
}

}  // namespace vorenta
