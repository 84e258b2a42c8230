#pragma once

#include <QProxyStyle>

// The program's widget style: Fusion, except that combo boxes open as a plain
// drop-down list instead of a pop-up placed over the current item.
class myStyle : public QProxyStyle {
 public:
  myStyle();

  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
};
