#include "pa/dialogs/TrademarkNotices.h"

#include <QRegularExpression>

namespace {

struct CategoryPattern {
  int flag;
  const char* pattern;
};

// Looked up in this order; "I3C Basic" comes before I3C only for reading,
// both match such a name.
const CategoryPattern kPatterns[] = {
    {0x01, "\\bMIPI\\b"}, {0x08, "\\bI3C\\s+Basic\\b"}, {0x02, "\\bI3C\\b"},  {0x04, "\\bDSI\\b"},
    {0x10, "\\bCSI\\b"},  {0x20, "\\bD-PHY\\b"},        {0x40, "\\bRFFE\\b"}, {0x80, "\\bSPMI\\b"},
};

struct MarkWord {
  int flag;
  const char* word;
};

// Each group in the order its sentence names the words.
const MarkWord kRegistered[] = {{0x04, "DSI"}, {0x02, "I3C"}, {0x01, "MIPI"}};
const MarkWord kTrademarks[] = {
    {0x10, "CSI"}, {0x20, "D-PHY"}, {0x08, "I3C Basic"}, {0x40, "RFFE"}, {0x80, "SPMI"}};

const QChar kRegisteredSign(0x00AE);
const QChar kTrademarkSign(0x2122);

template <size_t N>
QStringList MarkedWords(const MarkWord (&words)[N], int flags, QChar sign) {
  QStringList out;
  for (const MarkWord& w : words) {
    if (flags & w.flag) out << QString::fromLatin1(w.word) + sign;
  }
  return out;
}

}  // namespace

int MatchCategoryFlags(const QString& name) {
  int flags = 0;
  for (const CategoryPattern& p : kPatterns) {
    const QRegularExpression re(QString::fromLatin1(p.pattern), QRegularExpression::CaseInsensitiveOption);
    if (re.match(name).hasMatch()) flags |= p.flag;
  }
  return flags;
}

QString JoinWithAnd(const QStringList& items) {
  if (items.size() <= 1) return items.value(0);
  if (items.size() == 2) return items[0] + " and " + items[1];
  return QStringList(items.mid(0, items.size() - 1)).join(", ") + ", and " + items.last();
}

QString MipiTrademarkText(int flags) {
  const QStringList registered = MarkedWords(kRegistered, flags, kRegisteredSign);
  const QStringList trademarks = MarkedWords(kTrademarks, flags, kTrademarkSign);
  QString text;
  if (!registered.isEmpty()) {
    text += JoinWithAnd(registered);
    text += registered.size() == 1 ? " is a registered trademark of MIPI Alliance, Inc."
                                   : " are registered trademarks of MIPI Alliance, Inc.";
  }
  if (!trademarks.isEmpty()) {
    if (!text.isEmpty()) text += ' ';
    text += JoinWithAnd(trademarks);
    text += trademarks.size() == 1 ? " is a trademark of MIPI Alliance, Inc."
                                   : " are trademarks of MIPI Alliance, Inc.";
  }
  return text;
}

QString CategoryFlagsText(int flags) {
  if (!(flags & 0x02)) return MipiTrademarkText(flags);
  QString text =
      "MIPI and I3C are registered trademarks of MIPI Alliance, Inc. "
      "I3C Basic is a trademark of MIPI Alliance, Inc.";
  // MIPI, I3C and I3C Basic are named by the fixed text already.
  if (flags & 0xF4) text += ' ' + MipiTrademarkText(flags & 0xF4);
  return text;
}
