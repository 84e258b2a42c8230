#pragma once
// The MIPI notices the I3C and MCTP trigger pages show.
#include <QString>

QString I3cTrademarkText();
// withCts: the conformance-test-suite credit first, then the trademarks.
QString MipiNoticeText(bool withCts);
