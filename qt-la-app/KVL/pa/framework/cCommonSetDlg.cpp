#include "pa/framework/cCommonSetDlg.h"

#include "widgets/cThresWidget.h"

cCommonSetDlg::cCommonSetDlg() : thresholdWidget(new cThresWidget(nullptr)) {}

cCommonSetDlg::~cCommonSetDlg() {
  // Pages may have put the widget into their layout; it goes with the page.
  delete thresholdWidget;
}
