// Fuzzing of the UTF-8 mode's block layout. The input's bytes pick a document of
// paragraphs, lists, definitions, quotes, pre and tables, and of inline elements
// set apart by marks, nested and left open at will, with words of capital letters; the first byte
// picks the line length. Every line must stay within the length, and every letter of the words must
// come out: in order when the document holds no table (whose cells stand side by side).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/converter.h"
#include "engine/engine_host.h"
#include "engine/utf8/display_columns.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "layout invariant broken: %s\n", what);
  std::abort();
}

class FixedHost : public plaindoc::EngineHost {
 public:
  explicit FixedHost(int length) : length_(length) {}
  int LineLength() override { return length_; }
  void ProgressStep(std::int32_t) override {}
  bool CancelRequested() override { return false; }

 private:
  int length_;
};

// The markup a byte may stand for; other bytes are words. No marker the layout
// writes holds a capital letter: ordered lists count in digits, letters or lower
// roman numerals, and the marks of emphasis, superscripts, quotations and
// deleted text, inside pre or out, are punctuation.
constexpr std::string_view kMarkup[] = {
    "<p>",
    "</p>",
    "<ul>",
    "</ul>",
    "<ol start=3 type=a>",
    "</ol>",
    "<li>",
    "</li>",
    "<dl>",
    "<dt>",
    "<dd>",
    "</dl>",
    "<blockquote>",
    "</blockquote>",
    "<pre>\n",
    "</pre>",
    "<table>",
    "</table>",
    "<tr>",
    "<td colspan=2>",
    "<th rowspan=0>",
    "<br>",
    "<hr>",
    "\n",
    "<ol reversed type=i value=4>",
    "<td>",
    "</td>",
    "<h2>",
    "</h2>",
    "\t",
    "<sup>",
    "</sup>",
    "<sub>",
    "</sub>",
    "<q>",
    "</q>",
    "<del>",
    "</del>",
    "<b>",
    "</b>",
    "<i>",
    "</i>",
};
constexpr std::size_t kMarkupKinds = std::size(kMarkup);

std::string Capitals(std::string_view text) {
  std::string letters;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') letters.push_back(c);
  }
  return letters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int length = 32 + data[0] % 219;
  std::string html;
  bool table = false;
  for (std::size_t i = 1; i < size; ++i) {
    const std::uint8_t b = data[i];
    if (b < 2 * kMarkupKinds) {
      const std::string_view markup = kMarkup[b % kMarkupKinds];
      table = table || markup.starts_with("<t");
      html += markup;
    } else {
      html.append(1 + b % 9, static_cast<char>('A' + b % 26));
      html += ' ';
    }
  }
  if (html.size() > static_cast<std::size_t>(plaindoc::MaxFileSize)) return 0;

  FixedHost host(length);
  plaindoc::Converter converter(host, {.mode = plaindoc::TextMode::kUtf8});
  converter.ScanDocument(converter.Load(html));
  const plaindoc::OutputLines& lines = converter.Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Check(plaindoc::DisplayColumns(lines[i]) <= static_cast<std::size_t>(length),
          "a line is wider than the length");
    Check(i == 0 || !lines[i].empty() || !lines[i - 1].empty() || table ||
              html.find("<pre>") != std::string::npos,
          "two blank lines in a row");
  }
  Check(lines.empty() || !lines[0].empty(), "a blank line first");
  std::string wanted = Capitals(html);
  std::string got = Capitals(lines.Bytes());
  if (table) {
    std::ranges::sort(wanted);
    std::ranges::sort(got);
  }
  Check(got == wanted, table ? "a word of a table is lost" : "a word is lost or out of order");
  return 0;
}
