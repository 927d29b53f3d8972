#pragma once
// Worker threads for the windows of a run or the bands of an image: the
// indices first .. end-1 are claimed in blocks in increasing order and
// handed to `work` on the workers, while the thread that owns the pool waits
// for a prefix of them (to report progress) or stops the claiming (to
// pause). Each index is given to `work` at most once, all of them unless the
// pool is stopped; the workers may run ahead of what the owner waits for.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vorenta {

class WorkerPool {
 public:
  WorkerPool(int threads, int first, int end, std::function<void(int)> work);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  // Stops claiming and waits for the blocks in flight.
  ~WorkerPool();

  // Blocks until every index below `index` is done; rethrows on the owner's
  // thread an exception that escaped `work`.
  void WaitUntilDone(int index);

 private:
  void Work();
  void Stop();
  // The block of `index`, counted from the first.
  int BlockOf(int index) const { return (index - first_) / blockSize_; }

  const int first_;
  const int end_;
  const int blockSize_;
  const std::function<void(int)> work_;

  std::mutex mutex_;
  std::condition_variable blockDone_;
  int nextBlock_ = 0;       // the next block to claim
  int finishedBlocks_ = 0;  // blocks 0 .. finishedBlocks_-1 are all done
  std::vector<char> finished_;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> threads_;
};

}  // namespace vorenta
