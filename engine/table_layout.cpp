// Tables as aligned columns. Each column is given a width between its longest word
// and its longest cell, the room left shared out by how much more each would take;
// when even the longest words cannot stand side by side, each cell gets lines of
// its own, indented by its column.
#include "engine/table_layout.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "engine/display_columns.h"
#include "engine/line_cut.h"

namespace plaindoc {

namespace {

// More columns than this can never stand side by side in a line of 250.
constexpr std::size_t kMostColumns = 128;
// A column span beyond this is taken as this.
constexpr std::int32_t kWidestSpan = 1000;
constexpr std::int32_t kTallestSpan = 65534;

struct Extent {
  std::size_t min = 0;  // the longest word
  std::size_t max = 0;  // everything on one line
};

Extent Widen(Extent e, std::size_t by) {
  return {e.min + by, e.max + by};
}

Extent Join(Extent a, Extent b) {
  return {std::max(a.min, b.min), std::max(a.max, b.max)};
}

// Blanks at either end of a text block take no room.
std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

Extent MeasureWords(std::string_view text) {
  Extent e;
  const bool ascii = AsciiPrefix(text) == text.size();  // a column a byte
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t space = text.find(' ', from);
    if (space == std::string_view::npos) space = text.size();
    const std::string_view word = text.substr(from, space - from);
    e.min = std::max(e.min, ascii ? word.size() : DisplayColumns(word));
    from = space + 1;
  }
  e.max = ascii ? text.size() : DisplayColumns(text);
  return e;
}

// Where a cell stands in the table's grid.
struct Placed {
  const TableCell* cell;
  std::size_t row;
  std::size_t column;
  std::size_t span;
  std::size_t rows;  // rows spanned, at least 1
};

struct Grid {
  std::vector<Placed> cells;  // in row order
  std::size_t columns = 0;
  bool too_wide = false;  // more columns than can stand side by side
};

Grid PlaceCells(const Table& table) {
  Grid grid;
  std::vector<std::size_t> covered;  // per column: the first row not taken from above
  const std::size_t rows = table.rows.size();
  for (std::size_t r = 0; r < rows; ++r) {
    std::size_t column = 0;
    for (const TableCell& cell : table.rows[r].cells) {
      while (column < covered.size() && covered[column] > r) ++column;
      const auto span = static_cast<std::size_t>(std::clamp(cell.colspan, 1, kWidestSpan));
      const std::size_t below = rows - r;
      const std::size_t down =
          cell.rowspan <= 0
              ? below
              : std::min(below, static_cast<std::size_t>(std::min(cell.rowspan, kTallestSpan)));
      if (grid.too_wide || column + span > kMostColumns) {
        grid.too_wide = true;
        grid.cells.push_back({&cell, r, std::min(column, kMostColumns), 1, 1});
        column = std::min(column + span, kMostColumns);
        continue;
      }
      if (covered.size() < column + span) covered.resize(column + span, 0);
      for (std::size_t c = column; c < column + span; ++c) covered[c] = r + down;
      grid.cells.push_back({&cell, r, column, span, down});
      column += span;
      grid.columns = std::max(grid.columns, column);
    }
  }
  return grid;
}

Extent MeasureBlocks(const std::vector<Table>& tables, const std::vector<CellBlock>& blocks);

struct ColumnPlan {
  std::vector<Extent> extents;  // per column
  std::size_t content = 0;      // columns with any content
  Extent whole;                 // side by side, gaps included
};

ColumnPlan PlanColumns(const std::vector<Table>& tables, const Grid& grid,
                       std::vector<Extent>& cell_extents) {
  ColumnPlan plan;
  plan.extents.resize(grid.columns);
  cell_extents.clear();
  for (const Placed& p : grid.cells) cell_extents.push_back(MeasureBlocks(tables, p.cell->blocks));
  if (grid.too_wide) return plan;  // one cell a line
  // Single columns first, then spans share what they need beyond their columns.
  for (std::size_t i = 0; i < grid.cells.size(); ++i) {
    const Placed& p = grid.cells[i];
    if (p.span == 1) plan.extents[p.column] = Join(plan.extents[p.column], cell_extents[i]);
  }
  for (std::size_t i = 0; i < grid.cells.size(); ++i) {
    const Placed& p = grid.cells[i];
    if (p.span == 1) continue;
    Extent have{kColumnGap * (p.span - 1), kColumnGap * (p.span - 1)};
    for (std::size_t c = p.column; c < p.column + p.span; ++c) {
      have.min += plan.extents[c].min;
      have.max += plan.extents[c].max;
    }
    const Extent need = cell_extents[i];
    for (std::size_t k = 0; k < p.span; ++k) {
      Extent& e = plan.extents[p.column + k];
      if (need.min > have.min)
        e.min += (need.min - have.min) / p.span + (k < (need.min - have.min) % p.span);
      if (need.max > have.max)
        e.max += (need.max - have.max) / p.span + (k < (need.max - have.max) % p.span);
    }
  }
  for (Extent& e : plan.extents) {
    e.max = std::max(e.max, e.min);
    if (e.max == 0) continue;
    plan.whole.min += e.min;
    plan.whole.max += e.max;
    ++plan.content;
  }
  if (plan.content > 1) plan.whole = Widen(plan.whole, kColumnGap * (plan.content - 1));
  return plan;
}

// The width of each column within `width`; empty when they cannot stand side by
// side. Columns that want no more than an even share of the room get all they
// want; the others share what is left by how much more than their longest word
// each would take.
std::vector<std::size_t> ShareWidth(const ColumnPlan& plan, std::size_t width) {
  std::vector<std::size_t> widths;
  if (plan.whole.min > width) return widths;
  for (const Extent& e : plan.extents) widths.push_back(plan.whole.max <= width ? e.max : e.min);
  if (plan.whole.max <= width) return widths;
  std::size_t room = width - (plan.whole.min - std::accumulate(widths.begin(), widths.end(),
                                                               std::size_t{0}));  // gaps aside
  std::vector<bool> settled(widths.size(), false);
  for (bool more = true; more;) {
    more = false;
    std::size_t open = 0;
    std::size_t open_min = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      if (settled[c] || plan.extents[c].max == 0) continue;
      ++open;
      open_min += plan.extents[c].min;
    }
    if (open == 0) break;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const Extent& e = plan.extents[c];
      if (settled[c] || e.max == 0 || e.max > room / open) continue;
      if (room - e.max < open_min - e.min) continue;
      settled[c] = more = true;
      widths[c] = e.max;
      room -= e.max;
      open_min -= e.min;
      --open;
      if (open == 0) break;
    }
  }
  std::size_t wanted = 0;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    if (settled[c]) continue;
    room -= plan.extents[c].min;
    wanted += plan.extents[c].max - plan.extents[c].min;
  }
  if (wanted == 0) return widths;
  std::size_t given = 0;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    if (settled[c]) continue;
    const std::size_t more = (plan.extents[c].max - plan.extents[c].min) * room / wanted;
    widths[c] = plan.extents[c].min + more;
    given += more;
  }
  for (std::size_t c = 0; c < widths.size() && given < room; ++c) {
    if (!settled[c] && widths[c] < plan.extents[c].max) {
      ++widths[c];
      ++given;
    }
  }
  return widths;
}

// A table's own extent: side by side, or one cell a line when that is narrower.
Extent MeasureTable(const std::vector<Table>& tables, const Table& table) {
  const Grid grid = PlaceCells(table);
  std::vector<Extent> cells;
  const ColumnPlan plan = PlanColumns(tables, grid, cells);
  Extent e = grid.too_wide ? Extent{} : plan.whole;
  std::size_t single = 0;
  for (const Extent& c : cells) single = std::max(single, c.min);
  if (grid.too_wide) e.max = single;
  e.min = grid.too_wide ? single : std::min(e.min, single);
  return Join(e, MeasureBlocks(tables, table.caption));
}

Extent MeasureBlocks(const std::vector<Table>& tables, const std::vector<CellBlock>& blocks) {
  Extent whole;
  for (const CellBlock& b : blocks) {
    Extent e;
    switch (b.kind) {
      case CellBlock::Kind::kText:
        e = MeasureWords(Trimmed(b.text));
        break;
      case CellBlock::Kind::kLine:
        e = MeasureWords(b.text);
        break;
      case CellBlock::Kind::kTable:
        e = MeasureTable(tables, tables[static_cast<std::size_t>(b.table)]);
        break;
      case CellBlock::Kind::kRule:
        e = {1, 1};
        break;
    }
    whole = Join(whole, Widen(e, b.indent));
  }
  return whole;
}

void AppendCut(std::string_view text, std::size_t width, std::string_view first,
               std::string_view others, std::vector<std::string>& lines) {
  bool at_first = true;
  do {
    const LineCut cut = CutLine(text, width);
    std::string& line = lines.emplace_back(at_first ? first : others);
    line += cut.line;
    text = cut.rest;
    at_first = false;
  } while (!text.empty());
}

void TrimEnd(std::string& line) {
  const std::size_t end = line.find_last_not_of(' ');
  line.erase(end == std::string::npos ? 0 : end + 1);
}

// The lines of one cell, each with its width.
struct CellLines {
  std::vector<std::string> lines;
  std::vector<std::size_t> widths;
};

CellLines LayOutCell(const std::vector<Table>& tables, const TableCell& cell, std::size_t width) {
  CellLines out;
  LayOutBlocks(tables, cell.blocks, width, out.lines);
  for (std::string& line : out.lines) {
    TrimEnd(line);
    std::size_t w = DisplayColumns(line);
    if (cell.header && w < width) {
      line.insert(0, (width - w) / 2, ' ');
      w += (width - w) / 2;
    }
    out.widths.push_back(w);
  }
  return out;
}

void LayOutOneCellALine(const std::vector<Table>& tables, const Grid& grid, std::size_t width,
                        std::vector<std::string>& lines) {
  std::size_t row = 0;
  std::vector<std::string> cell_lines;
  for (const Placed& p : grid.cells) {
    cell_lines.clear();
    const std::size_t indent = std::min(kColumnGap * p.column, width / 3);
    LayOutBlocks(tables, p.cell->blocks, width - indent, cell_lines);
    if (cell_lines.empty()) continue;
    if (p.row != row && !lines.empty() && !lines.back().empty()) lines.emplace_back();
    row = p.row;
    for (std::string& line : cell_lines) {
      TrimEnd(line);
      if (!line.empty()) line.insert(0, indent, ' ');
      lines.push_back(std::move(line));
    }
  }
}

void LayOutColumns(const std::vector<Table>& tables, const Table& table, const Grid& grid,
                   const ColumnPlan& plan, const std::vector<std::size_t>& widths,
                   std::vector<std::string>& lines) {
  std::vector<std::size_t> left(grid.columns + 1, 0);
  std::size_t at = 0;
  for (std::size_t c = 0; c < grid.columns; ++c) {
    left[c] = at;
    if (plan.extents[c].max > 0) at += widths[c] + kColumnGap;
  }
  left[grid.columns] = at;
  const auto right_of = [&](std::size_t c) {  // the right edge of column c's content
    std::size_t edge = left[c];
    for (std::size_t k = c + 1; k > 0; --k) {
      if (plan.extents[k - 1].max > 0) return left[k - 1] + widths[k - 1];
    }
    return edge;
  };

  const std::size_t rows = table.rows.size();
  std::vector<CellLines> laid(grid.cells.size());
  std::vector<std::size_t> height(rows, 0);
  for (std::size_t i = 0; i < grid.cells.size(); ++i) {
    const Placed& p = grid.cells[i];
    const std::size_t last = p.column + p.span - 1;
    const std::size_t w = right_of(last) > left[p.column] ? right_of(last) - left[p.column] : 0;
    laid[i] = LayOutCell(tables, *p.cell, w);
    if (p.rows == 1) height[p.row] = std::max(height[p.row], laid[i].lines.size());
  }
  // A cell over several rows makes its last row taller when the rows hold too little.
  for (std::size_t i = 0; i < grid.cells.size(); ++i) {
    const Placed& p = grid.cells[i];
    if (p.rows == 1) continue;
    std::size_t have = 0;
    for (std::size_t r = p.row; r < p.row + p.rows; ++r) have += height[r];
    if (laid[i].lines.size() > have) height[p.row + p.rows - 1] += laid[i].lines.size() - have;
  }
  std::vector<std::size_t> top(rows + 1, 0);  // the first line of each row, within the cells
  for (std::size_t r = 0; r < rows; ++r) top[r + 1] = top[r] + height[r];

  // A header row is ruled off when every cell of the first row is a header, and
  // there are several (a single one is a title).
  bool header_row = rows > 1 && table.rows[0].cells.size() > 1;
  for (const TableCell& cell : table.rows.empty() ? std::vector<TableCell>{} : table.rows[0].cells)
    header_row = header_row && cell.header;
  // Rows of several lines are told apart by a blank line.
  const bool spaced =
      std::any_of(height.begin(), height.end(), [](std::size_t h) { return h > 1; });

  std::vector<std::size_t> active;  // cells over the current row, by column
  std::size_t next = 0;
  bool any = false;
  for (std::size_t r = 0; r < rows; ++r) {
    std::erase_if(active,
                  [&](std::size_t i) { return grid.cells[i].row + grid.cells[i].rows <= r; });
    for (; next < grid.cells.size() && grid.cells[next].row == r; ++next) active.push_back(next);
    std::sort(active.begin(), active.end(), [&](std::size_t a, std::size_t b) {
      return grid.cells[a].column < grid.cells[b].column;
    });
    if (height[r] == 0) continue;
    if (spaced && any && !(header_row && r == 1)) lines.emplace_back();
    any = true;
    for (std::size_t k = 0; k < height[r]; ++k) {
      std::string line;
      std::size_t columns = 0;
      for (std::size_t i : active) {
        const Placed& p = grid.cells[i];
        const std::size_t n = top[r] - top[p.row] + k;
        if (n >= laid[i].lines.size() || laid[i].lines[n].empty()) continue;
        if (columns < left[p.column]) {
          line.append(left[p.column] - columns, ' ');
          columns = left[p.column];
        }
        line += laid[i].lines[n];
        columns += laid[i].widths[n];
      }
      lines.push_back(std::move(line));
    }
    if (header_row && r == 0) {
      std::string rule;
      for (std::size_t c = 0; c < grid.columns; ++c) {
        if (plan.extents[c].max == 0) continue;
        rule.resize(left[c], ' ');
        rule.append(widths[c], '-');
      }
      lines.push_back(std::move(rule));
    }
  }
}

}  // namespace

void LayOutBlocks(const std::vector<Table>& tables, const std::vector<CellBlock>& blocks,
                  std::size_t width, std::vector<std::string>& lines) {
  width = std::max<std::size_t>(width, 1);
  std::vector<std::string> inner;
  for (const CellBlock& b : blocks) {
    // Deep lists and quotes keep at least half the width for their text.
    const std::size_t indent = std::min<std::size_t>(b.indent, width / 2);
    const std::size_t room = width - indent;
    std::string_view lead = b.lead;
    if (lead.size() > indent) lead.remove_prefix(lead.size() - indent);
    const std::string others(indent, ' ');
    const std::string first = std::string(indent - lead.size(), ' ') + std::string(lead);
    switch (b.kind) {
      case CellBlock::Kind::kText:
        AppendCut(Trimmed(b.text), room, first, others, lines);
        break;
      case CellBlock::Kind::kLine:
        AppendCut(b.text, room, first, others, lines);
        break;
      case CellBlock::Kind::kRule:
        lines.push_back(first + std::string(room, '-'));
        break;
      case CellBlock::Kind::kTable:
        inner.clear();
        LayOutTable(tables, static_cast<std::size_t>(b.table), room, inner);
        for (std::size_t i = 0; i < inner.size(); ++i) {
          lines.push_back((i == 0 ? first : others) + inner[i]);
        }
        break;
    }
  }
}

void LayOutTable(const std::vector<Table>& tables, std::size_t index, std::size_t width,
                 std::vector<std::string>& lines) {
  const Table& table = tables[index];
  LayOutBlocks(tables, table.caption, width, lines);
  const Grid grid = PlaceCells(table);
  std::vector<Extent> cells;
  const ColumnPlan plan = PlanColumns(tables, grid, cells);
  const std::vector<std::size_t> widths =
      grid.too_wide ? std::vector<std::size_t>{} : ShareWidth(plan, width);
  if (widths.empty()) {
    LayOutOneCellALine(tables, grid, width, lines);
  } else {
    LayOutColumns(tables, table, grid, plan, widths, lines);
  }
}

}  // namespace plaindoc
