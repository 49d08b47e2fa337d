/*
 * Checks how an ampersand in the input turns into output bytes, or into nothing. Most tests run
 * whole conversions and compare the resulting lines, which also shows how a reference affects the
 * dropping of a following space. The name tests wrap one reference in brackets and compare the
 * single line that comes back. The last test calls the reference step directly on a loaded
 * converter, to see the position it returns and the state it leaves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_host.h"

namespace plaindoc::testing {
namespace {

// What follows the ampersand decides: a blank or line break keeps it, a second ampersand merges
// with it, and otherwise a semicolon must stand at most 8 bytes after it. In "x&abcdefg;y" the
// semicolon is the 8th byte, so the reference vanishes whole; in "x&abcdefgh;" it is the 9th, so
// only the ampersand goes. Nothing between ampersand and semicolon is read as markup.
TEST(CharacterReferences, StrayAmpersandsStayOrVanish) {
  ExpectConversions({
      {"a blank after it keeps the ampersand and the blank", "Fish & Chips", {"Fish & Chips"}},
      {"a line break after it too", "a &\r\nb", {"a & b"}},
      {"and inside a preformatted block", "<pre>a &\r\nb</pre>", {"a &", "b"}},
      {"two ampersands give one", "A&&B", {"A&B"}},
      {"no semicolon within reach drops the ampersand", "AT&T rules", {"ATT rules"}},
      {"an ampersand as the last byte is dropped", "x&", {"x"}},
      {"a reference cut off by the end of the data", "x&amp", {"xamp"}},
      {"a name of 7 bytes is still a reference", "x&abcdefg;y", {"xy"}},
      {"a name of 8 bytes is not", "x&abcdefgh;", {"xabcdefgh;"}},
      {"an unknown name vanishes with its semicolon", "R&D; then", {"R then"}},
      {"a name may hold blanks", "x&a b;y", {"xy"}},
      {"and line breaks", "x&a\r\nb;y", {"xy"}},
      {"and markup, which is swallowed", "x&<b>x;y", {"xy"}},
      {"an empty name vanishes", "x&;y", {"xy"}},
  });
}

// The result goes to the output and is not scanned again, so "&amp;lt;" ends as "&lt;" and not as
// "<". The last row builds its string with a length of 5, since a plain literal would end at the
// first NUL.
TEST(CharacterReferences, ReplaceReferencesByOneByteThatIsNeverDecodedAgain) {
  ExpectConversions({
      {"a named reference", "&copy; 1997", {"\xA9 1997"}},
      {"replaced brackets are not markup", "&lt;p&gt;", {"<p>"}},
      {"a replaced ampersand starts no reference", "&amp;lt;", {"&lt;"}},
      {"no-break space by name is an ordinary space", "x&nbsp;", {"x "}},
      {"byte 160 only by number", "x&#160;", {"x\xA0"}},
      {"a NUL byte stays in the line", "a&#0;b&#256;c", {std::string("a\0b\0c", 5)}},
  });
}

// The flag is visible only through the next space, which is dropped while the flag is set. In "a
// &<b> c" the space after "a" sets it, the dropped ampersand leaves it alone, and so the space
// before "c" disappears. In "a &nbsp; b" the named space clears it, so all three spaces stay.
TEST(CharacterReferences, SetOrClearLastWasSpaceByTheirRules) {
  ExpectConversions({
      {"a kept ampersand clears it", "a & b", {"a & b"}},
      {"so does a doubled one", "a && b", {"a & b"}},
      {"a dropped ampersand leaves it set", "a &<b> c", {"a _c"}},
      {"a space by name clears it", "a&nbsp; b", {"a  b"}},
      {"even after a written space", "a &nbsp; b", {"a   b"}},
      {"a space by number sets it", "a&#32; b", {"a b"}},
      {"also modulo 256", "a&#288; b", {"a b"}},
      {"also in hexadecimal", "a&#x20; b", {"a b"}},
      {"an unknown name clears it", "a &zz; b", {"a  b"}},
      {"an empty name clears it", "a &; b", {"a  b"}},
      {"a numeric reference that is no number clears it", "a &#; b", {"a  b"}},
      // Inside a preformatted block too, where only the space after the block shows it.
      {"a space by number inside a preformatted block sets it", "<pre>a&#32;</pre> b", {"a ", "b"}},
      {"a reference inside a preformatted block clears it",
       "x <pre>&amp;</pre> y",
       {"x ", "&", " y"}},
  });
}

TEST(CharacterReferences, NumericReferencesGiveTheirValueModulo256) {
  struct Case {
    const char* reference;
    // A std::string and not a char pointer, because the row for "&#-0;" expects a NUL byte.
    std::string bytes;
  };
  // Only the low 8 bits count: 321 - 256 = 65, -191 + 256 = 65, and hexadecimal 141 is 321 again.
  // The sign, "$" and "x" use up the same 8-byte reach as the digits, so "&#000065;" just fits
  // while the seven digits of "&#1234567;" do not.
  const Case cases[] = {
      {"&#65;", "A"},
      {"&#+65;", "A"},
      {"&# 65;", "A"},  // leading spaces are allowed
      {"&#  65;", "A"},
      {"&#000065;", "A"},  // six digits, the semicolon 8 bytes after the ampersand
      {"&#321;", "A"},     // modulo 256
      {"&#-191;", "A"},    // the low 8 bits of a negative value
      {"&#-1;", "\xFF"},
      {"&#-0;", std::string(1, '\0')},
      {"&#$41;", "A"},
      {"&# $41;", "A"},  // "$" and hexadecimal digits
      {"&#$ff;", "\xFF"},
      {"&#x41;", "A"},  // the hexadecimal form of HTML, either case of x
      {"&#X41;", "A"},
      {"&#x141;", "A"},
      {"&#xFFFFF;", "\xFF"},
      {"&#xe9;", "\xE9"},
      // Not numbers: they vanish like an unknown name, and nothing is raised.
      {"&#;", ""},
      {"&# ;", ""},
      {"&#65 ;", ""},  // trailing space
      {"&#6 5;", ""},
      {"&#+;", ""},
      {"&#-;", ""},
      {"&#--1;", ""},
      {"&#+-1;", ""},
      {"&#$;", ""},
      {"&#$-1;", ""},
      {"&#$g;", ""},
      {"&#x;", ""},
      {"&#xg1;", ""},
      {"&#x-41;", ""},
      {"&#0x41;", ""},
      {"&#1e2;", ""},
      {"&#abc;", ""},
      {"&##65;", ""},
      // Too long for a reference: the ampersand is dropped, the rest is text.
      {"&#1234567;", "#1234567;"},
  };
  for (const Case& c : cases) {
    // The brackets keep the line from being empty when the reference vanishes, and show any stray
    // byte left on either side.
    const std::string html = std::string("[") + c.reference + "]";
    SCOPED_TRACE(html);
    std::vector<std::string> lines;
    // If the conversion throws, lines stays empty, so the comparison below fails as well and the
    // loop goes on to the next case.
    EXPECT_NO_THROW(lines = Convert(html));
    EXPECT_TRUE(SameLines(lines, {"[" + c.bytes + "]"}));
  }
}

// The names of the bytes 161 to 255, in code order.
constexpr const char* kLatin1Names[] = {
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "die",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",
    "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",
    "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",
    "Aring",  "Aelig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute",
    "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",
    "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave",
    "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",    "ntilde",
    "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave", "uacute",
    "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};
// Bytes 161 to 255 are 255 - 161 + 1 = 95 values; a name left out or added would shift the byte
// expected for each later name.
static_assert(std::size(kLatin1Names) == 95);

// A result of no line or several lines comes back as text such as "(2 lines)", so the comparison
// fails with a readable message instead of indexing an empty vector.
std::string ByName(const std::string& name) {
  const std::vector<std::string> lines = Convert("[&" + name + ";]");
  return lines.size() == 1 ? lines[0] : "(" + std::to_string(lines.size()) + " lines)";
}

std::string Bracketed(int byte) {
  return "[" + std::string(1, static_cast<char>(byte)) + "]";
}

TEST(CharacterReferences, TheNamedTableCoversTheFirstFiveAndThenBytes161To255InOrder) {
  const struct {
    const char* name;
    int byte;
  } first_rows[] = {{"quot", 34}, {"amp", 38}, {"lt", 60}, {"gt", 62}, {"nbsp", 32}};
  for (const auto& row : first_rows) {
    EXPECT_EQ(ByName(row.name), Bracketed(row.byte)) << row.name;
  }
  // The index gives the byte: "iexcl" at 0 is 161 and "yuml" at 94 is 255.
  for (std::size_t i = 0; i < std::size(kLatin1Names); ++i) {
    EXPECT_EQ(ByName(kLatin1Names[i]), Bracketed(161 + static_cast<int>(i))) << kLatin1Names[i];
  }
}

// An exact spelling wins over table order: "aelig" gives 230 although "Aelig", 198, comes earlier.
// Without an exact match the earliest entry equal but for case is taken, so "eACUTE" gives 201 and
// not 233. Reordering the table would change these results.
TEST(CharacterReferences, ANameInAnotherCaseTakesTheFirstEntryThatMatchesIgnoringCase) {
  const struct {
    const char* name;
    int byte;
  } cases[] = {
      {"die", 168},    {"Die", 168},   {"Aelig", 198},  {"AElig", 198},  {"AELIG", 198},
      {"aElig", 198},  {"aelig", 230}, {"Eacute", 201}, {"EACUTE", 201}, {"eacute", 233},
      {"eACUTE", 201}, {"ETH", 208},   {"eTH", 208},    {"Eth", 208},    {"eth", 240},
      {"THORN", 222},  {"Thorn", 222}, {"thorn", 254},  {"Oslash", 216}, {"OSLASH", 216},
      {"oslash", 248}, {"YUML", 255},  {"Yuml", 255},   {"SZLIG", 223},  {"TIMES", 215},
      {"DIVIDE", 247}, {"QUOT", 34},   {"AMP", 38},     {"Lt", 60},      {"NBSP", 32},
      {"COPY", 169},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ByName(c.name), Bracketed(c.byte)) << c.name;
  }
}

// The whole name has to match: "cop" and "copyx" do not find "copy", and "notin" does not find
// "not".
TEST(CharacterReferences, ANameNotInTheTableVanishes) {
  // "uml" is the usual name of the diaeresis; this table spells it "die".
  for (const char* name : {"uml", "apos", "euro", "trade", "hibar", "brkbar", "notin", "cop",
                           "copyx", "sup", "frac1", "\xC9"}) {
    EXPECT_EQ(ByName(name), "[]") << Visible(name);
  }
}

TEST(CharacterReferences, ReturnsTheLastPositionItConsumed) {
  struct Case {
    const char* comment;
    std::string text;  // the ampersand is the first '&'
    Pos consumed;      // bytes after the ampersand that the step took
    std::string appended;
    bool last_was_space;
  };
  // The returned position is that of the last byte taken, so 0 means the ampersand alone; "&amp;x"
  // gives 4, the semicolon. Where the ampersand is merely dropped, the false flag is the one the
  // converter started with, not one the step set.
  const Case cases[] = {
      {"a blank after it is left to the scanner", "& x", 0, "&", false},
      {"a CR after it too", "&\r", 0, "&", false},
      {"a doubled ampersand takes the second", "&&x", 1, "&", false},
      {"a reference ends at its semicolon", "&amp;x", 4, "&", false},
      {"also after some text", "ab&amp;x", 4, "&", false},
      {"the farthest semicolon", "&abcdefg;x", 8, "", false},
      {"one byte farther is no reference", "&abcdefgh;", 0, "", false},
      {"an ampersand as the last byte", "&", 0, "", false},
      {"a reference cut off", "&amp", 0, "", false},
      {"an empty name", "&;", 1, "", false},
      {"a numeric space", "&#32;", 4, " ", true},
      {"a hexadecimal space", "&#x20;", 5, " ", true},
      {"a numeric letter", "&#65;", 4, "A", false},
      {"a numeric reference that is no number", "&#zz;", 4, "", false},
      {"a space by name", "&nbsp;", 5, " ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.comment) + ": \"" + Visible(c.text) + "\"");
    // A new host and converter for each case, so neither the pending line nor the flag carries
    // over from the one before.
    TestHost host;
    Converter converter(host);
    std::string file;
    // Adding the offset of the first '&' points at the ampersand itself, which for "ab&amp;x" is 2
    // bytes into the text.
    const Pos p = LoadForRules(converter, host, c.text, file) + static_cast<Pos>(c.text.find('&'));
    Pos end = -1;
    EXPECT_NO_THROW(end = converter.ApplyReferenceRules(p));
    EXPECT_EQ(end, p + c.consumed);
    // Only the step's own output is expected here: for "ab&amp;x" the line holds "&" without the
    // "ab", because the text before the ampersand is never scanned.
    EXPECT_EQ(converter.State().CurrentLine, c.appended);
    EXPECT_EQ(converter.State().LastWasSpace, c.last_was_space);
  }
}

}  // namespace
}  // namespace plaindoc::testing
