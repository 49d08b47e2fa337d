// Tables as aligned columns. Each column is given a width between its longest word
// and its longest cell, the room left shared out by how much more each would take;
// when even the longest words cannot stand side by side, the table is read row by
// row as records (table_records.cpp).
#include "engine/layout/table_layout.h"
#include "engine/layout/table_steps.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <string_view>

#include "engine/layout/trimmed.h"
#include "engine/scanner/byte_words.h"
#include "engine/scanner/line_cut.h"
#include "engine/utf8/closing_punctuation.h"
#include "engine/utf8/display_columns.h"

namespace plaindoc {

namespace {

// A column span beyond this is taken as this.
constexpr std::int32_t kWidestSpan = 1000;
constexpr std::int32_t kTallestSpan = 65534;

Extent Widen(Extent e, std::size_t by) {
  return {e.min + by, e.max + by, e.ascii};
}

Extent Join(Extent a, Extent b) {
  return {std::max(a.min, b.min), std::max(a.max, b.max), a.ascii && b.ascii};
}

// Whether a text holds nothing but blanks and no-break spaces: a cell of such
// text (a spacer) has nothing to read, and takes no room.
bool IsBlank(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    if (text[i] != '\xC2' || i + 1 == text.size() || text[i + 1] != '\xA0') return false;
    ++i;
  }
  return true;
}

// The same, in display columns, for text beyond ASCII.
Extent MeasureWordsInColumns(std::string_view text) {
  Extent e;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t space = text.find(' ', from);
    if (space == std::string_view::npos) space = text.size();
    e.min = std::max(e.min, DisplayColumns(WholePartOf(text.substr(from, space - from))));
    from = space + 1;
  }
  e.max = DisplayColumns(text);
  e.ascii = false;
  return e;
}

// The longest word and the whole width of a text whose words are set apart by
// blanks; for ASCII, a column a byte, eight bytes at a time.
Extent MeasureWords(std::string_view text) {
  constexpr std::uint64_t kHigh = 0x8080808080808080;
  std::size_t longest = 0;
  std::size_t word = 0;  // where the last word starts
  std::size_t at = 0;
  for (; at + kWordBytes <= text.size(); at += kWordBytes) {
    const std::uint64_t bytes = LoadWord(text.data() + at);
    if ((bytes & kHigh) != 0) return MeasureWordsInColumns(text);
    for (std::uint64_t blanks = BytesEqual(bytes, ' '); blanks != 0; blanks &= blanks - 1) {
      const std::size_t blank = at + static_cast<std::size_t>(std::countr_zero(blanks)) / 8;
      longest = std::max(longest, WholePartOf(text.substr(word, blank - word)).size());
      word = blank + 1;
    }
  }
  for (; at < text.size(); ++at) {
    if (static_cast<unsigned char>(text[at]) >= 0x80) return MeasureWordsInColumns(text);
    if (text[at] != ' ') continue;
    longest = std::max(longest, WholePartOf(text.substr(word, at - word)).size());
    word = at + 1;
  }
  return {std::max(longest, WholePartOf(text.substr(word)).size()), text.size()};
}

}  // namespace

namespace tables {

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

// The extents of the cells of level.grid, table `index`, in level.cell_extents:
// measured the first time, then taken from what was kept.
void MeasureCells(Layout& l, std::size_t depth, std::size_t index, Level& level) {
  std::vector<Extent>& cells = level.cell_extents;
  const std::size_t first = l.first_cell[index];
  if (first != kUnmeasured) {
    const auto kept = l.cell_extents.begin() + static_cast<std::ptrdiff_t>(first);
    cells.assign(kept, kept + static_cast<std::ptrdiff_t>(level.grid.cells.size()));
    return;
  }
  cells.clear();
  // Tables inside are measured meanwhile, and keep theirs first.
  for (const Placed& p : level.grid.cells) cells.push_back(MeasureBlocks(l, depth, p.cell->blocks));
  l.first_cell[index] = l.cell_extents.size();
  l.cell_extents.insert(l.cell_extents.end(), cells.begin(), cells.end());
}

// The columns of level.grid in level.plan, from the extents of its cells.
void PlanFromCells(Level& level) {
  const Grid& grid = level.grid;
  ColumnPlan& plan = level.plan;
  plan.extents.assign(grid.columns, Extent{});
  plan.content = 0;
  plan.whole = {};
  const std::vector<Extent>& cell_extents = level.cell_extents;
  if (grid.too_wide) return;  // read as records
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

// Measures every cell of level.grid, table `index`, and plans its columns in
// level.plan.
void PlanColumns(Layout& l, std::size_t depth, std::size_t index, Level& level) {
  MeasureCells(l, depth, index, level);
  PlanFromCells(level);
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
Extent MeasureTable(Layout& l, std::size_t depth, std::size_t index) {
  const Table& table = l.tables[index];
  Level& level = l.At(depth);
  PlaceCells(table, level);
  PlanColumns(l, depth, index, level);
  const bool too_wide = level.grid.too_wide;
  Extent e = too_wide ? Extent{} : level.plan.whole;
  std::size_t single = 0;
  for (const Extent& c : level.cell_extents) {
    single = std::max(single, c.min);
    e.ascii = e.ascii && c.ascii;
  }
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
        if (!e.ascii && IsBlank(b.text)) e = {};
        break;
      case CellBlock::Kind::kLine:
        e = MeasureWords(b.text);
        break;
      case CellBlock::Kind::kTable:
        e = MeasureTable(l, depth + 1, static_cast<std::size_t>(b.table));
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
  if (indent == 0) return;  // most cells' lines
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

void LayOutTable(Layout& l, std::size_t depth, std::size_t index, std::size_t width,
                 TextLines& lines);

// The lines of one cell appended to `lines`, and unless it is ASCII their widths
// to level.line_widths. A header's lines are centred, and so made apart first.
CellSpan LayOutCell(Layout& l, std::size_t depth, Level& level, const TableCell& cell,
                    const Extent& measured, std::size_t width, TextLines& lines) {
  const std::size_t first = lines.size();
  const std::size_t widths = measured.ascii ? kUnmeasured : level.line_widths.size();
  const auto columns = [&](std::string_view line) {
    return measured.ascii ? line.size() : DisplayColumns(line);
  };
  if (!cell.header) {
    LayOutBlocks(l, depth, cell.blocks, width, lines);
    lines.TrimLineEnds(first);
    if (!measured.ascii) {
      for (std::size_t i = first; i < lines.size(); ++i)
        level.line_widths.push_back(DisplayColumns(lines[i]));
    }
    return {first, lines.size() - first, widths};
  }
  TextLines& raw = level.raw;
  raw.clear();
  LayOutBlocks(l, depth, cell.blocks, width, raw);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const std::string_view line = TrimEnd(raw[i]);
    std::size_t w = columns(line);
    if (w < width) {
      lines.text().append((width - w) / 2, ' ');
      w += (width - w) / 2;
    }
    lines.text() += line;
    lines.EndLine();
    if (!measured.ascii) level.line_widths.push_back(w);
  }
  return {first, raw.size(), widths};
}

// Whether every cell of the grid stands alone in its row, in the one column.
bool OneColumn(const Grid& grid) {
  return grid.columns == 1 && std::all_of(grid.cells.begin(), grid.cells.end(),
                                          [](const Placed& p) { return p.rows == 1; });
}

// LayOutColumns for a table of one column: each row's lines are its cell's, laid
// out straight into `lines`; the blank lines between rows, wanted once any row
// takes more than a line, go in once all are laid out.
void LayOutOneColumn(Layout& l, std::size_t depth, Level& level, std::size_t rows, bool header_row,
                     TextLines& lines) {
  const Grid& grid = level.grid;
  const std::size_t width = level.plan.extents[0].max > 0 ? level.widths[0] : 0;
  std::vector<std::size_t>& gaps = level.top;  // where a blank line goes, if any does
  gaps.clear();
  level.line_widths.clear();
  bool spaced = false;
  bool any = false;
  std::size_t next = 0;
  for (std::size_t r = 0; r < rows && next < grid.cells.size(); ++r) {
    if (grid.cells[next].row != r) continue;
    const std::size_t i = next++;
    const std::size_t first = lines.size();
    const CellSpan laid =
        LayOutCell(l, depth, level, *grid.cells[i].cell, level.cell_extents[i], width, lines);
    if (laid.count == 0) continue;
    spaced = spaced || laid.count > 1;
    if (any && !(header_row && r == 1)) gaps.push_back(first);
    any = true;
    if (header_row && r == 0) {
      lines.text().append(width, '-');
      lines.EndLine();
    }
  }
  if (spaced) lines.InsertEmptyLines(gaps);
}

// `rows` of level.grid side by side in level.widths; `header_row`: the first is
// ruled off.
void LayOutColumns(Layout& l, std::size_t depth, Level& level, std::size_t rows, bool header_row,
                   TextLines& lines) {
  const Grid& grid = level.grid;
  if (OneColumn(grid)) return LayOutOneColumn(l, depth, level, rows, header_row, lines);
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

  std::vector<CellSpan>& laid = level.laid;
  laid.clear();
  level.cell_lines.clear();
  level.line_widths.clear();
  std::vector<std::size_t>& height = level.height;
  height.assign(rows, 0);
  for (std::size_t i = 0; i < grid.cells.size(); ++i) {
    const Placed& p = grid.cells[i];
    const std::size_t last = p.column + p.span - 1;
    const std::size_t w = right_of(last) > left[p.column] ? right_of(last) - left[p.column] : 0;
    laid.push_back(
        LayOutCell(l, depth, level, *p.cell, level.cell_extents[i], w, level.cell_lines));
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
    if (active.size() == 1 && grid.cells[active[0]].rows == 1 &&
        left[grid.cells[active[0]].column] == 0) {
      // The row's lines are its one cell's, as they are.
      lines.AppendLines(level.cell_lines, laid[active[0]].first, laid[active[0]].count);
    } else {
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
          columns += laid[i].widths == kUnmeasured ? cell_line.size()
                                                   : level.line_widths[laid[i].widths + n];
        }
        lines.EndLine();
      }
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
    // Deep lists and quotes keep at least half the width for their text (and the
    // lead holds no more than kDeepestCellIndent columns).
    const std::size_t indent = std::min<std::size_t>(b.indent, width / 2);
    const std::size_t room = width - indent;
    std::string_view lead = b.lead;
    if (lead.size() > indent) lead.remove_prefix(lead.size() - indent);
    switch (b.kind) {
      case CellBlock::Kind::kText: {
        const std::string_view text = Trimmed(b.text);
        if (!text.empty() && text[0] == '\xC2' && IsBlank(text)) break;
        AppendCut(text, room, indent, lead, lines);
        break;
      }
      case CellBlock::Kind::kLine:
        AppendCut(b.text, room, indent, lead, lines);
        break;
      case CellBlock::Kind::kRule:
        StartLine(lines, indent, lead);
        lines.text().append(room, '-');
        lines.EndLine();
        break;
      case CellBlock::Kind::kTable: {
        const auto table = static_cast<std::size_t>(b.table);
        if (indent == 0) {  // its lines as they are
          LayOutTable(l, depth + 1, table, room, lines);
          break;
        }
        TextLines& inner = l.At(depth + 1).out;
        inner.clear();
        LayOutTable(l, depth + 1, table, room, inner);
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

void LayOutTable(Layout& l, std::size_t depth, std::size_t index, std::size_t width,
                 TextLines& lines) {
  const Table& table = l.tables[index];
  LayOutBlocks(l, depth, table.caption, width, lines);
  Level& level = l.At(depth);
  PlaceCells(table, level);
  PlanColumns(l, depth, index, level);
  level.widths.clear();
  if (!level.grid.too_wide) ShareWidth(level, width);
  if (level.widths.empty()) {
    LayOutRecords(l, depth, index, level, width, lines);
  } else {
    LayOutColumns(l, depth, level, table.rows.size(), HasHeaderRow(table), lines);
  }
}

}  // namespace tables

using tables::kUnmeasured;
using tables::Layout;
using tables::LayOutTable;

TableLayout::TableLayout() = default;
TableLayout::~TableLayout() = default;

void TableLayout::Release() {
  levels_.clear();
  row_levels_.clear();
  first_cell_ = {};
  cell_extents_ = {};
}

void TableLayout::LayOut(const Tables& tables, std::size_t width, TextLines& lines) {
  first_cell_.assign(tables.size(), kUnmeasured);
  cell_extents_.clear();
  Layout l{tables, levels_, first_cell_, cell_extents_, row_levels_};
  LayOutTable(l, 0, 0, width, lines);
}

std::size_t TableLayout::KeptBytes() const {
  std::size_t bytes =
      first_cell_.capacity() * sizeof(std::size_t) + cell_extents_.capacity() * sizeof(Extent);
  const auto of = [](const auto& v) { return v.capacity() * sizeof(v[0]); };
  for (const auto* levels : {&levels_, &row_levels_}) {
    for (const std::unique_ptr<Level>& level : *levels) {
      bytes += sizeof(Level) + of(level->grid.cells) + of(level->covered) +
               of(level->cell_extents) + of(level->plan.extents) + of(level->widths) +
               level->settled.capacity() / 8 + of(level->left) + of(level->height) +
               of(level->top) + of(level->active) + of(level->laid) + of(level->line_widths) +
               level->cell_lines.KeptBytes() + level->raw.KeptBytes() + level->out.KeptBytes() +
               of(level->namers) + level->field_name.capacity();
    }
  }
  return bytes;
}

}  // namespace plaindoc
