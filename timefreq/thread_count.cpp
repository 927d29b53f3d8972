/*
 * Works out a worker thread count from a request, the environment or the hardware.
 */
#include "timefreq/thread_count.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace vorenta {

int DefaultThreadCount() {
  if (const char* text = std::getenv(kThreadCountVariable)) {
    int count = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, count);
    // The whole value must parse as a positive int: "8" is taken, while "8x", "0" or "-2" fall
    // through to the hardware count, which is 1 when unknown.
    if (error == std::errc() && stop == end && count > 0) return count;
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? static_cast<int>(hardware) : 1;
}

int ResolveThreadCount(int requested) { return requested > 0 ? requested : DefaultThreadCount(); }

}  // namespace vorenta
