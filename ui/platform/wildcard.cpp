#include "ui/platform/wildcard.h"

#include <QStringTokenizer>
#include <QStringView>

namespace plaindoc {

namespace {

bool SameLetter(QChar a, QChar b) {
  if (a == b) return true;
  // Between two ASCII characters folding is lowering A to Z; a non-ASCII one may
  // fold to ASCII (the Kelvin sign to "k") and takes the full way.
  const char16_t x = a.unicode();
  const char16_t y = b.unicode();
  if (x < 0x80 && y < 0x80) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
    return lower(x) == lower(y);
  }
  return a.toCaseFolded() == b.toCaseFolded();
}

// Greedy matching that backs up to the last "*": linear in practice, never exponential.
bool MatchesPattern(QStringView name, QStringView pattern) {
  qsizetype n = 0;
  qsizetype p = 0;
  qsizetype star = -1;      // position of the last "*" seen in the pattern
  qsizetype star_name = 0;  // where in the name that "*" currently ends
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      star_name = n;
    } else if (p < pattern.size() && (pattern[p] == u'?' || SameLetter(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (star >= 0) {
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace

bool MatchesMask(const QString& name, const QString& mask) {
  for (const QStringView pattern : QStringView(mask).tokenize(u';')) {
    if (!pattern.isEmpty() && MatchesPattern(name, pattern)) return true;
  }
  return false;
}

}  // namespace plaindoc
