#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace roofspan {

// Rows of values all of one width, kept one after the other: the cells of a table, the
// text of each cell, each row's governing values. A row is a span of width values.
template <typename T>
class RowGrid {
 public:
  explicit RowGrid(std::size_t width = 0) : width_(width) {}

  std::size_t size() const { return rows_; }
  bool empty() const { return rows_ == 0; }
  std::size_t width() const { return width_; }

  std::span<const T> operator[](std::size_t row) const {
    return {values_.data() + row * width_, width_};
  }
  std::span<T> operator[](std::size_t row) { return {values_.data() + row * width_, width_}; }

  // A new last row of default values, to be filled.
  std::span<T> addRow() {
    values_.resize(values_.size() + width_);
    return (*this)[rows_++];
  }
  void reserve(std::size_t rows) { values_.reserve(rows * width_); }

 private:
  std::size_t width_;
  std::size_t rows_ = 0;
  std::vector<T> values_;
};

}  // namespace roofspan
