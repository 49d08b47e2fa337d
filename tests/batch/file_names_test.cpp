// File names as bytes, decoded, matched and ordered as the command line's folder
// search does; the matching rules themselves are tested with the window's file list.
#include <gtest/gtest.h>

#include "batch/name_order.h"
#include "batch/wildcard.h"

namespace plaindoc::testing {
namespace {

TEST(DecodeFileName, ReadsUtf8AndStandsInForEachBadByte) {
  struct Case {
    const char* bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"index.html", u"index.html"},
      {"\xC3\xA9t\xC3\xA9.htm", u"\u00E9t\u00E9.htm"},
      {"\xE9t\xE9.htm", u"\uFFFDt\uFFFD.htm"},      // Latin-1: one stand-in per byte
      {"\xE2\x82.htm", u"\uFFFD\uFFFD.htm"},        // a sequence cut short
      {"\xC0\xAE", u"\uFFFD\uFFFD"},                // an overlong "."
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},      // half of a pair, encoded alone
      {"\xF0\x9F\x98\x80.htm", u"\U0001F600.htm"},  // beyond 16 bits: a pair
      {"\xEF\xBB\xBFname", u"name"},                // a leading byte-order mark
      {"a\xEF\xBB\xBF", u"a\uFEFF"},                // ... only there
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeFileName(c.bytes), c.text) << c.bytes;
}

TEST(DecodeFileName, DecodedNamesMatchTheMask) {
  const std::u16string web = DecodeFileName(kWebPageMask);
  EXPECT_TRUE(MatchesMask(DecodeFileName("\xC3\x89T\xC3\x89.HTML"), web));
  EXPECT_TRUE(MatchesMask(DecodeFileName("\xE9t\xE9.SHTM"), web));
  EXPECT_FALSE(MatchesMask(DecodeFileName("page.txt"), web));
  // "?" is one character of a Latin-1 name, two of a character beyond 16 bits.
  EXPECT_TRUE(MatchesMask(DecodeFileName("\xE9.htm"), u"?.htm"));
  EXPECT_FALSE(MatchesMask(DecodeFileName("\xF0\x9F\x98\x80.htm"), u"?.htm"));
  EXPECT_TRUE(MatchesMask(DecodeFileName("\xF0\x9F\x98\x80.htm"), u"??.htm"));
  EXPECT_TRUE(
      MatchesMask(DecodeFileName("\xC3\xA9t\xC3\xA9.htm"), DecodeFileName("\xC3\x89T\xC3\x89.*")));
}

TEST(FileNameLess, IgnoresCaseAndBreaksTiesByTheText) {
  struct Case {
    std::u16string a;
    std::u16string b;
    bool less;
  };
  const Case cases[] = {
      {u"a.html", u"INDEX.HTM", true},   // case ignored
      {u"INDEX.HTM", u"a.html", false},  //
      {u"K.htm", u"k.htm", true},        // a tie: the exact text decides
      {u"k.htm", u"K.htm", false},       //
      {u"ab", u"ABC", true},             // a prefix comes first
      {u"_x", u"A", true},               // letters are lowered, so "_" comes before them
      {u"Été", u"f", false},             // accented letters after the ASCII ones
      {u"éa", u"ÉB", true},              // ... and folded among themselves
      {u"K.htm", u"k.htm", false},       // the Kelvin sign is "k", tie broken by the text
      {u"K.htm", u"l.htm", true},        //
      {u"same", u"same", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNameLess(c.a, c.b), c.less)
        << std::string(c.a.begin(), c.a.end()) << " < " << std::string(c.b.begin(), c.b.end());
  }
}

}  // namespace
}  // namespace plaindoc::testing
