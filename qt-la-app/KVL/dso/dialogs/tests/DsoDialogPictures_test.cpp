#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <memory>

#include "dso/dialogs/DsoActivityDlg.h"
#include "dso/dialogs/DsoFlowDlg.h"
#include "dso/dialogs/DsoStackRouteDlg.h"
#include "dso/dialogs/cLaSetDsoStackDlg.h"
#include "dso/dialogs/tests/DsoDialogTestBench.h"

namespace {

class DsoDialogPicturesTest : public DsoDialogTestBench {};

// Every button the dialogs give an icon shows a picture that exists.
TEST_F(DsoDialogPicturesTest, EveryNamedIconIsThere) {
  std::vector<std::unique_ptr<QDialog>> dialogs;
  dialogs.emplace_back(new cLaSetDsoStackDlg(DsoStackSettings()));
  dialogs.emplace_back(new DsoStackV2::DsoStackRouteDlg());
  dialogs.emplace_back(new DsoStackV2::DsoActivityDlg());
  dialogs.emplace_back(new DsoStackV2::DsoFlowDlg(DsoOpenSettings()));
  EXPECT_FALSE(dialogs[0]->windowIcon().availableSizes().isEmpty());
  int iconed = 0;
  for (const auto& dialog : dialogs)
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
      if (button->icon().isNull()) continue;
      ++iconed;
      EXPECT_FALSE(button->icon().availableSizes().isEmpty())
          << dialog->objectName().toStdString() << " " << button->objectName().toStdString();
    }
  EXPECT_GE(iconed, 12);
}

}  // namespace
