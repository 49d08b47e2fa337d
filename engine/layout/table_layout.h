#pragma once

// Lays out a table as aligned columns within a width, as a browser's automatic
// table layout does: each column between its longest word and its longest cell.
#include <algorithm>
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
  // Appends `count` lines of `from` from its line `first`, in one copy.
  void AppendLines(const TextLines& from, std::size_t first, std::size_t count) {
    if (count == 0) return;
    const std::size_t begin = first == 0 ? 0 : from.ends_[first - 1];
    const std::size_t at = text_.size();
    text_.append(from.text_, begin, from.ends_[first + count - 1] - begin);
    for (std::size_t i = first; i < first + count; ++i) ends_.push_back(at + from.ends_[i] - begin);
  }
  // Inserts an empty line before line `at`.
  void InsertEmptyLine(std::size_t at) {
    ends_.insert(ends_.begin() + static_cast<std::ptrdiff_t>(at), at == 0 ? 0 : ends_[at - 1]);
  }
  // Inserts an empty line before each line of `before` (in order, each below
  // size()), in one pass.
  void InsertEmptyLines(const std::vector<std::size_t>& before) {
    std::size_t k = before.size();
    std::size_t write = ends_.size() + k;
    ends_.resize(write);
    for (std::size_t i = write - k; i-- > 0 && k > 0;) {
      ends_[--write] = ends_[i];
      for (; k > 0 && before[k - 1] == i; --k) ends_[--write] = i == 0 ? 0 : ends_[i - 1];
    }
  }
  // Drops the lines from `first` on.
  void DropLinesFrom(std::size_t first) {
    text_.resize(first == 0 ? 0 : ends_[first - 1]);
    ends_.resize(first);
  }
  // Drops the blanks that end each line from `first` on; moves bytes only once a
  // line had some.
  void TrimLineEnds(std::size_t first) {
    std::size_t begin = first == 0 ? 0 : ends_[first - 1];
    std::size_t write = begin;
    for (std::size_t i = first; i < ends_.size(); ++i) {
      std::size_t end = ends_[i];
      while (end > begin && text_[end - 1] == ' ') --end;
      if (write != begin)
        std::copy(text_.begin() + begin, text_.begin() + end, text_.begin() + write);
      write += end - begin;
      begin = ends_[i];
      ends_[i] = write;
    }
    text_.resize(write);
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;
};

// The width a cell or a table asks for.
struct Extent {
  std::size_t min = 0;  // the longest word
  std::size_t max = 0;  // everything on one line
  bool ascii = true;    // every character one column and one byte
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
  std::vector<std::unique_ptr<Level>> row_levels_;  // rows of records set side by side
  // Each table's cells, measured once a layout: their place in cell_extents_.
  std::vector<std::size_t> first_cell_;
  std::vector<Extent> cell_extents_;
};

}  // namespace plaindoc
