#pragma once

// Lays out a table as aligned columns within a width, as a browser's automatic
// table layout does: each column between its longest word and its longest cell.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/table_model.h"

namespace plaindoc {

// The columns set between two columns of a table.
inline constexpr std::size_t kColumnGap = 2;

// Lines kept in one buffer: a table's lines cost no allocation each.
class TextLines {
 public:
  void clear() {
    text_.clear();
    ends_.clear();
  }
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return {text_.data() + begin, ends_[i] - begin};
  }
  std::string_view back() const { return (*this)[ends_.size() - 1]; }
  // The next line is appended to text() and ended by EndLine().
  std::string& text() { return text_; }
  std::size_t LineStart() const { return ends_.empty() ? 0 : ends_.back(); }
  void EndLine() { ends_.push_back(text_.size()); }
  std::size_t KeptBytes() const {
    return text_.capacity() + ends_.capacity() * sizeof(std::size_t);
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
};

// Lays out tables, keeping its working storage from table to table.
class TableLayout {
 public:
  TableLayout();
  ~TableLayout();
  // Appends the lines of tables[0], none wider than `width` display columns and
  // none ending in a blank, to `lines`. Tables inside its cells are taken from
  // `tables` too.
  void LayOut(const Tables& tables, std::size_t width, TextLines& lines);
  // The bytes of storage it keeps, and freeing them.
  std::size_t KeptBytes() const;
  void Release();

  struct Level;  // the storage of the tables nested this deep

 private:
  std::vector<std::unique_ptr<Level>> levels_;
};

}  // namespace plaindoc
