#include "ui/platform/wildcard.h"

#include <QStringTokenizer>
#include <QStringView>

namespace plaindoc {

namespace {

bool SameLetter(QChar a, QChar b) {
  return a == b || a.toCaseFolded() == b.toCaseFolded();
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
