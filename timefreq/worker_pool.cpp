/*
 * Threads claim blocks of indices under one mutex, in increasing order, and run `work` on each
 * index. Finished blocks are flagged, and the run of flags from block 0 is counted so the owner
 * can wait for a prefix. The first exception from `work` stops the claiming and is rethrown to the
 * waiting owner.
 */
#include "timefreq/worker_pool.h"

#include <algorithm>
#include <utility>

namespace vorenta {
namespace {

// Small enough that the owner's progress reports follow the work closely and
// the last blocks spread over the workers, large enough that claiming costs
// nothing next to the windows.
int BlockSizeFor(int count, int threads) { return std::clamp(count / (threads * 16), 1, 64); }

}  // namespace

// end_ is raised to first_, so a reversed range is empty. finished_ gets one flag per block; for
// example, 1000 indices in blocks of 15 give 67 flags.
WorkerPool::WorkerPool(int threads, int first, int end, std::function<void(int)> work)
    : first_(first),
      end_(std::max(first, end)),
      blockSize_(BlockSizeFor(end_ - first_, threads)),
      work_(std::move(work)),
      finished_((end_ - first_ + blockSize_ - 1) / blockSize_, 0) {
  threads_.reserve(threads);
  try {
    for (int t = 0; t < threads; ++t) threads_.emplace_back([this] { Work(); });
  } catch (...) {
    // Joins the threads already started, because destroying a joinable std::thread terminates the
    // program.
    Stop();
    throw;
  }
}

WorkerPool::~WorkerPool() { Stop(); }

void WorkerPool::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
}

void WorkerPool::Work() {
  const int blocks = static_cast<int>(finished_.size());
  for (;;) {
    int block = 0;
    {
      std::lock_guard lock(mutex_);
      if (stopping_ || nextBlock_ >= blocks) return;
      block = nextBlock_++;
    }
    const int begin = first_ + block * blockSize_;
    const int stop = std::min(end_, begin + blockSize_);
    try {
      for (int index = begin; index < stop; ++index) work_(index);
    } catch (...) {
      std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
      stopping_ = true;
    }
    {
      // Blocks can finish out of order, so the prefix grows only over consecutive flags. A failed
      // block is flagged too, which wakes the waiters so they see failure_.
      std::lock_guard lock(mutex_);
      finished_[block] = 1;
      while (finishedBlocks_ < blocks && finished_[finishedBlocks_]) ++finishedBlocks_;
    }
    blockDone_.notify_all();
  }
}

void WorkerPool::WaitUntilDone(int index) {
  if (index <= first_) return;
  // For example, with first_ 0, blocks of 15 and index 31, index 30 lies in block 2, so three
  // blocks must be done.
  const int needed = BlockOf(std::min(index, end_) - 1) + 1;
  std::unique_lock lock(mutex_);
  blockDone_.wait(lock, [&] { return finishedBlocks_ >= needed || failure_; });
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace vorenta
