#pragma once
// One matrix of a time-frequency run: Rows x Columns doubles, addressed as
// [row][column]. A column is one window, so each column is stored
// contiguously: an estimator writes a whole column at once and the image
// renderer reads cells in any order. A matrix whose columns are all alike
// (the row frequencies of a grid estimator) holds that column once and
// serves it for every column index.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <utility>

namespace vorenta {

class TfMatrix {
 public:
  TfMatrix() = default;
  // A moved-from matrix is empty.
  TfMatrix(TfMatrix&& other) noexcept { *this = std::move(other); }
  TfMatrix& operator=(TfMatrix&& other) noexcept {
    cells_ = std::move(other.cells_);
    rows_ = std::exchange(other.rows_, 0);
    columns_ = std::exchange(other.columns_, 0);
    columnStride_ = std::exchange(other.columnStride_, 0);
    return *this;
  }

  // Releases the old cells and allocates rows x columns zeros (a window that
  // writes nothing thus leaves zeros). The zeros come from calloc, so a
  // large matrix costs no clearing pass: its pages are touched only when an
  // estimator writes them. Throws std::bad_alloc; the old cells are gone
  // either way.
  void Allocate(int rows, int columns);
  // Releases the old cells and allocates one column of rows zeros, served as
  // every one of `columns` columns (and present even when there are none).
  // Throws std::bad_alloc.
  void AllocateSharedColumn(int rows, int columns);
  // Keeps the cells when the shape (and sharing) is already rows x columns,
  // otherwise Allocate. Kept cells keep their values: every column is
  // rewritten by the run that reuses them.
  void Reuse(int rows, int columns);
  void Release() {
    cells_.reset();
    rows_ = columns_ = 0;
    columnStride_ = 0;
  }

  int AllocatedRows() const { return rows_; }
  int AllocatedColumns() const { return columns_; }

  double* Column(int c) { return cells_.get() + static_cast<std::size_t>(c) * columnStride_; }
  const double* Column(int c) const { return cells_.get() + static_cast<std::size_t>(c) * columnStride_; }
  double& operator()(int r, int c) { return Column(c)[r]; }
  double operator()(int r, int c) const { return Column(c)[r]; }

 private:
  void AllocateCells(int rows, int columns, std::size_t count, std::size_t columnStride);

  struct FreeCells {
    void operator()(double* cells) const { std::free(cells); }
  };
  std::unique_ptr<double[], FreeCells> cells_;
  int rows_ = 0;
  int columns_ = 0;
  // rows_ for a full matrix, 0 when every column is the same cells.
  std::size_t columnStride_ = 0;
};

}  // namespace vorenta
