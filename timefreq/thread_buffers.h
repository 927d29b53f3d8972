#pragma once
// Work arrays of the estimators whose windows run on several threads at
// once: each thread has its own set of each kind, kept between windows (and
// runs) so that a window allocates nothing.

namespace vorenta {

template <class Buffers>
Buffers& ThreadBuffers() {
  thread_local Buffers buffers;
  return buffers;
}

}  // namespace vorenta
