#pragma once
// The rows of the I3C condition editor's Common Command Code list: no
// CCC, the 256 codes with their names, and the two any-CCC choices.
#include <QStringList>

namespace I3cCccList {

constexpr int kRows = 259;
constexpr int kAllBroadcastRow = 257;
constexpr int kAllDirectRow = 258;

QStringList Rows();

}  // namespace I3cCccList
