// The UTF-8 mode's main content: what a page keeps of itself when only its
// article is asked for, on small hand-made pages.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/test_host.h"

namespace plaindoc::testing {
namespace {

EngineOptions MainContentOnly() {
  EngineOptions options{.mode = TextMode::kUtf8};
  options.text.main_content = true;
  return options;
}

// Each line gets a newline, the last one too, so a phrase that spans two lines can be sought with
// "\n" inside it. No lines give an empty string, while one empty line gives "\n".
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// At 79 columns the article's second paragraph reaches "rain" at column 73, and " stopped," would
// take it to 82, so it wraps there. A phrase that a test looks for has to stay clear of such a
// break, as find does not match a space against a newline.
std::string MainText(std::string_view html) {
  return Joined(Convert(html, 79, MainContentOnly()));
}

// The yardstick for MainText: a phrase missing there but present here was left out by the
// main-content choice and not lost in the conversion.
std::string WholeText(std::string_view html) {
  return Joined(ConvertText(html));
}

// An article long enough to stand out, and its words that must stay.
constexpr std::string_view kArticle =
    "<p>The river rose through the night, and by morning the lower town stood in water "
    "to the doorsteps.</p>"
    "<p>Volunteers carried sandbags from the station to the square until the rain "
    "stopped, a little after noon.</p>";
// The start of each paragraph and the end of the last, so a dropped paragraph or a tail cut off
// shows up.
constexpr std::string_view kArticleWords[] = {"The river rose", "Volunteers carried",
                                              "a little after noon."};

// The three slots differ in what they ask for. What goes in before or after stands beside the
// story's div and can be left out by choosing that div; what goes inside follows the article
// within it and has to be taken out of the part that is kept.
std::string Page(std::string_view before, std::string_view inside, std::string_view after) {
  return "<html><head><title>Flood</title></head><body>" + std::string(before) +
         "<div class=\"story\"><h1>Flood in the lower town</h1>" + std::string(kArticle) +
         std::string(inside) + "</div>" + std::string(after) + "</body></html>";
}

TEST(MainContent, LeavesOutEachKindOfFurniture) {
  struct Case {
    // Not just a label for messages: the check of the whole page compares it with "hidden" and
    // "display none", so those two spellings must match the ones used there.
    std::string_view kind;
    std::string page;
    // Must occur nowhere else on the page, title and heading included, since a single match in the
    // main text fails the case.
    std::string_view gone;
  };
  // Furniture is marked in several ways here: by element name, by role, by class, by id, by the
  // hidden attribute or an inline style, and in "related links" by nothing but a list made up of
  // links.
  const Case cases[] = {
      {"navigation", Page("<nav><a href=\"/\">Home</a> <a href=\"/w\">World</a></nav>", "", ""),
       "World"},
      {"navigation by role",
       Page("<div role=\"navigation\"><p>Sections and more sections</p></div>", "", ""),
       "Sections"},
      {"site header", Page("<header><p>The Valley Courier, since 1891</p></header>", "", ""),
       "Courier"},
      {"site footer", Page("", "", "<footer><p>Copyright the Valley Courier</p></footer>"),
       "Copyright"},
      {"sidebar",
       Page("", "", "<aside><h3>Most read</h3><p>A long sidebar story blurb.</p></aside>"),
       "sidebar story"},
      {"sidebar by class",
       Page("", "", "<div class=\"sidebar\"><p>Weather for the week ahead, with charts.</p></div>"),
       "Weather"},
      {"comments",
       Page("",
            "<section id=\"comments\"><p>First! Great article, thanks for writing "
            "it.</p></section>",
            ""),
       "Great article"},
      {"share buttons",
       Page("", "<div class=\"share-tools\"><a href=\"/f\">Share on the book</a></div>", ""),
       "Share on"},
      {"related links",
       Page("",
            "<ul><li><a href=\"/a\">Storm closes the bridge</a></li><li><a "
            "href=\"/b\">Schools reopen</a></li></ul>",
            ""),
       "Storm closes"},
      {"related by class",
       Page("", "<div class=\"related-stories\"><p>Earlier: the dam inspection report.</p></div>",
            ""),
       "dam inspection"},
      {"cookie notice",
       Page("<div class=\"cookie-consent\"><p>We use cookies to improve the site.</p></div>", "",
            ""),
       "cookies"},
      {"newsletter",
       Page("", "<div class=\"newsletter\"><p>Get the morning briefing by email.</p></div>", ""),
       "briefing"},
      {"form",
       Page("",
            "<form><label>Your email address</label><input name=e><button>Sign up</button>"
            "</form>",
            ""),
       "Your email"},
      {"hidden", Page("", "<div hidden><p>Text for another layout of the page.</p></div>", ""),
       "another layout"},
      {"display none",
       Page("", "<p style=\"display: none\">Shown only when printing the page.</p>", ""),
       "printing"},
  };
  for (const Case& c : cases) {
    const std::string text = MainText(c.page);
    for (std::string_view word : kArticleWords) {
      EXPECT_NE(text.find(word), std::string::npos) << c.kind << ": " << word << "\n" << text;
    }
    EXPECT_EQ(text.find(c.gone), std::string::npos) << c.kind << "\n" << text;
    // Without the option the whole page is written, but for what no browser shows.
    const bool hidden = c.kind == "hidden" || c.kind == "display none";
    // Compares two truths: the phrase must be found for ordinary furniture and must be missing for
    // the two hidden kinds, so a case fails in either direction.
    EXPECT_EQ(WholeText(c.page).find(c.gone) != std::string::npos, !hidden) << c.kind;
  }
}

// The article's pictures are not its text: their alt words go, but in a table's
// cells, where they may be all that a cell says. The whole page keeps them.
TEST(MainContent, LeavesOutPicturesWordsButInTables) {
  const std::string page = Page("",
                                "<figure><img alt=\"A flooded street\"><figcaption>The square at "
                                "dawn</figcaption></figure><a href=\"/big\"><img alt=\"Enlarge\">"
                                "</a><table><tr><td>Bridge</td><td><img alt=\"closed\"></td></tr>"
                                "</table>",
                                "");
  const std::string text = MainText(page);
  // The caption outlives its picture: the figure is not dropped as a whole, only the alt words
  // are.
  EXPECT_NE(text.find("The square at dawn"), std::string::npos) << text;
  EXPECT_NE(text.find("closed"), std::string::npos) << text;
  EXPECT_EQ(text.find("A flooded street"), std::string::npos) << text;
  EXPECT_EQ(text.find("Enlarge"), std::string::npos) << text;
  EXPECT_NE(WholeText(page).find("A flooded street"), std::string::npos);
}

TEST(MainContent, KeepsEachKindOfContentInItsLayout) {
  // The article's own header, with heading and byline, has to stay, although a header outside the
  // story is left out as furniture. The element's name alone therefore cannot decide.
  const std::string page =
      "<body><nav><a href=\"/\">Home</a> <a href=\"/x\">Topics</a></nav>"
      "<article><header><h1>Notes on the flood</h1>"
      "<p class=\"byline\">By A. Writer, <time>3 May</time></p></header>" +
      std::string(kArticle) +
      "<h2>What was lost</h2><ul><li>The old mill wheel</li><li>Two footbridges</li></ul>"
      "<table><tr><th>Day</th><th>Level</th></tr><tr><td>Monday</td><td>4.1 m</td></tr></table>"
      "<figure><img src=\"m.jpg\" alt=\"\"><figcaption>The square at noon</figcaption></figure>"
      "<blockquote><p>We have never seen it so high.</p></blockquote>"
      "<pre>level = read_gauge()\nprint(level)</pre>"
      "</article><footer><p>About us, jobs and contact</p></footer></body>";
  const std::string text = MainText(page);
  // The phrases carry their layout: heading marks, the bullet's indent, two spaces between table
  // cells, four before the quotation and the line break inside the preformatted block. Text kept
  // but flattened would fail.
  for (std::string_view kept :
       {"-===Notes on the flood===-", "By A. Writer, 3 May", "The river rose",
        "-==What was lost==-", "  * The old mill wheel", "Monday  4.1 m", "The square at noon",
        "    We have never seen it so high.", "level = read_gauge()\nprint(level)"}) {
    EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
  }
  for (std::string_view gone : {"Topics", "About us"}) {
    EXPECT_EQ(text.find(gone), std::string::npos) << gone << "\n" << text;
  }
}

TEST(MainContent, KeepsTheMainHeadingAndLedeBeforeTheBody) {
  // The heading and the summary are siblings of the body's div, not inside it. Three copies of the
  // article make that div by far the heaviest block, so keeping it alone would lose both.
  const std::string page =
      "<body><div class=\"menu\"><a href=\"/\">Home</a></div>"
      "<h1>Bridge to close for repairs</h1>"
      "<p class=\"summary\">The old bridge closes on Monday for six weeks of repairs.</p>"
      "<div class=\"body\">" +
      std::string(kArticle) + std::string(kArticle) + std::string(kArticle) +
      "</div><div class=\"comments\"><p>Finally! It has needed work for years.</p></div></body>";
  const std::string text = MainText(page);
  for (std::string_view kept :
       {"Bridge to close for repairs", "six weeks of repairs", "The river rose"}) {
    EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
  }
  EXPECT_EQ(text.find("Finally"), std::string::npos) << text;
}

TEST(MainContent, ChoosesTheArticleOverAStreamOfOtherStories) {
  // Amount of text alone would choose wrongly here: six summaries of 58 characters make 348,
  // against 199 in the article's two paragraphs. The summaries are not links either, and the list
  // shares its parent with the article.
  std::string stream;
  for (int i = 0; i < 6; ++i) {
    stream +=
        "<li><h3><a href=\"/s\">Another story of the day</a></h3><p>Its summary, in "
        "a sentence or two that run on for a while.</p></li>";
  }
  const std::string page = "<body><main><div class=\"article\"><h1>The real story</h1>" +
                           std::string(kArticle) + "</div><ul>" + stream + "</ul></main></body>";
  const std::string text = MainText(page);
  EXPECT_NE(text.find("The real story"), std::string::npos) << text;
  EXPECT_NE(text.find("The river rose"), std::string::npos) << text;
  EXPECT_EQ(text.find("Its summary"), std::string::npos) << text;
}

// A wrapper whose class names a sidebar but which holds the article is not furniture.
TEST(MainContent, KeepsFurnitureNamesThatHoldTheArticle) {
  const std::string page = "<body><div class=\"content-sidebar-wrap\"><main><h1>Flood</h1>" +
                           std::string(kArticle) +
                           "</main><aside><p>Links elsewhere on the site.</p></aside></div></body>";
  const std::string text = MainText(page);
  EXPECT_NE(text.find("The river rose"), std::string::npos) << text;
  // Sparing the wrapper does not spare what is in it; the aside beside the main element still
  // goes.
  EXPECT_EQ(text.find("Links elsewhere"), std::string::npos) << text;
}

// Class values read once are remembered: two of one size and the same first,
// middle and last letters are still told apart, whichever comes first.
TEST(MainContent, TellsAlikeClassValuesApart) {
  // Both values have seven letters with "s" first, "e" in the middle and "r" last; they differ in
  // the second and third letters alone.
  const std::string sidebar = "<div class=\"sidebar\"><p>Links elsewhere on the site.</p></div>";
  const std::string alike = "<div class=\"saaebar\"><p>Gauges read at the bridge.</p></div>";
  // The first page meets "sidebar" before "saaebar", the second the other way round, so neither
  // may inherit the answer remembered for the other.
  for (const std::string& page : {Page(sidebar, alike, ""), Page("", alike, sidebar)}) {
    const std::string text = MainText(page);
    EXPECT_NE(text.find("Gauges read"), std::string::npos) << text;
    EXPECT_EQ(text.find("Links elsewhere"), std::string::npos) << text;
  }
}

// Equality with the whole text is asked for, layout included, and not just the presence of some
// words. Even the page that is nothing but a navigation menu keeps it, and the empty page gives
// the same as without the option.
TEST(MainContent, KeepsThePageWhenNoContentStandsOut) {
  const std::string_view pages[] = {
      // Whole bodies that are the article.
      "<p>Short note.</p>",
      "<h1>Title</h1><p>One paragraph of text that is the whole of this page.</p>",
      "Plain text, no markup at all.",
      // Nothing but links and labels: no running text anywhere.
      "<ul><li><a href=\"/a\">Alpha</a></li><li><a href=\"/b\">Beta</a></li></ul>",
      "<nav><a href=\"/a\">Only a menu</a></nav>",
      "",
  };
  for (std::string_view page : pages) {
    EXPECT_EQ(MainText(page), WholeText(page)) << page;
  }
}

TEST(MainContent, NeverEmptiesAPageWithText) {
  // All of it furniture by its names, but the page has nothing else.
  const std::string_view pages[] = {
      "<div class=\"sidebar\"><p>The only words of the page, in a sidebar.</p></div>",
      "<footer><p>A page whose text stands in its footer alone.</p></footer>",
      "<div class=\"comments\"><ul><li><a href=\"/a\">A link</a></li></ul></div>",
  };
  for (std::string_view page : pages) {
    // Joined ends even an empty line with "\n", so a result of blank lines would not be an empty
    // string; looking past the newlines makes sure that words are left.
    EXPECT_NE(MainText(page).find_first_not_of("\n"), std::string::npos) << page;
  }
}

TEST(MainContent, ReadsHostilePagesWhole) {
  // Deep nesting, end tags without start tags, elements never closed, a "<" at the end.
  std::string page = "<body>";
  // 150,000 start tags, 700,000 bytes in all, come before the article with no end tag among them.
  // Work that recursed once for each open element could run out of stack here.
  for (int i = 0; i < 50000; ++i) page += "<div><span><p>";
  page += std::string(kArticle);
  // The "</li>" and "</td>" have no start tag to match, and each "</div>" arrives while spans and
  // paragraphs inside that div are still open.
  for (int i = 0; i < 50000; ++i) page += "</li></td></div>";
  page += "<aside><p>never closed <";
  const std::string text = MainText(page);
  EXPECT_NE(text.find("The river rose"), std::string::npos);
  EXPECT_NE(text.find("a little after noon."), std::string::npos);
  // Raw text that runs to the end of the page, a "<" its last byte.
  for (const std::string_view end : {"<script>x <", "<style><", "<title>a</titl<", "<textarea>"}) {
    // The article comes first because an element left open this way may take in the rest of the
    // page. "</titl<" is one letter short of an end tag and then meets the end of the data.
    EXPECT_NE(MainText(std::string(kArticle) + std::string(end)).find("The river rose"),
              std::string::npos)
        << end;
  }
}

}  // namespace
}  // namespace plaindoc::testing
