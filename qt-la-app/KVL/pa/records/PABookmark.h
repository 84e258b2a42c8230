#pragma once

#include <QString>
#include <QtGlobal>

#include <cstring>

// One bookmark of a report table: the report row it names and a short
// Latin-1 text (empty for the bookmarks the page makes).
struct PABookmark {
  qint32 iSize = 48;
  qint32 iLine = 0;
  qint32 iReserved = 0;
  qint32 iValue = 0;
  char szText[32] = {};

  // Stores line and value; the text only when one is given (cut to 31
  // characters).
  void Set(int line, int value, const QString* text = nullptr) {
    iLine = line;
    iValue = value;
    if (!text) return;
    const QByteArray latin = text->left(31).toLatin1();
    std::memset(szText, 0, sizeof szText);
    std::memcpy(szText, latin.constData(), size_t(latin.size()));
  }
};
