/*
 * Checks the mask matcher and the case folding beneath it. One table-driven test feeds name, mask
 * and expected answer to MatchesMask, each row isolating one rule: patterns split at semicolons,
 * the whole name having to match, star and question mark as the wildcards, and letter case
 * ignored. A second test compares FoldedCase with Qt's own folding for every 16-bit code unit, so
 * that the table needs to hold just the telling cases.
 */
#include "ui/platform/wildcard.h"

#include <QStringList>
#include <QTest>
#include <algorithm>

#include "batch/case_folding.h"

namespace plaindoc {

class WildcardTest : public QObject {
  Q_OBJECT

 private slots:
  void Matches_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("matches");

    const QString web = QStringLiteral("*.htm*;*.sht*");
    QTest::newRow("first pattern") << "index.html" << web << true;
    QTest::newRow("second pattern") << "page.shtml" << web << true;
    QTest::newRow("no pattern") << "notes.txt" << web << false;
    QTest::newRow("case ignored") << "INDEX.HTM" << web << true;
    QTest::newRow("case ignored in literal") << "Read.Me"
                                             << "read.ME" << true;
    QTest::newRow("whole name: no tail") << "a.htm.bak"
                                         << "*.htm" << false;
    QTest::newRow("whole name: no head") << "xa.htm"
                                         << "a.htm" << false;
    QTest::newRow("star matches empty run") << "a.htm"
                                            << "a*.htm" << true;
    // The first "b" the star could stop at, index 2, is followed by "X", so the matcher must go
    // back and let the star take more, up to the "bc" at index 4.
    QTest::newRow("star backtracks") << "aXbXbc"
                                     << "a*bc" << true;
    QTest::newRow("star backtracks, no match") << "aXbXbd"
                                               << "a*bc" << false;
    // Here the second star must also pass over the first "p" of "ppi", as "pi" has to end the
    // name.
    QTest::newRow("two stars") << "mississippi"
                               << "*ss*pi" << true;
    QTest::newRow("question mark is one char") << "a1.htm"
                                               << "a?.htm" << true;
    QTest::newRow("question mark not zero chars") << "a.htm"
                                                  << "a?.htm" << false;
    QTest::newRow("question mark not two chars") << "a12.htm"
                                                 << "a?.htm" << false;
    QTest::newRow("bracket is literal") << "[a].htm"
                                        << "[a].htm" << true;
    QTest::newRow("bracket is no set") << "a.htm"
                                       << "[a].htm" << false;
    QTest::newRow("dot is literal") << "README"
                                    << "*.*" << false;
    QTest::newRow("star alone") << "README"
                                << "*" << true;
    QTest::newRow("empty mask") << "a.htm"
                                << "" << false;
    QTest::newRow("empty patterns only") << "a.htm"
                                         << ";;" << false;
    QTest::newRow("empty pattern skipped") << "a.htm"
                                           << ";*.htm;" << true;
    QTest::newRow("case ignored beyond ASCII") << "ÉTÉ.HTM"
                                               << "été.htm" << true;
    QTest::newRow("a sign that folds to an ASCII letter") << "\u212A.htm"
                                                          << "k.htm" << true;
    // Simple folding: one character for one, Turkish rules left out.
    QTest::newRow("final sigma folds with sigma") << "\u03A3\u03C2.htm"
                                                  << "\u03C3\u03C3.htm" << true;
    QTest::newRow("capital sharp s folds to sharp s") << "\u1E9E.htm"
                                                      << "\u00DF.htm" << true;
    QTest::newRow("sharp s is not two letters") << "\u00DF.htm"
                                                << "ss.htm" << false;
    QTest::newRow("dotted capital I is not i") << "\u0130.htm"
                                               << "i.htm" << false;
    // "@" is 0x40 and "`" is 0x60, the same distance apart as "A" and "a", so folding by setting
    // bit 0x20 without a range check would match them.
    QTest::newRow("no folding between neighbours of the letters") << "@.htm"
                                                                  << "`.htm" << false;
    // Patterns are not trimmed: the second one here is " *.sht", which asks for a name that begins
    // with a space.
    QTest::newRow("space is part of pattern") << "a.sht"
                                              << "*.htm; *.sht" << false;
  }

  void Matches() {
    QFETCH(QString, name);
    QFETCH(QString, mask);
    QFETCH(bool, matches);
    QCOMPARE(MatchesMask(name, mask), matches);
  }

  // The matching and the order of names fold letter case in plain C++, character
  // by character as Qt folds it.
  void FoldsEveryCharacterAsQtDoes() {
    // The counter is wider than the unit tested; a char16_t would wrap from 0xFFFF to 0 and the
    // loop would not end.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
      const auto unit = static_cast<char16_t>(c);
      if (FoldedCase(unit) != QChar(unit).toCaseFolded().unicode()) {
        QFAIL(qPrintable(QString("U+%1 folds otherwise").arg(c, 4, 16, QChar('0'))));
      }
    }
  }
};

}  // namespace plaindoc

// Only strings are handled, so a core application without a display is enough.
QTEST_GUILESS_MAIN(plaindoc::WildcardTest)
#include "wildcard_test.moc"
