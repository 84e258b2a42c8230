#include "trigger/i3c/I3cTrademarkText.h"

#include <QChar>

QString I3cTrademarkText() {
  return "MIPI and I3C are registered trademarks of MIPI Alliance, Inc. I3C Basic is a trademark of MIPI "
         "Alliance, Inc.";
}

QString MipiNoticeText(bool withCts) {
  if (!withCts) return I3cTrademarkText();
  const QString cts =
      QString(
          "Portions of the MIPI Alliance Conformance Test Suite (CTS) for I3C v1.2 and I3C Basic "
          "v1.2, %1 2021-2025 MIPI Alliance, Inc., are reproduced with the permission of MIPI "
          "Alliance, Inc.")
          .arg(QChar(169));
  return cts + "\n" + I3cTrademarkText();
}
