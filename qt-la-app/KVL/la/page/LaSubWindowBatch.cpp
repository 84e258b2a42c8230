// The tool bar's "Batch Report Save": decode reports of many saved
// captures without opening them as pages.
#include "la/page/LaSubWindow.h"

#include "la/files/BatchConvertDlg.h"

void LaSubWindow::on_BatchConvert() {
  BatchConvertDlg dialog(this);
  dialog.exec();
}
