#pragma once
// How many worker threads a time-frequency run uses.

namespace vorenta {

// The environment variable that sets the application's thread count.
inline constexpr const char* kThreadCountVariable = "VORENTA_THREADS";

// A positive integer in VORENTA_THREADS, otherwise one thread per hardware
// thread (at least 1).
int DefaultThreadCount();

// `requested` when it is positive, otherwise DefaultThreadCount().
int ResolveThreadCount(int requested);

}  // namespace vorenta
