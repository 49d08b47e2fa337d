// Tables as aligned columns. Each column is given a width between its longest word
// and its longest cell, the room left shared out by how much more each would take;
// when even the longest words cannot stand side by side, each cell gets lines of
// its own, indented by its column.
#include "engine/layout/table_layout.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "engine/layout/trimmed.h"
#include "engine/scanner/line_cut.h"
#include "engine/utf8/closing_punctuation.h"
#include "engine/utf8/display_columns.h"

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

Extent MeasureWords(std::string_view text) {
  Extent e;
  const bool ascii = AsciiPrefix(text) == text.size();  // a column a byte
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t space = text.find(' ', from);
    if (space == std::string_view::npos) space = text.size();
    const std::string_view word = WholePartOf(text.substr(from, space - from));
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

struct ColumnPlan {
  std::vector<Extent> extents;  // per column
  std::size_t content = 0;      // columns with any content
  Extent whole;                 // side by side, gaps included
};

// A cell's lines: `count` lines from `first` in its table's cell lines.
struct CellSpan {
  std::size_t first = 0;
  std::size_t count = 0;
};

}  // namespace

// The storage of one table's layout, kept for the next table as deep.
struct TableLayout::Level {
  Grid grid;
  std::vector<std::size_t> covered;  // per column: the first row not taken from above
  std::vector<Extent> cell_extents;
  ColumnPlan plan;
  std::vector<std::size_t> widths;
  std::vector<bool> settled;
  std::vector<std::size_t> left, height, top, active;
  std::vector<CellSpan> laid;
  TextLines cell_lines;                  // the lines of every cell, in grid order
  std::vector<std::size_t> line_widths;  // ... and their widths
  TextLines raw;                         // one cell's lines, being laid out
  TextLines out;                         // the table's lines, when it is inside a cell
};

namespace {

using Level = TableLayout::Level;

// One table's layout: its tables and the storage of each depth of nesting.
struct Layout {
  const Tables& tables;
  std::vector<std::unique_ptr<Level>>& levels;

  Level& At(std::size_t depth) {
    while (levels.size() <= depth) levels.push_back(std::make_unique<Level>());
    return *levels[depth];
  }
};

void PlaceCells(const Table& table, Level& level) {
  Grid& grid = level.grid;
  grid.cells.clear();
  grid.columns = 0;
  grid.too_wide = false;
  std::vector<std::size_t>& covered = level.covered;
  covered.clear();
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
}

Extent MeasureBlocks(Layout& l, std::size_t depth, const BlockList& blocks);

// Measures every cell of level.grid and plans its columns in level.plan.
void PlanColumns(Layout& l, std::size_t depth, Level& level) {
  const Grid& grid = level.grid;
  ColumnPlan& plan = level.plan;
  plan.extents.assign(grid.columns, Extent{});
  plan.content = 0;
  plan.whole = {};
  std::vector<Extent>& cell_extents = level.cell_extents;
  cell_extents.clear();
  for (const Placed& p : grid.cells)
    cell_extents.push_back(MeasureBlocks(l, depth, p.cell->blocks));
  if (grid.too_wide) return;  // one cell a line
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
}

// The width of each column within `width` in level.widths; empty when they cannot
// stand side by side. Columns that want no more than an even share of the room get
// all they want; the others share what is left by how much more than their longest
// word each would take.
void ShareWidth(Level& level, std::size_t width) {
  const ColumnPlan& plan = level.plan;
  std::vector<std::size_t>& widths = level.widths;
  widths.clear();
  if (plan.whole.min > width) return;
  for (const Extent& e : plan.extents) widths.push_back(plan.whole.max <= width ? e.max : e.min);
  if (plan.whole.max <= width) return;
  std::size_t room = width - (plan.whole.min - std::accumulate(widths.begin(), widths.end(),
                                                               std::size_t{0}));  // gaps aside
  std::vector<bool>& settled = level.settled;
  settled.assign(widths.size(), false);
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
  if (wanted == 0) return;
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
}

// A table's own extent: side by side, or one cell a line when that is narrower.
Extent MeasureTable(Layout& l, std::size_t depth, const Table& table) {
  Level& level = l.At(depth);
  PlaceCells(table, level);
  PlanColumns(l, depth, level);
  const bool too_wide = level.grid.too_wide;
  Extent e = too_wide ? Extent{} : level.plan.whole;
  std::size_t single = 0;
  for (const Extent& c : level.cell_extents) single = std::max(single, c.min);
  if (too_wide) e.max = single;
  e.min = too_wide ? single : std::min(e.min, single);
  return Join(e, MeasureBlocks(l, depth, table.caption));
}

// `depth` is that of the table whose blocks they are: tables in them are a level
// deeper.
Extent MeasureBlocks(Layout& l, std::size_t depth, const BlockList& blocks) {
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
        e = MeasureTable(l, depth + 1, l.tables[static_cast<std::size_t>(b.table)]);
        break;
      case CellBlock::Kind::kRule:
        e = {1, 1};
        break;
    }
    whole = Join(whole, Widen(e, b.indent));
  }
  return whole;
}

// Starts a line of `lines` with `lead` set `indent` columns in.
void StartLine(TextLines& lines, std::size_t indent, std::string_view lead) {
  lines.text().append(indent - lead.size(), ' ');
  lines.text() += lead;
}

void AppendCut(std::string_view text, std::size_t width, std::size_t indent, std::string_view lead,
               TextLines& lines) {
  bool at_first = true;
  do {
    const LineCut cut = CutLine(text, width);
    StartLine(lines, indent, at_first ? lead : std::string_view{});
    lines.text() += cut.line;
    lines.EndLine();
    text = cut.rest;
    at_first = false;
  } while (!text.empty());
}

std::string_view TrimEnd(std::string_view line) {
  const std::size_t end = line.find_last_not_of(' ');
  return line.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

void LayOutBlocks(Layout& l, std::size_t depth, const BlockList& blocks, std::size_t width,
                  TextLines& lines);
void LayOutTable(Layout& l, std::size_t depth, const Table& table, std::size_t width,
                 TextLines& lines);

// The lines of one cell, each with its width, appended to level.cell_lines.
CellSpan LayOutCell(Layout& l, std::size_t depth, Level& level, const TableCell& cell,
                    std::size_t width) {
  TextLines& raw = level.raw;
  raw.clear();
  LayOutBlocks(l, depth, cell.blocks, width, raw);
  const CellSpan span{level.cell_lines.size(), raw.size()};
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const std::string_view line = TrimEnd(raw[i]);
    std::size_t w = DisplayColumns(line);
    if (cell.header && w < width) {
      level.cell_lines.text().append((width - w) / 2, ' ');
      w += (width - w) / 2;
    }
    level.cell_lines.text() += line;
    level.cell_lines.EndLine();
    level.line_widths.push_back(w);
  }
  return span;
}

void LayOutOneCellALine(Layout& l, std::size_t depth, Level& level, std::size_t width,
                        TextLines& lines) {
  std::size_t row = 0;
  TextLines& cell_lines = level.raw;
  for (const Placed& p : level.grid.cells) {
    cell_lines.clear();
    const std::size_t indent = std::min(kColumnGap * p.column, width / 3);
    LayOutBlocks(l, depth, p.cell->blocks, width - indent, cell_lines);
    if (cell_lines.empty()) continue;
    if (p.row != row && !lines.empty() && !lines.back().empty()) lines.EndLine();
    row = p.row;
    for (std::size_t i = 0; i < cell_lines.size(); ++i) {
      const std::string_view line = TrimEnd(cell_lines[i]);
      if (!line.empty()) lines.text().append(indent, ' ');
      lines.text() += line;
      lines.EndLine();
    }
  }
}

void LayOutColumns(Layout& l, std::size_t depth, Level& level, const Table& table,
                   TextLines& lines) {
  const Grid& grid = level.grid;
  const ColumnPlan& plan = level.plan;
  const std::vector<std::size_t>& widths = level.widths;
  std::vector<std::size_t>& left = level.left;
  left.assign(grid.columns + 1, 0);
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
  std::vector<CellSpan>& laid = level.laid;
  laid.clear();
  level.cell_lines.clear();
  level.line_widths.clear();
  std::vector<std::size_t>& height = level.height;
  height.assign(rows, 0);
  for (const Placed& p : grid.cells) {
    const std::size_t last = p.column + p.span - 1;
    const std::size_t w = right_of(last) > left[p.column] ? right_of(last) - left[p.column] : 0;
    laid.push_back(LayOutCell(l, depth, level, *p.cell, w));
    if (p.rows == 1) height[p.row] = std::max(height[p.row], laid.back().count);
  }
  // A cell over several rows makes its last row taller when the rows hold too little.
  for (std::size_t i = 0; i < grid.cells.size(); ++i) {
    const Placed& p = grid.cells[i];
    if (p.rows == 1) continue;
    std::size_t have = 0;
    for (std::size_t r = p.row; r < p.row + p.rows; ++r) have += height[r];
    if (laid[i].count > have) height[p.row + p.rows - 1] += laid[i].count - have;
  }
  std::vector<std::size_t>& top = level.top;  // the first line of each row, within the cells
  top.assign(rows + 1, 0);
  for (std::size_t r = 0; r < rows; ++r) top[r + 1] = top[r] + height[r];

  // A header row is ruled off when every cell of the first row is a header, and
  // there are several (a single one is a title).
  bool header_row = rows > 1 && table.rows[0].cells.size() > 1;
  if (header_row) {
    for (const TableCell& cell : table.rows[0].cells) header_row = header_row && cell.header;
  }
  // Rows of several lines are told apart by a blank line.
  const bool spaced =
      std::any_of(height.begin(), height.end(), [](std::size_t h) { return h > 1; });

  std::vector<std::size_t>& active = level.active;  // cells over the current row, by column
  active.clear();
  std::size_t next = 0;
  bool any = false;
  std::string& text = lines.text();
  for (std::size_t r = 0; r < rows; ++r) {
    std::erase_if(active,
                  [&](std::size_t i) { return grid.cells[i].row + grid.cells[i].rows <= r; });
    for (; next < grid.cells.size() && grid.cells[next].row == r; ++next) active.push_back(next);
    std::sort(active.begin(), active.end(), [&](std::size_t a, std::size_t b) {
      return grid.cells[a].column < grid.cells[b].column;
    });
    if (height[r] == 0) continue;
    if (spaced && any && !(header_row && r == 1)) lines.EndLine();
    any = true;
    for (std::size_t k = 0; k < height[r]; ++k) {
      std::size_t columns = 0;
      for (std::size_t i : active) {
        const Placed& p = grid.cells[i];
        const std::size_t n = top[r] - top[p.row] + k;
        if (n >= laid[i].count) continue;
        const std::string_view cell_line = level.cell_lines[laid[i].first + n];
        if (cell_line.empty()) continue;
        if (columns < left[p.column]) {
          text.append(left[p.column] - columns, ' ');
          columns = left[p.column];
        }
        text += cell_line;
        columns += level.line_widths[laid[i].first + n];
      }
      lines.EndLine();
    }
    if (header_row && r == 0) {
      const std::size_t start = lines.LineStart();
      for (std::size_t c = 0; c < grid.columns; ++c) {
        if (plan.extents[c].max == 0) continue;
        text.resize(start + left[c], ' ');
        text.append(widths[c], '-');
      }
      lines.EndLine();
    }
  }
}

// Appends the lines of `blocks` laid out within `width` columns; `depth` as for
// MeasureBlocks.
void LayOutBlocks(Layout& l, std::size_t depth, const BlockList& blocks, std::size_t width,
                  TextLines& lines) {
  width = std::max<std::size_t>(width, 1);
  for (const CellBlock& b : blocks) {
    // Deep lists and quotes keep at least half the width for their text.
    const std::size_t indent = std::min<std::size_t>(b.indent, width / 2);
    const std::size_t room = width - indent;
    std::string_view lead = b.lead;
    if (lead.size() > indent) lead.remove_prefix(lead.size() - indent);
    switch (b.kind) {
      case CellBlock::Kind::kText:
        AppendCut(Trimmed(b.text), room, indent, lead, lines);
        break;
      case CellBlock::Kind::kLine:
        AppendCut(b.text, room, indent, lead, lines);
        break;
      case CellBlock::Kind::kRule:
        StartLine(lines, indent, lead);
        lines.text().append(room, '-');
        lines.EndLine();
        break;
      case CellBlock::Kind::kTable: {
        TextLines& inner = l.At(depth + 1).out;
        inner.clear();
        LayOutTable(l, depth + 1, l.tables[static_cast<std::size_t>(b.table)], room, inner);
        for (std::size_t i = 0; i < inner.size(); ++i) {
          StartLine(lines, indent, i == 0 ? lead : std::string_view{});
          lines.text() += inner[i];
          lines.EndLine();
        }
        break;
      }
    }
  }
}

void LayOutTable(Layout& l, std::size_t depth, const Table& table, std::size_t width,
                 TextLines& lines) {
  LayOutBlocks(l, depth, table.caption, width, lines);
  Level& level = l.At(depth);
  PlaceCells(table, level);
  PlanColumns(l, depth, level);
  level.widths.clear();
  if (!level.grid.too_wide) ShareWidth(level, width);
  if (level.widths.empty()) {
    LayOutOneCellALine(l, depth, level, width, lines);
  } else {
    LayOutColumns(l, depth, level, table, lines);
  }
}

}  // namespace

TableLayout::TableLayout() = default;
TableLayout::~TableLayout() = default;

void TableLayout::Release() {
  levels_.clear();
}

void TableLayout::LayOut(const Tables& tables, std::size_t width, TextLines& lines) {
  Layout l{tables, levels_};
  LayOutTable(l, 0, tables[0], width, lines);
}

std::size_t TableLayout::KeptBytes() const {
  std::size_t bytes = 0;
  for (const std::unique_ptr<Level>& level : levels_) {
    const auto of = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
    bytes += sizeof(Level) + of(level->grid.cells) + of(level->covered) + of(level->cell_extents) +
             of(level->plan.extents) + of(level->widths) + level->settled.capacity() / 8 +
             of(level->left) + of(level->height) + of(level->top) + of(level->active) +
             of(level->laid) + of(level->line_widths) + level->cell_lines.KeptBytes() +
             level->raw.KeptBytes() + level->out.KeptBytes();
  }
  return bytes;
}

}  // namespace plaindoc
