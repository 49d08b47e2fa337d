// The UTF-8 mode reads a page as a browser does: what is markup and what is text,
// what a character reference means, how white space and tabs are laid out, which
// encoding applies, how links and emphasis show. Each table is written from
// HTML's own rules, one row per rule or edge.
#include <gtest/gtest.h>

#include <iconv.h>

#include <random>
#include <string>
#include <vector>

#include "engine/utf8/character_references.h"
#include "engine/utf8/charset_declaration.h"
#include "engine/utf8/display_columns.h"
#include "test_host.h"

namespace plaindoc::testing {
namespace {

TEST(BrowserReading, TellsMarkupFromText) {
  // The character after "<" decides: a letter opens a tag, "!" or "?" a comment, and a blank, a
  // digit or the end of the page leaves it as text. In the last row the tag's name is "b<" with
  // "/a" behind it, so the link's end tag is swallowed; the link stays open and no target is
  // shown.
  const TextCase cases[] = {
      {"comparisons", "a <= b; c >= d", {"a <= b; c >= d"}},
      {"<> and < before a digit", "if (a<>0) x, b<10 OR c=1", {"if (a<>0) x, b<10 OR c=1"}},
      {"< before a blank or at the end", "a < b <", {"a < b <"}},
      {"</ at the end", "x </", {"x </"}},
      {"a letter starts a tag", "a<b>c</b>d", {"acd"}},
      {"</> is nothing", "a</>b", {"ab"}},
      {"</ and a non-letter is a bogus comment up to >", "a</ x>b</3>c", {"abc"}},
      {"<? is a bogus comment", "a<?php echo 1 ?>b", {"ab"}},
      {"<! without -- is a bogus comment", "<!DOCTYPE html>a<![CDATA[x]]>b", {"ab"}},
      {"a bogus comment that is never closed runs to the end", "a<?x", {"a"}},
      {"a tag that is never closed is dropped", "a<span title=x", {"a"}},
      {"a > in quoted values, short and long",
       "a<x t='1>2' u=\"3>4\">b<x v=\"0123456789>0123456789\" w='>'>c<x y=\">\">d",
       {"abcd"}},
      {"a > in values of every length, quotes at every offset",
       "a<x v=\"0123456789abcdef0123456789abcdef0123456789abcdef0123456789>abcdef\">b"
       "<x u=1 w='>'  x=\"\" y='\"'>c<xy q=\">\"                >d<x r=\"\">e",
       {"abcde"}},
      {"quotes of both kinds, one kind inside the other's value",
       "a<x u=\"'>\" v='\">' w=\"\">b<x y=z\"'>c<x s=\"1\"t='>'>d",
       {"abcd"}},
      {"a quote that opens no value", "a<x y\"z>b<x a=b\"c>d", {"abd"}},
      {"a value never closed ends at the first > after its quote", "a<x t=\"1>b", {"ab"}},
      {"a text < inside a link label", "<a href=\"http://x/\">a<1</a>", {"a<1 [http://x/]"}},
      {"a < after a letter belongs to the tag name", "<a href=\"http://x/\">a<b</a>c", {"ac"}},
  };
  ExpectTextConversions(cases);
}

// The tag's end as HTML's tokenizer finds it, a byte at a time: a quote that
// follows an "=" (blanks aside) opens a value that runs to the next quote of its
// kind; one never closed leaves the first ">" after it. -1 for none.
std::size_t TagEndByteByByte(std::string_view html, std::size_t from) {
  for (std::size_t i = from; i < html.size(); ++i) {
    // A ">" met here stands outside any value, because the loop jumps over each closed value as a
    // whole.
    if (html[i] == '>') return i;
    if (html[i] != '"' && html[i] != '\'') continue;
    // The walk back over blanks lets t = "1>2" count as a value: from the quote it passes the
    // blank and stops just after the "=".
    std::size_t before = i;
    while (before > from && html[before - 1] == ' ') --before;
    // The first half of the test keeps the read at before - 1 inside the tag; a quote with nothing
    // but blanks before it opens no value.
    if (before == from || html[before - 1] != '=') continue;
    const std::size_t close = html.find(html[i], i + 1);
    // An unclosed value protects nothing: for t="1>b the search starts again just behind the quote
    // and takes the ">" after the 1.
    if (close == std::string_view::npos) return html.find('>', i + 1);
    // The loop goes on behind the closing quote. Were that quote looked at again, a value that
    // ends in "=", as in "a=", would make it seem to open another value.
    i = close;
  }
  return std::string_view::npos;
}

// Tags of random quotes, "=", blanks and ">" put every quote and value at every
// offset of the blocks that the scanner reads a tag in.
TEST(BrowserReading, FindsTagEndsAsAByteWalkDoes) {
  // The seed is fixed and the numbers are reduced with % instead of a library distribution, so the
  // same 4000 tags are tried on each platform and a failure can be repeated.
  std::mt19937 random(19);
  // Quotes, "=" and blanks stand twice to make values frequent. There is no "<" or "&" here on
  // purpose: what follows the tag's end must be plain text, or the expected line worked out below
  // would be wrong.
  constexpr std::string_view kBytes = "\"\"''==>  xy";
  for (int n = 0; n < 4000; ++n) {
    std::string html = "a<x ";
    // From 0 to 69 bytes are drawn, so the tag may also hold nothing but its name and a blank.
    const std::size_t length = random() % 70;
    for (std::size_t i = 0; i < length; ++i) html += kBytes[random() % kBytes.size()];
    // This ">" gives each tag an end: even a value left open finds it when the search starts again
    // behind its quote.
    html += ">b";
    // The search starts at 2, the tag's name, just past "a<".
    const std::size_t end = TagEndByteByByte(html, 2);
    // The rest of the tag, if any, is text: a line of its own.
    std::string expected = "a";
    if (end != std::string::npos) expected += html.substr(end + 1);
    std::string collapsed;
    // The expected text gets the white space rule by hand: a run of blanks becomes one, and those
    // at either end go. For the rest "x  y " after the tag, the line is "ax y".
    for (const char c : expected) {
      if (c != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) collapsed += c;
    }
    while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    // At a length of 200 no line can wrap, as the page has at most 75 bytes, so one expected line
    // is enough.
    EXPECT_TRUE(SameLines(ConvertText(html, 200), {collapsed})) << Visible(html);
  }
}

TEST(BrowserReading, ReadsReferencesAsHtmlDoes) {
  // In text a legacy name is taken from the front of a longer word: "&notit;" is the not sign
  // followed by "it;". The huge number guards against overflow: 0x1000000000041 cut to 32 bits is
  // 0x41, which would come out as "A" instead of U+FFFD. The soft hyphen also goes from the target
  // that is shown after a link.
  const TextCase cases[] = {
      {"an & that starts nothing stays", "AT&T and R&D here, && &", {"AT&T and R&D here, && &"}},
      {"query strings", "/cgi?a=1&b=2", {"/cgi?a=1&b=2"}},
      {"legacy names without ;", "&copy 2024, &AElig, &amp", {"\u00A9 2024, \u00C6, &"}},
      {"the longest name wins", "&notin; &notit; &ampx", {"\u2209 \u00ACit; &x"}},
      {"a name that needs ; is text without it", "&hellip &mdash", {"&hellip &mdash"}},
      {"unknown names stay", "&bogus; &;", {"&bogus; &;"}},
      {"numbers without ; and with leading zeros", "&#97a &#x00041; &#00065", {"aa A A"}},
      {"numbers without digits stay", "&#x &#; &#xg", {"&#x &#; &#xg"}},
      {"huge numbers give U+FFFD", "&#x1000000000041;", {"\uFFFD"}},
      {"0x80..0x9F are Windows-1252's", "&#128;&#x9D;", {"\u20AC\uFFFD"}},
      {"control characters give U+FFFD, tabs are white space", "a&#1;b&#9;&Tab;c", {"a\uFFFDb c"}},
      {"a soft hyphen is invisible, as a reference, a number or a character",
       "so&shy;ft hy&#173;phen com&#xAD;pound dash\u00ADless <a href=\"http://x/a\u00ADb\">L</a>",
       {"soft hyphen compound dashless L [http://x/ab]"}},
  };
  ExpectTextConversions(cases);
}

TEST(BrowserReading, DecodesAttributeValuesAsHtmlDoes) {
  // Attribute values have a stricter rule than text for names without ";", so that query strings
  // survive: "&copy=2" stays here but "&copy" at the end of a value is decoded. With the ";" the
  // next character does not matter, as "x&copy;right" shows.
  const struct {
    std::string_view value;
    std::string_view decoded;
  } cases[] = {
      {"a=1&amp;b=2", "a=1&b=2"},
      {"a=1&copy=2", "a=1&copy=2"},    // a legacy name before "=" stays
      {"x&copyright", "x&copyright"},  // and before a letter or digit
      {"x&copy;right", "x\u00A9right"},
      {"&copy", "\u00A9"},
      {"&lt&gt.", "<>."},
      {"&#38;&#x26", "&&"},
      {"&", "&"},
  };
  // The decoder is called directly, which leaves out what a link does to its target afterwards.
  for (const auto& c : cases) EXPECT_EQ(DecodeAttributeValue(c.value), c.decoded) << c.value;
}

TEST(BrowserReading, LaysOutWhiteSpaceWithoutTabs) {
  // A tab fills at least one column: after 8 characters it adds eight blanks and goes to 16, after
  // 7 it adds one. The wide character in the third row takes two columns, so six blanks follow it;
  // counting characters would give seven.
  const TextCase cases[] = {
      {"a tab is a blank and collapses", "a\tb \t c\t\td", {"a b c d"}},
      {"in pre tabs go to the next multiple of 8 columns",
       "<pre>a\tb\n\tc\n12345678\tx\n1234567\ty</pre>",
       {"a       b", "        c", "12345678        x", "1234567 y"}},
      {"... counted in display columns", "<pre>\u65E5\tx</pre>", {"\u65E5      x"}},
      {"... a tab by reference too", "<pre>a&#9;b&Tab;c</pre>", {"a       b       c"}},
      {"a line feed by reference breaks a pre line", "<pre>a&#10;b</pre>", {"a", "b"}},
  };
  ExpectTextConversions(cases);
  // No line holds a tab, and none is wider than the length.
  std::string html = "<pre>";
  // In pre each "x" and its tab take 8 columns, 400 in all, so this line has to be cut many times
  // at a length of 40, and tabs must be spread before the width is checked.
  for (int i = 0; i < 50; ++i) html += "x\t";
  html += "</pre><p>";
  // In the paragraph the same tabs collapse to single blanks, which makes 99 columns of text to be
  // wrapped between words.
  for (int i = 0; i < 50; ++i) html += "y\t";
  for (const std::string& line : ConvertText(html, 40)) {
    EXPECT_EQ(line.find('\t'), std::string::npos) << line;
    EXPECT_LE(DisplayColumns(line), 40u) << line;
  }
}

// The input is raw bytes in the declared encoding, while the expected line is UTF-8.
struct CharsetCase {
  const char* what;
  std::string bytes;
  std::string line;
};

TEST(BrowserReading, FindsTheCharsetAsThePrescanDoes) {
  // The bytes after the markup are chosen so that a wrong encoding shows: 0xC4 is U+0434 in koi8-r
  // but U+0424 in iso-8859-5, and a lone 0xE9 falls back to U+00E9. UTF-8 is tested on the page as
  // a whole: 0xC3 0xA9 is valid by itself, but next to 0xD6 0xD0, which is not, it is read as
  // gb2312 and becomes U+8305.
  const CharsetCase cases[] = {
      {"http-equiv in any case",
       "<meta HTTP-EQUIV='Content-Type' content='text/html;charset=koi8-r'>\xC4", "\u0434"},
      {"content without http-equiv declares nothing",
       "<meta content='text/html; charset=koi8-r'>\xE9", "\u00E9"},
      {"charset wins over a later content",
       "<meta charset=koi8-r content='charset=iso-8859-5' http-equiv=content-type>\xC4", "\u0434"},
      {"blanks and quotes around a label", "<meta charset=\" koi8-r \">\xC4", "\u0434"},
      {"a quoted label inside content",
       "<meta http-equiv=content-type content=\"text/html; charset='koi8-r'\">\xC4", "\u0434"},
      {"a meta inside a comment is skipped", "<!-- <meta charset=koi8-r> -->\xC3\xA4", "\u00E4"},
      {"a meta inside another tag's attribute is skipped",
       "<div title='<meta charset=koi8-r>'>\xC3\xA4", "\u00E4"},
      {"the first known charset counts", "<meta charset=bogus><meta charset=koi8-r>\xC4", "\u0434"},
      {"iso-8859-9 is Windows-1254", "<meta charset=iso-8859-9>\x80\xD0", "\u20AC\u011E"},
      {"tis-620 is Windows-874", "<meta charset=tis-620>\x80\xA1", "\u20AC\u0E01"},
      {"x-sjis is Shift_JIS", "<meta charset=x-sjis>\x82\xA0", "\u3042"},
      {"ks_c_5601-1987 is EUC-KR", "<meta charset=ks_c_5601-1987>\xB0\xA1", "\uAC00"},
      {"unicode-1-1-utf-8 is UTF-8", "<meta charset=unicode-1-1-utf-8>\xC3\xA4", "\u00E4"},
      {"utf-16 in markup means UTF-8", "<meta charset=utf-16>\xC3\xA4", "\u00E4"},
      {"iso-2022-kr gives one U+FFFD", "<meta charset=iso-2022-kr>abc", "\uFFFD"},
      {"a name iconv knows but browsers do not is none", "<meta charset=utf-7>caf\xE9",
       "caf\u00E9"},
      {"valid UTF-8 beyond ASCII is UTF-8 whatever the meta says",
       "<meta charset=gb2312>\xE4\xB8\xAD\xE6\x96\x87 caf\xC3\xA9", "\u4E2D\u6587 caf\u00E9"},
      {"... and so where the declaration means nothing decoded",
       "<meta charset=iso-2022-kr>caf\xC3\xA9", "caf\u00E9"},
      {"... but bytes that are not all valid UTF-8 follow the meta",
       "<meta charset=gb2312>\xD6\xD0\xCE\xC4 \xC3\xA9", "\u4E2D\u6587 \u8305"},
      {"... and so does ASCII alone", "<meta charset=iso-2022-kr>abc", "\uFFFD"},
      {"... as is UTF-8 that the declared charset could also read", "<meta charset=koi8-r>\xC3\xA4",
       "\u00E4"},
  };
  for (const CharsetCase& c : cases) {
    EXPECT_TRUE(SameLines(ConvertText(c.bytes), {c.line})) << c.what;
  }
}

TEST(BrowserReading, MapsEveryLabelOntoAnEncodingIconvKnows) {
  // One label for each of many encodings is tried, mostly an alias rather than the usual name, so
  // that the mapping itself is put to use.
  for (const std::string_view label : {"866",
                                       "latin2",
                                       "iso_8859-3:1988",
                                       "l4",
                                       "cyrillic",
                                       "arabic",
                                       "greek8",
                                       "visual",
                                       "logical",
                                       "l6",
                                       "iso885913",
                                       "iso8859-14",
                                       "l9",
                                       "iso-8859-16",
                                       "koi",
                                       "koi8-ru",
                                       "mac",
                                       "dos-874",
                                       "x-cp1250",
                                       "cp1251",
                                       "ascii",
                                       "cp1253",
                                       "latin5",
                                       "cp1255",
                                       "cp1256",
                                       "cp1257",
                                       "cp1258",
                                       "x-mac-ukrainian",
                                       "gb2312",
                                       "gb18030",
                                       "big5",
                                       "x-euc-jp",
                                       "csiso2022jp",
                                       "ms_kanji",
                                       "korean",
                                       "x-user-defined",
                                       "unicodefffe"}) {
    const std::string_view encoding = EncodingForLabel(label);
    // An empty result means that the label is unknown. It must stop the test here, since iconv may
    // take an empty name for the locale's encoding and open it without complaint.
    ASSERT_FALSE(encoding.empty()) << label;
    // iconv_open wants a string ended by a null byte, which a string_view does not promise, hence
    // the copy. The target encoding comes first and the source second.
    const iconv_t cd = iconv_open("utf-8", std::string(encoding).c_str());
    // Failure is reported as -1 cast to iconv_t and not as a null pointer.
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << label << " as " << encoding;
    // EXPECT goes on after a failure, so the descriptor is checked again: a good one has to be
    // closed, and -1 must not be passed to iconv_close.
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  // Blanks, tabs and line ends around a label are dropped and its case is ignored. The two names
  // after it show that the label is looked up in a list of known ones and not handed on to iconv
  // as it is.
  EXPECT_EQ(EncodingForLabel(" \tUTF8\n"), "utf-8");
  EXPECT_EQ(EncodingForLabel("utf-7"), "");
  EXPECT_EQ(EncodingForLabel("../etc"), "");
}

TEST(BrowserReading, ShowsLinkTargetsOnce) {
  const TextCase cases[] = {
      {"https", "<a href=\"https://x.org/a\">Home</a>", {"Home [https://x.org/a]"}},
      {"mailto shows the address", "<a href='mailto:me@x.org'>Mail me</a>", {"Mail me [me@x.org]"}},
      {"href anywhere, unquoted", "<a class=x href=ftp://x/f>F</a>", {"F [ftp://x/f]"}},
      {"references in the target are decoded",
       "<a href=\"http://x/?a=1&amp;b=2\">Q</a>",
       {"Q [http://x/?a=1&b=2]"}},
      {"a label that repeats the target",
       "<a href=\"https://x.org/\">https://x.org/</a> next",
       {"https://x.org/ next"}},
      {"... without its scheme or slash", "<a href=\"http://x.org/\">x.org</a>.", {"x.org."}},
      {"... an address", "<a href=\"mailto:me@x.org\">me@x.org</a>", {"me@x.org"}},
      {"... wrapped over lines",
       "<a href=\"http://x.org/" + std::string(90, 'p') + "\">http://x.org/" +
           std::string(90, 'p') + "</a>",
       {"http://x.org/" + std::string(66, 'p'), std::string(24, 'p')}},
      {"blanks around the target go, tabs and line ends inside it too; a space shows as %20",
       "<a href=\" \fhttp://x/a\t b\n \">L</a>",
       {"L [http://x/a%20b]"}},
      {"relative targets show nothing", "<a href=\"/a\">L</a>", {"L"}},
      {"a name that ends in href is another one",
       "<a xhref=\"http://y/\" hr\nef=\"http://z/\" href=\"http://x/\">L</a>",
       {"L [http://x/]"}},
      {"href in another value is no attribute; blanks and line ends around =",
       "<a title='href=\"http://y/\"' HREF\n=\n\"http://x/\">L</a>",
       {"L [http://x/]"}},
      {"an href without a value", "<a href title=\"http://y/\">L</a>", {"L"}},
      {"... a label alike but for case and blanks",
       "<a href=\"http://X.org/a/\">x.ORG / a</a>",
       {"x.ORG / a"}},
      {"... a label inside a tag", "<a href=\"http://x.org/\"><b>x.org</b></a>", {"_x.org_"}},
      {"... another label", "<a href=\"http://x.org/\">y.org</a>", {"y.org [http://x.org/]"}},
      {"a longer name is no end of the label",
       "<a href=\"http://x/\">L<abbr>A</abbr>M</a>",
       {"LAM [http://x/]"}},
  };
  ExpectTextConversions(cases);
}

TEST(BrowserReading, KeepsEmphasisOutOfWords) {
  // A mark is left out where it would stand between two letters, and its partner goes with it: in
  // "<b>un</b>known" the end lies inside the word, so the start shows nothing either. A stray end
  // tag follows the same test of its neighbours, which is why "</b>" shows nothing inside "ab" but
  // a mark after the blank before "d".
  const TextCase cases[] = {
      {"inside a word", "stakind<i>N</i> and <b>un</b>known", {"stakindN and unknown"}},
      {"around words",
       "a <b>bold</b> and <em>two words</em>, <i>x</i>.",
       {"a _bold_ and *two words*, *x*."}},
      {"nested", "<b><i>x</i></b>y z", {"xy z"}},
      {"a stray end tag inside a word", "a</b>b c </b>d", {"ab c _d"}},
      {"no marks around nothing, and the blanks around stay one",
       "a <b></b> b <i> </i> c.<em> </em>d",
       {"a b c. d"}},
      {"the closing mark stands before the blanks that end the text",
       "a <b>bold </b> b <i>x </i>",
       {"a _bold_ b *x*"}},
  };
  ExpectTextConversions(cases);
}

TEST(BrowserReading, SetsInlineTextApartByMarks) {
  // Parentheses keep the extent of a superscript clear: "n+1" and a minus sign with 3 need them,
  // while "32" or "th" does not. In the row of 70 a's, " other." still fits at 77 columns but
  // "[27]" would make 81, so the first line goes out while the superscript is open; the places
  // remembered for its marks must follow the text to the new line.
  const TextCase cases[] = {
      {"a superscript or subscript of one piece after ^ or _",
       "2<sup>32</sup>, H<sub>2</sub>O, 19<sup>th</sup>, x<sup>\u2020</sup>",
       {"2^32, H_2O, 19^th, x^\u2020"}},
      {"... of more in parentheses",
       "x<sup>n+1</sup> 10<sup>&minus;3</sup> a<sub>i, j</sub>",
       {"x^(n+1) 10^(\u22123) a_(i, j)"}},
      {"... with no emphasis marks of its own",
       "A<sup><i>n</i></sup> H<sub><b>ij</b></sub>",
       {"A^n H_ij"}},
      {"... and none after a blank or at a line's start",
       "<sup>a</sup> ^ <sup>b</sup> <sub>c</sub>",
       {"a ^ b c"}},
      {"... and a note's bracketed number as it is",
       "said<sup><a href=\"#note-1\">[1]</a></sup>.",
       {"said[1]."}},
      {"quotations in quotation marks, nested ones in single marks",
       "<q>hi <q>there</q> you</q>, <q>again</q>",
       {"\u201Chi \u2018there\u2019 you\u201D, \u201Cagain\u201D"}},
      {"deleted text between tildes",
       "<del>old</del> <s>gone</s> <strike>x</strike>y",
       {"~~old~~ ~~gone~~ ~~x~~y"}},
      {"elements with no text leave no marks",
       "a<sup></sup> <sub> </sub><q></q> <del> </del>b",
       {"a b"}},
      {"an end tag without its element does nothing", "a</q></sup></del>b", {"ab"}},
      {"... and a line that goes out inside the element leaves its marks found",
       std::string(70, 'a') + " other.<sup>[27]</sup> x<sup>2</sup> <b></b>more",
       {std::string(70, 'a'), "other.[27] x^2 more"}},
      {"marks that straddle a line keep both halves",
       "<p>some words <q>then a quotation long enough to be wrapped over the end of the line "
       "at last</q> x",
       {"some words \u201Cthen a quotation long enough to be wrapped over the end of the",
        "line at last\u201D x"}},
  };
  ExpectTextConversions(cases);
}

TEST(BrowserReading, TrimsHeadingsAndDropsEmptyOnes) {
  // A heading's marks are put round the trimmed text, so blanks next to the tags cannot end up
  // inside them. A heading with no text must also leave no blank line of its own: "A" and "B" stay
  // one blank line apart. The title is centred in 79 columns: its 11 characters leave 68, half of
  // which are the 34 blanks before it.
  const TextCase cases[] = {
      {"blanks inside the marks go",
       "<h2> Navigate </h2><h3><span>x</span> </h3>",
       {"-==Navigate==-", "", "-=x=-"}},
      {"a heading or title without text leaves nothing",
       "A<h1><img src=x></h1><h2> </h2><title> </title>B",
       {"A", "", "B"}},
      {"the title is trimmed too", "<title> T </title>", {std::string(34, ' ') + "--===T===--"}},
  };
  ExpectTextConversions(cases);
}

}  // namespace
}  // namespace plaindoc::testing
