// The order the file list shows names in: case ignored, runs of digits compared as numbers
// ("img2" before "img10").
#pragma once

#include <QStringView>

namespace ovfiles {

// Negative, zero or positive as `a` goes before, with or after `b`. Names equal but for case
// or leading zeros are told apart, so that no two different names compare equal.
int naturalCompare(QStringView a, QStringView b);

inline bool naturalLess(QStringView a, QStringView b) { return naturalCompare(a, b) < 0; }

}  // namespace ovfiles
