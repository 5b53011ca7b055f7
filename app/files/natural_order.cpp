#include "files/natural_order.h"

namespace ovfiles {
namespace {

qsizetype digitRunEnd(QStringView s, qsizetype i) {
  while (i < s.size() && s[i].isDigit()) ++i;
  return i;
}

// Digit runs compare by value: leading zeros dropped, then the longer run is larger, then
// digit by digit.
int compareNumbers(QStringView a, QStringView b) {
  while (a.size() > 1 && a.front() == u'0') a = a.mid(1);
  while (b.size() > 1 && b.front() == u'0') b = b.mid(1);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return a[i].digitValue() < b[i].digitValue() ? -1 : 1;
  return 0;
}

}  // namespace

int naturalCompare(QStringView a, QStringView b) {
  qsizetype i = 0;
  qsizetype j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].isDigit() && b[j].isDigit()) {
      const qsizetype endA = digitRunEnd(a, i);
      const qsizetype endB = digitRunEnd(b, j);
      if (const int order = compareNumbers(a.sliced(i, endA - i), b.sliced(j, endB - j)))
        return order;
      i = endA;
      j = endB;
      continue;
    }
    const char32_t ca = a[i].toCaseFolded().unicode();
    const char32_t cb = b[j].toCaseFolded().unicode();
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
  // Equal when case and leading zeros are ignored: a plain comparison decides.
  return a.compare(b);
}

}  // namespace ovfiles
