#pragma once

// Lays out a table as aligned columns within a width, as a browser's automatic
// table layout does: each column between its longest word and its longest cell.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/table_model.h"

namespace plaindoc {

// The columns set between two columns of a table.
inline constexpr std::size_t kColumnGap = 2;

// Appends the lines of tables[index], none wider than `width` display columns and
// none ending in a blank, to `lines`. Tables inside its cells are taken from
// `tables` too.
void LayOutTable(const std::vector<Table>& tables, std::size_t index, std::size_t width,
                 std::vector<std::string>& lines);

// Appends the lines of `blocks` laid out within `width` columns.
void LayOutBlocks(const std::vector<Table>& tables, const std::vector<CellBlock>& blocks,
                  std::size_t width, std::vector<std::string>& lines);

}  // namespace plaindoc
