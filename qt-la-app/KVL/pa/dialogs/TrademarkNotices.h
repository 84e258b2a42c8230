#pragma once

#include <QString>
#include <QStringList>

// Notice lines for protocol names that are trademarks of the MIPI Alliance.
// A set of such names is an int of category flags:
//   0x01 MIPI, 0x02 I3C, 0x04 DSI, 0x08 I3C Basic,
//   0x10 CSI, 0x20 D-PHY, 0x40 RFFE, 0x80 SPMI.
// Protocol lists OR MatchCategoryFlags over the names they show and put
// CategoryFlagsText of the result under the list when it is not 0.

// The flags of every trademark word that occurs as a whole word (ignoring
// case) anywhere in the name. "I3C Basic" also counts as I3C.
int MatchCategoryFlags(const QString& name);

// The notice for the words of flags: the registered words (DSI, I3C, MIPI)
// in one sentence, then the trademark words (CSI, D-PHY, I3C Basic, RFFE,
// SPMI) in another; empty for 0.
QString MipiTrademarkText(int flags);

// The notice under protocol lists: with I3C among the flags, the fixed
// I3C sentence pair first, then the other words' notice.
QString CategoryFlagsText(int flags);

// An English enumeration: "a", "a and b", "a, b, and c".
QString JoinWithAnd(const QStringList& items);
