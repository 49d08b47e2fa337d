// The UTF-8 mode shows what a browser shows in place of markup: an image's alt
// text, an svg's title only as the label of a link that is nothing but the svg,
// form controls in one bracketed form; it leaves out what a browser hides, and
// reads a title's and a textarea's content as text.
#include <gtest/gtest.h>

#include <string>

#include "test_host.h"

namespace plaindoc::testing {
namespace {

// An image's text behaves like a word that brings its own spacing: a blank is added between two
// images but not before a comma or full stop, nor inside brackets or emphasis marks. An image that
// shows nothing adds no blank either, so "Logo" and "here" join up.
TEST(ReplacedElements, ShowImagesAsTheirAltText) {
  // In the table case the second column is as wide as its widest cell, the alt text "yes". That is
  // why three dashes stand under the two letters of "Ok".
  const TextCase cases[] = {
      {"alt text stands in the flow, references decoded",
       "<p>A cat <img src=c.png alt=\"sleeping &amp; purring\"> on a mat.",
       {"A cat sleeping & purring on a mat."}},
      {"an empty alt and none show nothing",
       "<p>Logo<img alt=\"\"><img src=x.png>here",
       {"Logohere"}},
      {"images side by side are set apart, punctuation is not",
       "<p><img alt=\"One\"><img alt=\"Two\">, <img alt=\"Three\">.",
       {"One Two, Three."}},
      {"brackets and emphasis marks stay against it",
       "<p>(<img alt=\"x\">) <b><img alt=\"bold\"></b> and <i>it<img alt=\"y\"></i>",
       {"(x) _bold_ and *it y*"}},
      {"the label of a link",
       "<p><a href=\"https://example.org/\"><img alt=\"Example\"></a> next",
       {"Example [https://example.org/] next"}},
      {"a link to an image without alt shows its target alone",
       "<p><a href=\"https://example.org/\"><img alt=\"\"></a> next",
       {"[https://example.org/] next"}},
      {"the text of a heading", "<h1><img src=logo.png alt=\"Acme\"></h1>", {"-===Acme===-"}},
      {"in a table cell",
       "<table><tr><th>Feature<th>Ok<tr><td>Speed<td><img alt=\"yes\"><tr><td>Size<td>"
       "<img alt=\"no\"></table>",
       {"Feature  Ok", "-------  ---", "Speed    yes", "Size     no"}},
      {"a figure is a block, its caption a line of its own",
       "<p>Before<figure><img alt=\"A map\"><figcaption>The map of <b>town</b></figcaption>"
       "</figure>After",
       {"Before", "", "A map", "The map of town", "", "After"}},
  };
  ExpectTextConversions(cases);
}

// An svg's title is a fallback label, used when the link has no words of its own. With several
// svgs in one link the first title wins and the others are dropped.
TEST(ReplacedElements, ShowAnSvgTitleOnlyAsTheLabelOfALink) {
  // The banner is centred in 79 columns: "--===Page===--" is 14 wide, and (79 - 14) / 2 rounds
  // down to 32 blanks. The self-closed svg in that page must not swallow the "b" behind it.
  const TextCase cases[] = {
      {"title and desc are not text",
       "<p>Share <svg viewBox=\"0 0 1 1\"><title>Share icon</title><desc>An arrow</desc>"
       "<path d=\"\"/></svg> now",
       {"Share now"}},
      {"the page's own title is still its banner",
       "<title>Page</title><p>a <svg/> b",
       {Rep(32, ' ') + "--===Page===--", "", "a b"}},
      {"an svg that is all a link shows",
       "<p><a href=\"https://t.example/\"><svg><title>Follow us</title></svg></a> end",
       {"Follow us [https://t.example/] end"}},
      {"a link with words of its own",
       "<p><a href=\"https://t.example/\"><svg><title>Bird</title></svg> Follow us</a> end",
       {"Follow us [https://t.example/] end"}},
      {"the first title of the link's svgs",
       "<p><a href=\"https://t.example/\"><span><svg><title>Bird</title></svg></span>"
       "<svg><title>Second</title></svg></a>",
       {"Bird [https://t.example/]"}},
  };
  ExpectTextConversions(cases);
}

// Controls: "[Sign up]" buttons, "[text___]" fields, "[x]" and "[ ]" check boxes,
// "(*)" and "( )" radio buttons, "[Green v]" selects; the blanks inside are
// no-break spaces.
TEST(ReplacedElements, ShowFormControlsInOneBracketedForm) {
  // A field is filled up with underscores to 12 columns, and a longer text still gets one.
  // "Password" takes 4, while "Your comment", already 12 long, takes 1. A masked value shows one
  // star for each character, so the six of "secret" leave room for 6 underscores. A button that is
  // never closed loses its brackets but keeps its words.
  const TextCase cases[] = {
      {"set apart from their label and each other",
       "<p><label>Email (required)</label><input type=email name=e><button>Sign up</button>",
       {"Email (required) [____________] [Sign up]"}},
      {"a field shows its value, else its placeholder",
       "<p><input type=text value=\"Hello &amp; welcome\"> <input placeholder=\"Search the site\">"
       " <input type=search>",
       {"[Hello & welcome_] [Search the site_] [____________]"}},
      {"a password's value is masked",
       "<p><input type=password value=\"secret\"> <input type=password placeholder=\"Password\">",
       {"[******______] [Password____]"}},
      {"check boxes",
       "<p><input type=checkbox checked>Remember me <input type=checkbox>Spam me",
       {"[x] Remember me [\u00A0] Spam me"}},
      {"radio buttons",
       "<p><input type=radio name=r checked>Red <input type=radio name=r>Blue",
       {"(*) Red (\u00A0) Blue"}},
      {"input buttons, a button without a label shows nothing",
       "<p><input type=submit> <input type=submit value=\"Send it\"> <input type=reset> "
       "<input type=button value=\"Go\"> <input type=button>",
       {"[Submit] [Send it] [Reset] [Go]"}},
      {"image and file inputs; hidden inputs and sliders show nothing",
       "<p><input type=image alt=\"Search\" src=s.png> <input type=file> "
       "<input type=hidden value=secret> <input type=range> end",
       {"[Search] [Choose file] end"}},
      {"a select shows its selected option and never the others",
       "<p>Colour: <select name=c><option>Red<option selected>Green<option>Blue</select>.",
       {"Colour: [Green\u00A0v]."}},
      {"else its first; a label attribute; an empty select shows nothing",
       "<p><select><optgroup label=Warm><option>Red</option><option>Orange</option></optgroup>"
       "</select> <select></select> <select><option label=\"Short\">A very long name</option>"
       "</select>",
       {"[Red\u00A0v] [Short\u00A0v]"}},
      {"a multiple select its selected options",
       "<p><select multiple><option selected>A<option>B<option selected>C</select>",
       {"[A, C\u00A0v]"}},
      {"a button without words: its name, else its icon's title",
       "<p><button type=button aria-label=\"Close\"><svg><title>X mark</title></svg></button> "
       "<button><svg><title>Search</title></svg></button> <button title=\"Menu\"></button> "
       "<button><svg><title>Search</title></svg> Find</button> <button></button>",
       {"[Close] [Search] [Menu] [Find]"}},
      {"a textarea's text is read as text",
       "<p>Note: <textarea name=n>Dear <b>Sir</b> &amp; Madam</textarea> "
       "<textarea placeholder=\"Your comment\"></textarea> <TEXTAREA>y</textarea >",
       {"Note: [Dear <b>Sir</b> & Madam_] [Your comment_] [y___________]"}},
      {"a button never closed, a \"<\" at the very end", "<p><button>Go <", {"Go <"}},
      {"a search form before its neighbour's words",
       "<p><form><input name=q placeholder=Search><input type=submit value=Go></form>Changelog",
       {"[Search______] [Go]", "Changelog"}},
  };
  ExpectTextConversions(cases);
  // A control's blanks never end a line.
  EXPECT_TRUE(SameLines(ConvertText("<p>" + Rep(30, 'a') + " <input type=checkbox>", 32),
                        {Rep(30, 'a'), "[\u00A0]"}));
}

// Hiding needs the matching end tag, and nested elements of the same kind are counted: in the
// nested div case the first end tag closes only the inner div, so "three" goes too. Without an end
// tag the element is shown, which keeps one stray tag from swallowing the rest of the page.
TEST(ReplacedElements, LeaveOutWhatABrowserHides) {
  // The long-tag case depends on its filler. With 14 x's the word "hidden" covers offsets 29 to 34
  // counted from the '<', so it straddles offset 32; other lengths would move it. In the link case
  // the hiding stops at the link's end tag: "hid" is gone, but "after" is shown.
  const TextCase cases[] = {
      {"the hidden attribute, in any letter case; aria-hidden stays",
       "<p>a<span hidden>secret</span>b <span HIDDEN=hidden>x</span> "
       "<span aria-hidden=\"true\">stays</span>",
       {"ab stays"}},
      {"display: none in the style, however written",
       "<p>a <div style=\"display:none\">gone</div> b <span style=\"color: red; DISPLAY : None "
       "!important\">gone</span> <span style=\"display: block\">shown</span> "
       "<span style=\"display:nonesuch\">odd</span>",
       {"a b shown odd"}},
      {"far into a long tag, the word across two of the blocks it is read in",
       "<p>a <span title=\"" + Rep(14, 'x') + "\" hidden data-x=\"" + Rep(16, 'y') +
           "\">gone</span> b",
       {"a b"}},
      {"with all its content, its own kind nested",
       "<p>a <div hidden>one <div>two</div> three</div> b",
       {"a b"}},
      {"elements without content",
       "<p>a <img hidden alt=\"pic\"> <input type=text hidden value=v> "
       "<br hidden> b",
       {"a b"}},
      {"an element never closed is shown",
       "<p>a <span hidden>never closed b",
       {"a never closed b"}},
      {"a link's end still ends it",
       "<p><a href=\"https://x.example/\">label <span hidden>hid</a> after</span> end",
       {"label [https://x.example/] after end"}},
      {"a list item", "<ul><li>one<li hidden>two</li><li>three</ul>", {"  * one", "  * three"}},
      {"words that only look alike",
       "<p class=\"address padding middle hidden-xs\" id=\"d1\" data-display=\"x\">shown",
       {"shown"}},
  };
  ExpectTextConversions(cases);
}

// Inside a title, tags are plain characters and references are still decoded, so the bold tags
// stay visible in the banner while the ampersand reference becomes one character.
TEST(ReplacedElements, ReadTitlesAndCommentsAsHtmlDoes) {
  // An unclosed title gets no closing "===--", and the centring counts only what is written: 22
  // characters leave (79 - 22) / 2, rounded down to 28 blanks. In the comment case "c" and "e"
  // vanish because their comments run on to the next "-->", while the two shortest forms end at
  // once and let "g" and "h" through.
  const TextCase cases[] = {
      {"a title's content is text, references decoded",
       "<title>A <b>bold</b> &amp; title</title><p>text",
       {Rep(24, ' ') + "--===A <b>bold</b> & title===--", "", "text"}},
      {"a title never closed takes the rest",
       "<title>Unclosed <i>title",
       {Rep(28, ' ') + "--===Unclosed <i>title"}},
      {"--!> ends a comment, -- !> does not, nor the dashes that open it",
       "<p>a<!-- one --!>b<!-- two -- !>c-->d<!--!>e-->f<!-->g<!--->h",
       {"abdfgh"}},
  };
  ExpectTextConversions(cases);
}

// Elements never closed look ahead once each, not once per element: these pages
// convert with every word kept, within the length.
TEST(ReplacedElements, UnclosedElementsKeepEveryWord) {
  std::string buttons;
  std::string hidden;
  // The open svg keeps these titles from being read as the page's own title.
  std::string titles = "<svg>";
  for (int i = 0; i < 3000; ++i) {
    // The number makes each word unique, and the blank ends it, so the search below can find the
    // last word as a whole.
    buttons += "<button>b" + std::to_string(i) + " ";
    hidden += "<div hidden>h" + std::to_string(i) + " ";
    titles += "<title>t" + std::to_string(i) + " ";
  }
  for (const std::string& page : {buttons, hidden, titles}) {
    std::string words;
    for (const std::string& line : ConvertText(page)) {
      // The pages are plain ASCII, so the size in bytes is also the width in columns.
      EXPECT_LE(line.size(), 79u);
      // The added blank stands for the line break, so a word at the end of a line is found in the
      // same way as one in the middle.
      words += line + " ";
    }
    for (const std::string_view last : {"b2999 ", "h2999 ", "t2999 "}) {
      // Each page holds just one of the three last words, and this picks it. The last word is the
      // one to look for because it is lost first if an unclosed element swallows the rest of the
      // page.
      if (page.find(last) != std::string::npos) {
        EXPECT_NE(words.find(last), std::string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace plaindoc::testing
