#include "timefreq/tf_matrix.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vorenta {
namespace {

// Asks the kernel for huge pages behind a large matrix: a run of 100000
// windows writes gigabytes, and faulting them in 4 KB at a time costs more
// than the transforms. Only a hint; nothing depends on it being honoured.
void AdviseHugePages([[maybe_unused]] void* cells, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::size_t kWorthIt = std::size_t{32} << 20;
  constexpr std::uintptr_t kPage = 4096;
  if (bytes < kWorthIt) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(cells);
  const std::uintptr_t alignedBegin = (begin + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t alignedEnd = (begin + bytes) & ~(kPage - 1);
  madvise(reinterpret_cast<void*>(alignedBegin), alignedEnd - alignedBegin, MADV_HUGEPAGE);
#endif
}

}  // namespace

void TfMatrix::AllocateCells(int rows, int columns, std::size_t count, std::size_t columnStride) {
  Release();
  if (count > 0) {
    cells_.reset(static_cast<double*>(std::calloc(count, sizeof(double))));
    if (!cells_) throw std::bad_alloc();
    AdviseHugePages(cells_.get(), count * sizeof(double));
  }
  rows_ = rows;
  columns_ = columns;
  columnStride_ = columnStride;
}

void TfMatrix::Allocate(int rows, int columns) {
  const auto height = static_cast<std::size_t>(rows);
  AllocateCells(rows, columns, height * static_cast<std::size_t>(columns), height);
}

void TfMatrix::AllocateSharedColumn(int rows, int columns) {
  AllocateCells(rows, columns, static_cast<std::size_t>(rows), 0);
}

void TfMatrix::Reuse(int rows, int columns) {
  const bool sameShape = cells_ && rows_ == rows && columns_ == columns && columnStride_ == static_cast<std::size_t>(rows);
  if (!sameShape) Allocate(rows, columns);
}

}  // namespace vorenta
